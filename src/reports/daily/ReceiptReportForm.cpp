/*
 * Gives the receipt screens a button row, a memo, a guarded Run and the queueing of finished text.
 * FButtons decides where the next button goes, the tab order and what Run disables. A derived
 * constructor adds its buttons first and then calls Finish, which links the last of them to the
 * close button.
 */
#include "reports/daily/ReceiptReportForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "devices/ReceiptModule.h"
#include "reports/daily/ReceiptReport.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TReceiptReportForm::TReceiptReportForm(const QString& name, const QString& caption, TDatabase& db, TSoukatuOutputs outputs,
                                       QWidget* parent)
    : TNippouBaseForm(name, parent), FDb(db), FOutputs(std::move(outputs))
{
    setWindowTitle(caption);
}

TReceiptText TReceiptReportForm::Text() const { return TReceiptText(FOutputs.Receipts ? FOutputs.Receipts->CharCount() : 42); }

TReportPeriod TReceiptReportForm::Period() const { return TReportPeriod::Day(Date(), SystemPreset.UpdateTime); }

QPushButton* TReceiptReportForm::AddButton(const QString& caption, const char* name)
{
    // Buttons are 110 wide and 118 apart, so the first sits at x = 8, the second at 126 and the
    // third at 244.
    QPushButton* b = NamedButton(caption, name, {8 + 118 * int(FButtons.size()), ButtonTop, 110, 44}, this);
    if (FButtons.empty()) setTabOrder(Day(), b);
    else setTabOrder(FButtons.back(), b);
    FButtons.push_back(b);
    if (QLatin1String(name) == QLatin1String("PrintButton")) PrintButton = b;
    return b;
}

QPlainTextEdit* TReceiptReportForm::AddMemo(int top)
{
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(u"Memo"_s);
    memo->setReadOnly(true);
    // The height is taken from the form as it stands, so the form needs its full height before
    // this call.
    memo->setGeometry(8, top, DesignWidth - 16, height() - top - 8);
    QFont font(u"Noto Sans Mono CJK JP"_s);   // one column per byte: half width 1, full width 2
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(Text().CharCount() == 48 ? 10 : 12);
    memo->setFont(font);
    return memo;
}

QPlainTextEdit* TReceiptReportForm::AddHiddenMemo(int top)
{
    QPlainTextEdit* memo = AddMemo(top);
    memo->hide();
    // The memo keeps the geometry it got at full height, and ShowMemo later reads it to find the
    // size to grow back to.
    resize(width(), top);
    return memo;
}

void TReceiptReportForm::ShowMemo(QPlainTextEdit* memo, const QString& text)
{
    memo->setPlainText(text);
    // bottom() is the last pixel row inside the memo, hence the + 1; the left offset serves as the
    // lower margin too.
    resize(width(), memo->geometry().bottom() + 1 + memo->geometry().left());
    memo->show();
    const QRect area = ScreenRect();
    // Centres the taller form again; qMax keeps its top edge on the screen when the form is higher
    // than the area.
    move(x(), area.top() + qMax(0, (area.height() - height()) / 2));
}

void TReceiptReportForm::Finish(int height)
{
    resize(DesignWidth, height);
    CloseButton()->setGeometry(DesignWidth - 118, ButtonTop, 110, 44);
    if (!FButtons.empty()) setTabOrder(FButtons.back(), CloseButton());
}

void TReceiptReportForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

bool TReceiptReportForm::Run(const std::function<void()>& action, bool focusDay)
{
    if (!Date().isValid()) return false;   // the date fields have told the user
    // A copy, so that the close button can be disabled with the others without joining the row's
    // own list.
    std::vector<QPushButton*> buttons = FButtons;
    buttons.push_back(CloseButton());
    for (QPushButton* b : buttons) b->setEnabled(false);
    bool done = false;
    try {
        TWaitCursor wait;
        action();
        done = true;
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    for (QPushButton* b : buttons) b->setEnabled(true);
    // Called after a failure as well, since the loop above has also enabled buttons that the
    // screen's state may forbid.
    UpdateButtons();
    if (done && focusDay) Day()->setFocus();
    return done;
}

void TReceiptReportForm::Queue(const TReceiptReport& report) const { Queue(report.Result()); }

void TReceiptReportForm::Queue(const QString& text) const
{
    if (FOutputs.Receipts) FOutputs.Receipts->PrintReceipt(text + FOutputs.PaperCut, true);
}
