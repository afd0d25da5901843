/*
 * Lets the user pick a person, a day and a length of time, and stores that time as an adjustment
 * of the person's attendance. SelectPerson sets exactly one of CompanionCode and StaffCode from
 * the picked group, and Run uses whichever is not zero to choose the attendance to change. Run
 * checks the input first and closes the dialog only after a successful store; after a failure it
 * stays open with the entries kept.
 */
#include "staff/KintaiAdjustEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TKintaiAdjustEntryForm::TKintaiAdjustEntryForm(TDatabase& db, TReigaiDataModule& reigai, TPersonPicker picker, QWidget* parent)
    : TBaseForm(u"KintaiAdjustEntryForm"_s, parent)
    , FDb(db)
    , FReigai(reigai)
    , FPicker(std::move(picker))
    , FDate(TReportDateFields::Create(this, {24, 24}, QString(), false, u"日"_s))
{
    setWindowTitle(u"出退勤時間調整"_s);
    resize(520, 300);
    // Starts on the business date, which need not be the calendar date.
    FDate.SetDate(GetBusinessDate(TClock::Now()));
    auto* select = new QPushButton(u"選択"_s, this);
    select->setObjectName(u"SelectButton"_s);
    // A push button in a dialog is an auto-default button unless told otherwise, and Enter in a
    // field could then press it.
    select->setAutoDefault(false);
    select->setGeometry(24, 80, 100, 40);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(u"NameLabel"_s);
    NameLabel->setFrameShape(QFrame::Panel);
    NameLabel->setFrameShadow(QFrame::Sunken);
    NameLabel->setGeometry(136, 80, 360, 40);
    auto* caption = new QLabel(u"調整時間"_s, this);
    caption->setGeometry(24, 140, 100, 40);
    AdjustEdit = new QLineEdit(this);
    AdjustEdit->setObjectName(u"AdjustEdit"_s);
    // The mask only asks for digits, so 29:70 can still be typed; Run refuses it.
    AdjustEdit->setInputMask(u"99:99;_"_s);
    AdjustEdit->setText(u"00:00"_s);
    AdjustEdit->setAlignment(Qt::AlignCenter);
    AdjustEdit->setGeometry(136, 140, 120, 40);
    MinusButton = new QPushButton(u"マイナス"_s, this);
    MinusButton->setObjectName(u"MinusButton"_s);
    MinusButton->setCheckable(true);
    MinusButton->setAutoDefault(false);
    MinusButton->setGeometry(272, 140, 120, 40);
    connect(MinusButton, &QPushButton::toggled, this, [this](bool down) {
        MinusButton->setStyleSheet(down ? u"color: red; font-weight: bold;"_s : QString());
    });
    auto* run = new QPushButton(u"実行"_s, this);
    run->setObjectName(u"ExecButton"_s);
    run->setAutoDefault(false);
    run->setGeometry(256, 230, 120, 48);
    CloseButton()->setGeometry(388, 230, 108, 48);
    connect(select, &QPushButton::clicked, this, &TKintaiAdjustEntryForm::SelectPerson);
    connect(run, &QPushButton::clicked, this, &TKintaiAdjustEntryForm::Run);
    BindFieldKeys({FDate.Year, FDate.Month, FDate.Day, AdjustEdit});
}

bool TKintaiAdjustEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    CheckReportDateExit(watched, e, {&FDate}, 1990);
    // The date check does not decide about the event; the base filter does.
    return TBaseForm::eventFilter(watched, e);
}

void TKintaiAdjustEntryForm::FitToScreen() { ScaleCentred(1.0); }

void TKintaiAdjustEntryForm::SelectPerson()
{
    TAttendanceGroup group = TAttendanceGroup::Casts;
    int code = 0;
    QString name;
    // When nobody is picked, the earlier person stays selected.
    if (!FPicker(this, group, code, name)) return;
    // The other code is set to zero so that an earlier pick from the other group cannot remain.
    CompanionCode = group == TAttendanceGroup::Casts ? code : 0;
    StaffCode = group == TAttendanceGroup::Staff ? code : 0;
    NameLabel->setText(name);
    AdjustEdit->setFocus();
}

void TKintaiAdjustEntryForm::Run()
{
    if (CompanionCode == 0 && StaffCode == 0) return;
    // Read as a time of day, which limits the adjustment to 00:00 through 23:59.
    const QTime a = QTime::fromString(AdjustEdit->text() + u":00"_s, u"hh:mm:ss"_s);
    if (!a.isValid()) {
        WarningMessage(u"調整時間に誤りがあります"_s);
        AdjustEdit->setFocus();
        return;
    }
    const QDate day = FDate.Date();
    if (!day.isValid()) {
        WarningMessage(u"日付に誤りがあります"_s);
        FDate.Day->setFocus();
        return;
    }
    const bool casts = CompanionCode != 0;
    TAttendance attendance(FDb, FReigai, casts ? TAttendanceGroup::Casts : TAttendanceGroup::Staff);
    bool stored = false;
    try {
        // The time goes in as whole minutes, 01:30 as 90, and never negative; the direction is
        // passed separately by the "マイナス" button.
        stored = attendance.AdjustTime(day, casts ? CompanionCode : StaffCode, NameLabel->text(), a.hour() * 60 + a.minute(),
                                       MinusButton->isChecked());
    } catch (const EDatabaseError& e) {
        WarningMessage(u"時間調整の登録で問題が発生しました\r"_s + e.Message());
        return;
    }
    // No exception, but no attendance row for that day either. The dialog stays open so that
    // another day or person can be chosen.
    if (!stored) {
        WarningMessage(u"その日の出勤記録がありません"_s);
        return;
    }
    accept();
}
