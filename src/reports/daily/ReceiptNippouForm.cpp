#include "reports/daily/ReceiptNippouForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "devices/ReceiptModule.h"
#include "reports/daily/ReceiptNippou.h"
#include "reports/daily/ReceiptReport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int ReceiptNippouWidth = 560, ReceiptNippouHeight = 700;

QPushButton* Button(const QString& caption, const char* name, const QRect& at, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(at);
    return b;
}

} // namespace

TReceiptNippouForm::TReceiptNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TNippouBaseForm(u"ReceiptNippouForm"_s, parent), FDb(db), FOutputs(std::move(outputs))
{
    setWindowTitle(u"売上総括日報（レシート）"_s);
    resize(ReceiptNippouWidth, ReceiptNippouHeight);
    PrintButton = Button(u"印刷"_s, "PrintButton", {8, 64, 110, 44}, this);
    DisplayButton = Button(u"表示"_s, "DisplayButton", {126, 64, 110, 44}, this);
    CloseButton()->setGeometry(ReceiptNippouWidth - 118, 64, 110, 44);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(u"Memo"_s);
    Memo->setReadOnly(true);
    Memo->setGeometry(8, 116, ReceiptNippouWidth - 16, ReceiptNippouHeight - 124);
    QFont font(u"Noto Sans Mono CJK JP"_s);   // one column per byte: half width 1, full width 2
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(FOutputs.Receipts && FOutputs.Receipts->CharCount() == 48 ? 10 : 12);
    Memo->setFont(font);
    PrintButton->setEnabled(!FOutputs.PrintRefused);
    setTabOrder(Day(), PrintButton);
    setTabOrder(PrintButton, DisplayButton);
    setTabOrder(DisplayButton, CloseButton());
    connect(PrintButton, &QPushButton::clicked, this, [this] { Run(true); });
    connect(DisplayButton, &QPushButton::clicked, this, [this] { Run(false); });
}

void TReceiptNippouForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

void TReceiptNippouForm::Run(bool print)
{
    const std::array<QPushButton*, 3> buttons{PrintButton, DisplayButton, CloseButton()};
    for (QPushButton* b : buttons) b->setEnabled(false);
    bool done = false;
    try {
        const QDate day = Date();
        if (day.isValid()) {
            TReceiptNippou n;
            {
                TWaitCursor wait;
                n = MakeReceiptNippou(FDb, day, TBumonSet::ForTerminal(FOutputs.FrontSaleTerminal));
            }
            const TReceiptText text(FOutputs.Receipts ? FOutputs.Receipts->CharCount() : 42);
            if (print) {
                TReceiptReport r(text);
                r.Header(u"売上総括日報"_s, FOutputs.StoreName, day);
                if (FOutputs.Receipts) FOutputs.Receipts->PrintReceipt(ReceiptNippouText(n, r).Finished(FOutputs.PaperCut), true);
            } else {
                TReceiptReport r(text, TReceiptReport::Memo);
                Memo->setPlainText(ReceiptNippouText(n, r).Result());
            }
        }
        done = true;
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    for (QPushButton* b : buttons) b->setEnabled(true);
    PrintButton->setEnabled(!FOutputs.PrintRefused);
    if (done && print) Day()->setFocus();
}
