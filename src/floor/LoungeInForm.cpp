/*
 * Checks a walk-in party in at a lounge table. The form gathers persons and a member, who may come
 * from the number field, the search dialog or a card; these routes meet in LoadMember, which fills
 * MemberRecord and the display. CheckInClick makes sure that record belongs to the number in the
 * field, then passes it to CheckInLounge, which does the writing and needs no form. A
 * MemberRecord.Number of -1 means that no lookup stands behind the record, so the next check-in
 * must do one.
 */
#include "floor/LoungeInForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "floor/MemberSearchForm.h"
#include "model/UnitRefusal.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

bool CheckInLounge(TDataModules& modules, int rptr, int persons, const TMemberRecord& member)
{
    // One moment is used for both check-in and check-out time, so the visit starts with no length.
    const QDateTime now = TClock::Now();
    TRoomInfo info;
    info.CheckInTime = now;
    info.CheckOutTime = now;
    info.ReserveTime = 60;
    info.Person = persons;
    info.MemberNumber = member.Number;
    info.MemberClass = member.MemberClass;
    info.MemberName = member.Name;
    // A member with no sex recorded (0) is entered as 20 without looking at the birth date;
    // ShowMember uses the same rule.
    info.MemberAge = member.Sex != 0 ? CalcAge(member.Birth) : 20;
    info.MemberSex = member.Sex;
    try {
        // The lock, the deletion and the check-in share this unit. An exception from one of them
        // skips Commit and ends in the handler below.
        TTransactionScope unit(modules.Database());
        modules.Rooms().LockAsShown(rptr);   // the table first, before its old bill goes
        modules.Uriage().DeleteMeisai(rptr);
        modules.Rooms().SetRoomCheckIn(rptr, info, TLateInEarlyOutList());
        unit.Commit();
        return true;
    } catch (const std::exception& e) {
        // The general error is shown only when SayRefusal returns false, so the user gets one
        // message for a failure.
        if (!SayRefusal(e)) Prompt().Error(u"来店処理でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
    }
    return false;
}

namespace {
QLineEdit* ShownField(QWidget* parent, const QString& label, const QString& name, int y)
{
    (new QLabel(label, parent))->setGeometry(360, y, 130, 36);
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(490, y, 260, 36);
    // Disabled, as these fields only display the member and take no input.
    e->setEnabled(false);
    return e;
}
} // namespace

TLoungeInForm::TLoungeInForm(TDataModules& modules, TPointCardModule* cards, QWidget* parent)
    : TBaseForm(u"LoungeInForm"_s, parent), FModules(modules)
{
    // Without a card module FCardStep stays null, which is why its later uses test it first.
    if (cards) {
        FCardStep = new TMemberCardStep(*cards, this);
        FCardStep->Taken = [this](const TCardRead& card) { return CardTaken(card); };
    }
    setWindowTitle(u"来店処理"_s);
    resize(780, 400);
    (new QLabel(u"テーブル"_s, this))->setGeometry(20, 20, 120, 44);
    RoomNumberEdit = new QLineEdit(this);
    RoomNumberEdit->setObjectName(u"RoomNumberEdit"_s);
    RoomNumberEdit->setReadOnly(true);
    RoomNumberEdit->setFocusPolicy(Qt::NoFocus);
    RoomNumberEdit->setGeometry(140, 20, 180, 44);
    (new QLabel(u"人数"_s, this))->setGeometry(20, 80, 120, 44);
    PersonsEdit = new TEditNumX(this);
    PersonsEdit->setObjectName(u"PersonsEdit"_s);
    PersonsEdit->SetFig(3);
    PersonsEdit->setGeometry(140, 80, 180, 44);
    (new QLabel(u"会員番号"_s, this))->setGeometry(20, 140, 120, 44);
    MemberNumberEdit = new TEditNumX(this);
    MemberNumberEdit->setObjectName(u"MemberNumberEdit"_s);
    MemberNumberEdit->SetFig(8);
    MemberNumberEdit->SetZeroDsp(true);
    MemberNumberEdit->setGeometry(140, 140, 180, 44);
    MemberNameEdit = ShownField(this, u"会員氏名"_s, u"MemberNameEdit"_s, 20);
    MemberClassEdit = ShownField(this, u"会員区分"_s, u"MemberClassEdit"_s, 60);
    MemberAgeEdit = ShownField(this, u"年齢"_s, u"MemberAgeEdit"_s, 100);
    SeisanPointEdit = ShownField(this, u"精算ポイント"_s, u"SeisanPointEdit"_s, 140);
    RaitenPointEdit = ShownField(this, u"来店ポイント"_s, u"RaitenPointEdit"_s, 180);
    MemberMemoEdit = ShownField(this, u"備考"_s, u"MemberMemoEdit"_s, 220);
    LastComeEdit = ShownField(this, u"前回来店日"_s, u"LastComeEdit"_s, 260);
    CheckInButton = new QPushButton(u"来店"_s, this);
    CheckInButton->setObjectName(u"CheckInButton"_s);
    CheckInButton->setGeometry(20, 320, 160, 60);
    CloseButton()->setText(u"取消"_s);
    CloseButton()->setGeometry(190, 320, 160, 60);
    MemberSearchButton = new QPushButton(u"会員検索"_s, this);
    MemberSearchButton->setObjectName(u"MemberSearchButton"_s);
    MemberSearchButton->setGeometry(590, 320, 160, 60);
    CardLabel = new QLabel(u"カード受付可能"_s, this);
    CardLabel->setObjectName(u"CardLabel"_s);
    CardLabel->setGeometry(20, 200, 300, 44);
    // Palette and font rather than a style sheet, so that the label scales with the screen.
    QPalette blue = CardLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    CardLabel->setPalette(blue);
    QFont bold = CardLabel->font();
    bold.setBold(true);
    CardLabel->setFont(bold);
    CardLabel->hide();
    // Otherwise Enter in a field could press one of these buttons, as dialogs do with auto-default
    // buttons.
    for (QPushButton* b : {CheckInButton, CloseButton(), MemberSearchButton}) b->setAutoDefault(false);
    connect(CheckInButton, &QPushButton::clicked, this, &TLoungeInForm::CheckInClick);
    connect(MemberSearchButton, &QPushButton::clicked, this, &TLoungeInForm::MemberSearch);
    MemberNumberEdit->installEventFilter(this);
    PersonsEdit->installEventFilter(this);
    BindFieldKeys({PersonsEdit});
    MemberRecord.Number = -1;   // the first check-in always loads the member
    PersonsEdit->Setnum(1);
}

void TLoungeInForm::done(int result)
{
    // The card wait is ended before the dialog closes, as CardTaken works on this form's fields.
    if (FCardStep && FCardStep->Enabled()) FCardStep->Reset(u".OnClose:"_s);
    TBaseForm::done(result);
}

TCardAnswer TLoungeInForm::CardTaken(const TCardRead& card)
{
    // Numbers from 0 down name no member; the fields and the record stay as they were.
    if (card.MemberNumber <= 0) return {TCardAnswer::Again, u"カードが無効です。"_s};
    MemberNumberEdit->Setnum(card.MemberNumber);
    LoadMember();
    // The answer is Again after a good card too, so another card can still replace this member. A
    // number that is not registered has been reported by LoadMember.
    return {TCardAnswer::Again};
}

int TLoungeInForm::ExecLoungeIn(int rptr)
{
    Rptr = rptr;
    // Pointer 3004 gives 3004 % 1000 + 1 = 5, shown in full-width digits.
    RoomNumberEdit->setText(ToZenkaku(QString::number(rptr % 1000 + 1)));
    // Record 0 is loaded only to fill the display for a party without a member. The number is then
    // set back to -1, so that even a 0 left in the field is looked up at check-in.
    FModules.Members().GetMemberRecord(0, MemberRecord);
    ShowMember();
    MemberRecord.Number = -1;
    PersonsEdit->setFocus();
    if (FCardStep && FCardStep->Enabled()) {
        FCardStep->Arm();
        CardLabel->show();
    }
    // Results other than mrOk are folded into mrCancel, so the caller has two cases to handle.
    return exec() == mrOk ? mrOk : mrCancel;
}

bool TLoungeInForm::LoadMember()
{
    if (!FModules.Members().GetMemberRecord(int(MemberNumberEdit->num()), MemberRecord)) {
        // A failed lookup must not leave a number that could match the field, or CheckInClick
        // would skip the lookup and use this record.
        MemberRecord.Number = -1;
        Prompt().Warning(u"その会員番号は登録されていません。"_s);
        return false;
    }
    ShowMember();
    return true;
}

void TLoungeInForm::ShowMember()
{
    const TMemberRecord& m = MemberRecord;
    const bool member = m.Number > 0;
    const QString color = !member ? u"black"_s : m.Sex == 1 ? u"blue"_s : m.Sex == 2 ? u"red"_s : u"black"_s;
    MemberNameEdit->setText(member ? m.Name : u"会員以外"_s);
    MemberNameEdit->setStyleSheet(u"color: "_s + color);
    MemberClassEdit->setText(member ? FModules.Members().GetMemberClassName(m.MemberClass) : QString());
    MemberMemoEdit->setText(member ? m.Memo : QString());
    const int age = m.Sex != 0 ? CalcAge(m.Birth) : 20;
    MemberAgeEdit->setText(!member ? QString() : (age < 0 || age > 120 || (m.Sex != 0 && !m.Birth.isValid())) ? u"??"_s
                                                                                                          : QString::number(age));
    MemberAgeEdit->setStyleSheet(member && age < 20 ? u"background-color: yellow"_s : QString());
    LastComeEdit->setText(member && m.LastCome.isValid() ? m.LastCome.toString(u"yyyy/MM/dd"_s) : QString());
    SeisanPointEdit->setText(QString::number(m.SeisanPoint));
    RaitenPointEdit->setText(QString::number(m.RaitenPoint));
    // The points are set for non-members too, but in white, so that they don't stand out on the
    // field.
    const QString points = member ? u"color: black"_s : u"color: white"_s;
    SeisanPointEdit->setStyleSheet(points);
    RaitenPointEdit->setStyleSheet(points);
}

void TLoungeInForm::MemberSearch()
{
    int mno = -1;
    TMemberSearchForm(FModules.Members(), this).ExecuteMemberSearch(mno);
    // mno keeps its -1 when the search ends without a choice; number and member then stay
    // unchanged.
    if (mno < 0) return;
    MemberNumberEdit->Setnum(mno);
    if (LoadMember()) CheckInButton->setFocus();
}

void TLoungeInForm::CheckInClick()
{
    CheckInButton->setEnabled(false);
    // The destructor enables the button again on each way out, including the early returns. Until
    // then a second click can't start another check-in while a message is open.
    struct TReenable {
        QPushButton* Button;
        ~TReenable() { Button->setEnabled(true); }
    } reenable{CheckInButton};
    if (PersonsEdit->num() == 0) {
        Prompt().Warning(u"人数を０にはできません。"_s);
        PersonsEdit->setFocus();
        return;
    }
    // The lookup is skipped when the record already matches: after a search for member 12 the
    // field holds 12 and so does the record. Typing 15 over it forces a new lookup, and an unknown
    // number stops the check-in.
    if (MemberRecord.Number != MemberNumberEdit->num() && !LoadMember()) {
        MemberNumberEdit->setFocus();
        return;
    }
    // A failed check-in closes the dialog as well, with mrCancel.
    done(CheckInLounge(FModules, Rptr, int(PersonsEdit->num()), MemberRecord) ? mrOk : mrCancel);
}

bool TLoungeInForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // F12 opens the search from either watched field, persons or member number.
        if (key == Qt::Key_F12) {
            MemberSearch();
            return true;
        }
        if (watched == MemberNumberEdit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The focus moves on only when the member was found. The key is consumed in both
            // cases, so the base form doesn't handle it again.
            if (LoadMember()) focusNextChild();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
