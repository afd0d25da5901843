/*
 * Lets the user pick a cast and a day, opens that one record in a grid and saves the typed
 * figures. CalcClicked builds a fresh TGridModel from the query of TCastAdjustments, and posting
 * the model writes through that query's Write function. LeaveRecord guards every way out of an
 * open row: a new selection, focus moving to the cast or date fields, and closing. FModified tells
 * whether there is something to ask about, and FLeaving keeps the question from triggering itself.
 */
#include "staff/CastAdjustForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "masters/MasterGrid.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "reports/ReportPeople.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int DesignHeight = 300;

// The grid's columns: the cast's name (read-only) and the figures, typed into in place.
std::vector<TGridColumn> Columns(const TCastAdjustKind& kind)
{
    // The name takes what the figures leave: a third beside four figures, 5/13 beside two.
    const int nameShare = kind.Figures.size() > 2 ? 2 : 5;
    // Four figures make 2 + 4 * 1 = 6 shares, two figures 5 + 2 * 4 = 13.
    const int figureShare = kind.Figures.size() > 2 ? 1 : 4;
    std::vector<TGridColumn> columns{{u"Name"_s, u"キャスト名"_s, {.Share = nameShare}}};
    // The figures follow the name in the order of the kind, so column 1 is the first figure;
    // CalcClicked places the cursor there.
    for (const TAdjustFigure& f : kind.Figures)
        columns.push_back({f.Field, f.Title, {.Share = figureShare, .Editable = true, .Right = true}});
    return columns;
}

} // namespace

TCastAdjustForm::TCastAdjustForm(const QString& name, TCastAdjustments& adjustments, int designWidth,
                                 bool leaveOnMonthDay, QWidget* parent)
    : TBaseForm(name, parent), FAdjust(adjustments), FLeaveOnMonthDay(leaveOnMonthDay),
      FDay(TReportDateFields::DayRow(this))
{
    BindFieldKeys({FDay.Year, FDay.Month, FDay.Day});
    setTabOrder(FDay.Year, FDay.Month);
    setTabOrder(FDay.Month, FDay.Day);
    setTabOrder(FDay.Day, CloseButton());
    setWindowTitle(FAdjust.Kind().Caption);
    resize(designWidth, DesignHeight);
    auto* label = new QLabel(u"キャスト名"_s, this);
    label->setGeometry(8, 60, 90, 32);
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setMaxVisibleItems(12);
    CompanionComboBox->setGeometry(100, 60, 240, 32);
    CalcButton = NamedButton(u"選択"_s, "CalcButton", {356, 56, 110, 40}, this);
    DBGrid1 = new TMasterGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(8, 108, designWidth - 16, 110);
    PostButton = NamedButton(u"保存"_s, "PostButton", {designWidth - 240, DesignHeight - 60, 110, 44}, this);
    PostButton->hide();
    CloseButton()->setGeometry(designWidth - 122, DesignHeight - 60, 110, 44);

    // The cast's code travels as item data and is read back in CalcClicked; the name alone need
    // not be unique.
    for (const TReportPerson& cast : ActiveCasts(FAdjust.Database())) CompanionComboBox->addItem(cast.Name, cast.Code);
    if (CompanionComboBox->count() > 0) CompanionComboBox->setCurrentIndex(0);
    BindFieldKeys({CompanionComboBox});
    // The filter serves two purposes, leaving the open row and checking the date, so the month and
    // day fields need it even where they do not ask about the row.
    for (QWidget* w : {static_cast<QWidget*>(CompanionComboBox), static_cast<QWidget*>(FDay.Year),
                       static_cast<QWidget*>(FDay.Month), static_cast<QWidget*>(FDay.Day)})
        w->installEventFilter(this);
    connect(CalcButton, &QPushButton::clicked, this, &TCastAdjustForm::CalcClicked);
    connect(PostButton, &QPushButton::clicked, this, [this] {
        // After a successful save the focus goes to the cast box for the next person; after a
        // failure PostRecord has already put it in the grid.
        if (PostRecord()) CompanionComboBox->setFocus();
    });
}

// Watches focus entering the cast and date fields and treats it as leaving the open row. The
// events themselves are passed on, so a cancelled question works by moving the focus back to the
// grid.
bool TCastAdjustForm::eventFilter(QObject* watched, QEvent* e)
{
    // The focus coming back after a message box or a dropped-down list is no move of the staff.
    const auto moved = [e] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (e->type() == QEvent::FocusIn && !FLeaving && moved()) {
        const bool leaves = watched == CompanionComboBox || watched == FDay.Year
                         || (FLeaveOnMonthDay && (watched == FDay.Month || watched == FDay.Day));
        if (leaves) LeaveRecord();
    }
    // Runs for every event of the watched fields, whether or not the row was left above.
    CheckReportDateExit(watched, e, {&FDay}, TReportDateFields::DayMinYear);
    return TBaseForm::eventFilter(watched, e);
}

void TCastAdjustForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

// Answers true when the caller may go on: no row is being edited, it was saved, or it was dropped.
// On false the row is still open and the focus is in the grid.
bool TCastAdjustForm::LeaveRecord()
{
    if (!FModel || !FModel->Editing()) return true;
    if (FModified) {
        // Without the flag, focus returning to a watched field would call this method again and
        // ask a second time.
        FLeaving = true;   // the question moves the focus about
        const int answer = ConfirmMessage(u"変更を保存しますか？"_s, mbYesNoCancel);
        FLeaving = false;
        if (answer == idCancel) {
            DBGrid1->setFocus();
            return false;
        }
        if (answer == idYes) return PostRecord();
    }
    // Reached for an unchanged row or the answer "no".
    FModel->Cancel();
    FModified = false;
    return true;
}

// Checks cast, day and future date in turn, each failure returning the focus to the field
// concerned, and then replaces the open record.
void TCastAdjustForm::CalcClicked()
{
    if (CompanionComboBox->currentIndex() < 0) {
        CompanionComboBox->setFocus();
        return;
    }
    const QDate day = FDay.Date();
    if (!day.isValid()) {
        FDay.Year->setFocus();
        return;
    }
    if (TCastAdjustments::IsFuture(day, TClock::Now())) {
        InfoMessage(u"未来の日付は指定できません"_s);
        FDay.Year->setFocus();
        return;
    }
    // Has to precede the new model, which takes the place of the old one together with its typed
    // figures.
    if (!LeaveRecord()) return;
    const int code = CompanionComboBox->currentData().toInt();
    // Held locally until it has opened, so a failed query leaves the current model and grid as
    // they are.
    auto model = std::make_unique<TGridModel>(FAdjust.Database(), FAdjust.RecordQuery(day, code), Columns(FAdjust.Kind()));
    try {
        model->Open();
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.Message());
        return;
    }
    // A stored record is edited; without one a new row is filled with the keys, the name and
    // zeros.
    if (model->rowCount() > 0) {
        model->Edit();
    } else {
        model->Insert();
        const TGridRecord row = FAdjust.NewRecord(day, code, CompanionComboBox->currentText());
        for (auto it = row.begin(); it != row.end(); ++it) model->SetValue(it.key(), it.value());
    }
    // The grid is switched over first, because the assignment below destroys the model it was
    // showing.
    DBGrid1->SetGridModel(*model);
    FModel = std::move(model);
    FModified = false;
    // Set by hand, as Edit or Insert ran before the signal was connected. The change signal is
    // also connected only now, so filling in the zeros does not count as a change by the user.
    PostButton->setVisible(FModel->Editing());
    connect(FModel.get(), &TGridModel::StateChanged, this,
            [this](TDataSetState state) { PostButton->setVisible(state != dsBrowse); });
    connect(FModel.get(), &TGridModel::FieldChanged, this, [this] { FModified = true; });
    DBGrid1->setFocus();
    DBGrid1->setCurrentIndex(FModel->index(0, 1));
}

// Posts the open row, which ends in TCastAdjustments::Save. With nothing in edit it answers true,
// so callers need not check first.
bool TCastAdjustForm::PostRecord()
{
    if (!FModel || !FModel->Editing()) return true;
    try {
        FModel->Post();
    } catch (const EDatabaseError& e) {
        // Nothing stored, no audit; what was typed stays for another try.
        WarningMessage(FAdjust.Kind().SaveError + u"\r"_s + e.Message());
        DBGrid1->setFocus();
        return false;
    } catch (const std::exception& e) {
        WarningMessage(FAdjust.Kind().SaveError + u"\r"_s + QString::fromUtf8(e.what()));
        DBGrid1->setFocus();
        return false;
    }
    // Cleared only after success; after a failure the row still counts as changed and leaving it
    // asks again.
    FModified = false;
    return true;
}

// The dialog's Escape key and window close come through here as well. A false answer from
// LeaveRecord keeps the form open; without AuthorityOK() it closes unasked.
void TCastAdjustForm::reject()
{
    if (AuthorityOK() && !LeaveRecord()) return;
    TBaseForm::reject();
}

// The true makes entering the month or day field ask about a changed row too.
TOrderBackAdjustForm::TOrderBackAdjustForm(TCastAdjustments& adjustments, QWidget* parent)
    : TCastAdjustForm(u"OrderBackAdjustForm"_s, adjustments, 794, true, parent)
{
}

// With false here, only the cast box and the year field ask; the month and day can be entered with
// the row still open.
TCastSalesAdjustForm::TCastSalesAdjustForm(TCastAdjustments& adjustments, QWidget* parent)
    : TCastAdjustForm(u"CastSalesAdjustForm"_s, adjustments, 538, false, parent)
{
}
