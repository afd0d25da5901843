/*
 * Edits a table's check-in time in five number fields and closes with 1 only after the change went
 * through. ExecInTimeModify keeps the table and its old time, which refill the fields after a
 * refusal and give the base for moving the guests' times. The change button reads the fields,
 * tests them, asks about the guests if needed and then applies the time.
 */
#include "floor/CheckInTimeModifyForm.h"

#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCheckInTimeModifyForm::TCheckInTimeModifyForm(TDataModules& modules, QWidget* parent)
    : TTableChangeDialog(u"CheckInTimeModifyForm"_s, parent), FModules(modules), FModify(modules)
{
    setWindowTitle(u"来店時刻変更"_s);
    resize(520, 220);
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(u"TitleLabel"_s);
    TitleLabel->setGeometry(20, 12, 480, 36);
    QFont big = TitleLabel->font();
    big.setPointSize(16);
    TitleLabel->setFont(big);

    const auto field = [this](const QString& name, int fig, int x, int w, const QString& unit) {
        auto* edit = new TEditNumX(this);
        edit->setObjectName(name);
        edit->SetFig(fig);
        edit->setGeometry(x, 64, w, 40);
        auto* label = new QLabel(unit, this);
        label->setGeometry(x + w + 4, 64, 28, 40);
        return edit;
    };
    YearEdit = field(u"YearEdit"_s, 4, 20, 80, u"年"_s);
    MonthEdit = field(u"MonthEdit"_s, 2, 132, 50, u"月"_s);
    DayEdit = field(u"DayEdit"_s, 2, 214, 50, u"日"_s);
    HourEdit = field(u"HourEdit"_s, 2, 306, 50, u"時"_s);
    MinuteEdit = field(u"MinuteEdit"_s, 2, 398, 50, u"分"_s);

    ExecButton = new QPushButton(u"変更"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(120, 140, 130, 56);
    CloseButton()->setGeometry(270, 140, 130, 56);
    // The buttons never take the focus, so it stays in the number field being typed in.
    for (QPushButton* b : {ExecButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ExecButton, &QPushButton::clicked, this, &TCheckInTimeModifyForm::ExecButtonClick);
    BindFieldKeys({YearEdit, MonthEdit, DayEdit, HourEdit, MinuteEdit});
}

int TCheckInTimeModifyForm::ExecInTimeModify(int rptr, const QDateTime& inTime)
{
    Rptr = rptr;
    InTime = inTime;
    TitleLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(rptr))));
    ShowInTime();
    return exec();
}

void TCheckInTimeModifyForm::ShowInTime()
{
    YearEdit->Setnum(InTime.date().year());
    MonthEdit->Setnum(InTime.date().month());
    DayEdit->Setnum(InTime.date().day());
    HourEdit->Setnum(InTime.time().hour());
    MinuteEdit->Setnum(InTime.time().minute());
    HourEdit->setFocus();
}

// The typed values are thrown away: the fields return to the stored time, with the focus on the
// hour.
void TCheckInTimeModifyForm::Refuse(const QString& warning)
{
    Prompt().Warning(warning);
    ShowInTime();
}

void TCheckInTimeModifyForm::ExecButtonClick()
{
    const QDateTime newTime = EncodeInTime(int(YearEdit->num()), int(MonthEdit->num()), int(DayEdit->num()),
                                           int(HourEdit->num()), int(MinuteEdit->num()));
    if (const QString refusal = FModify.Refusal(Rptr, newTime); !refusal.isEmpty()) {
        Refuse(refusal);
        return;
    }
    // The fields carry no seconds. A stored 20:15:42 reads back as 20:15:00, so without this test
    // an untouched dialog would move the time by 42 seconds.
    if (SameMinute(InTime, newTime)) {
        done(0);
        return;
    }
    // The question comes up only when a guest has a time of their own; otherwise shift is false
    // without asking.
    const bool shift = FModify.HasLateOrEarly(Rptr) &&
                       Prompt().Confirm(u"追加来店または途中退席があります\r来店時刻の変更に合わせて時刻を調整しますか？"_s,
                                        mbYesNo) == idYes;
    // If the action does not succeed, the dialog stays open with the typed values still in the
    // fields.
    if (RunScreenAction(u"来店時刻変更"_s, [&] { FModify.Apply(Rptr, InTime, newTime, shift); })) done(1);
}
