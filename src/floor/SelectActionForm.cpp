/*
 * Builds one button per TTableAction value, then reuses them for whichever table Execute is given.
 * Execute reads the table's state into members, sets captions and enabling from it and runs the
 * menu modally. A click reaches Run, which calls the room data module or a screen callback from
 * MainScreenServices and then closes the menu. Run works on SelectRoomPointer and RoomInfo as
 * Execute left them, so the state it sees is that of the opening.
 */
#include "floor/SelectActionForm.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "floor/AdditionalArrival.h"
#include "floor/RoomForm.h"
#include "floor/RoomMemoForm.h"
#include "floor/ScreenAction.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// These give a design size of 566 by 612: 2 * 265 + 3 * 12 across, and 48 + 12 * (39 + 6) + 2 * 12
// down.
constexpr int ActionButtonWidth = 265, ActionButtonHeight = 39, Rows = 12, Gap = 6, Margin = 12, TitleHeight = 48;
constexpr int ActionListWidth = 2 * ActionButtonWidth + 3 * Margin;
constexpr int ActionListHeight = TitleHeight + Rows * (ActionButtonHeight + Gap) + 2 * Margin;
} // namespace

TSelectActionForm::TSelectActionForm(TRoomInfoDataModule& rooms, TUriageDataModule& uriage,
                                     const TRoomPresetDataModule& presets, TDatabase& db, quint8 terminalMode,
                                     QWidget* parent)
    : TBaseForm(u"SelectActionForm"_s, parent), FRooms(rooms), FUriage(uriage), FPresets(presets), FDb(db),
      FTerminalMode(terminalMode)
{
    resize(ActionListWidth, ActionListHeight);
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(u"TitleLabel"_s);
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setGeometry(Margin, Margin, ActionListWidth - 2 * Margin, TitleHeight - Gap);
    QFont titleFont = TitleLabel->font();
    titleFont.setPixelSize(30);
    TitleLabel->setFont(titleFont);
    QFont font = this->font();
    font.setPixelSize(27);
    // The index is both the enum value and the slot in FButtons, so the actions must run from 0
    // without gaps. Object names count from 1.
    for (int i = 0; i < TableActionCount; ++i) {
        const auto action = TTableAction(i);
        auto* b = new QPushButton(this);
        b->setObjectName(u"ActionButton%1"_s.arg(i + 1));
        b->setFont(font);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The first column is filled before the second. Index 13 falls in column 1, row 1, at x =
        // 12 + 277 = 289 and y = 60 + 45 = 105.
        b->setGeometry(Margin + (i / Rows) * (ActionButtonWidth + Margin),
                       Margin + TitleHeight + (i % Rows) * (ActionButtonHeight + Gap), ActionButtonWidth, ActionButtonHeight);
        connect(b, &QPushButton::clicked, this, [this, action] { Run(action); });
        FButtons[size_t(i)] = b;
    }
    // "もどる" is the close button of this menu.
    CloseButton()->hide();
}

void TSelectActionForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TSelectActionForm::Execute(int rptr, TRoomForm* tile)
{
    SelectRoomPointer = rptr;
    // The guarded pointer turns null if the tile is destroyed while the menu is open, which is why
    // it is tested again after exec().
    FTile = tile;
    // Cleared at each opening, or a move chosen earlier would start a drag again after an
    // unrelated action.
    FMoveAfterClose = false;
    FRooms.GetRoomInfo(rptr, RoomInfo);
    const QString title = u"テーブル "_s + ToZenkaku(QString::number(FPresets.GetRoomNumber(rptr)));
    setWindowTitle(title);
    TitleLabel->setText(title);

    TTableActionContext context = TerminalActionContext(FTerminalMode, LocalPreset.SystemType);
    context.Condition = FRooms.GetRoomCondition(rptr);
    context.OutCallStatus = FRooms.GetRoomOutCallStatus(rptr);
    const bool chargeStopped = FRooms.GetRoomChargeStop(rptr);
    const TMainScreenServices& screens = MainScreenServices();
    const bool advanceAtArrival = SystemOption(spMaeukekin);
    for (int i = 0; i < TableActionCount; ++i) {
        const auto action = TTableAction(i);
        QPushButton* b = FButtons[size_t(i)];
        b->setText(TableActionCaption(action, chargeStopped, context.LoungeTerminal));
        // The table's state and the availability of the screen must both permit the action.
        // Nothing refreshes this while the menu is open.
        b->setEnabled(TableActionAllowed(action, context) && TableActionAvailable(action, screens, advanceAtArrival));
    }
    FButtons[taLeave]->setVisible(SystemOption(spCheckInRankSelect));

    exec();
    // The drag runs once the menu is out of the way.
    if (FMoveAfterClose && FTile) FTile->StartMove();
}

void TSelectActionForm::OrderEntry()
{
    // Tested here because order entry also follows other actions, such as a check-in, whose
    // buttons say nothing about whether this screen is registered.
    if (const auto& entry = MainScreenServices().OrderEntry) entry(this, SelectRoomPointer);
}

void TSelectActionForm::ChangeWarning()
{
    // This informs without asking: the caller carries on with its action afterwards.
    if (SystemPreset.WarningChangePerson) WarningMessage(u"この処理を行うとテーブル料の計算が正しく出来なくなります"_s);
}

void TSelectActionForm::Run(TTableAction action)
{
    // Leaves with mrCancel before anything is disabled. The other actions end in done(mrOk) below,
    // even when their screen was cancelled or the operation failed.
    if (action == taBack) {
        done(mrCancel);
        return;
    }
    QPushButton* button = FButtons[size_t(action)];
    // Actions may open dialogs that keep processing events, so a second click could otherwise
    // start the same action again. The local object's destructor enables the button again however
    // the function is left, also by an exception.
    button->setEnabled(false);
    struct TReenable {
        QPushButton* Button;
        ~TReenable() { Button->setEnabled(true); }
    } reenable{button};
    const TMainScreenServices& s = MainScreenServices();
    const int rptr = SelectRoomPointer;
    // The shown caption names the operation in error messages, so they match the button as it was
    // worded for this table.
    const QString caption = button->text();
    switch (action) {
    case taCheckIn:
        // Orders follow a completed check-in only in normal or lounge mode, and not on a pantry
        // system.
        if (s.CheckIn(this, rptr) == mrOk && (FTerminalMode == tmNormal || FTerminalMode == tmLounge)
            && LocalPreset.SystemType != stPantry)
            OrderEntry();
        break;
    case taUseStart:
    // Both actions make the same call and differ only in the caption a failure is reported under.
    case taLeave: RunScreenAction(caption, [&] { FRooms.SetRoomMaintenance(rptr); }); break;
    case taExtend: s.Extend(this, rptr); break;
    case taCallConfirm:
        // One action covers both calls, so the check is skipped when changing the confirmation
        // throws.
        RunScreenAction(caption, [&] {
            FRooms.SetCheckOutCallConfirm(rptr, false);
            FRooms.OutCallCheck();
        });
        break;
    case taAddArrival:
        ChangeWarning();
        if (RunAdditionalArrival(this, rptr, FDb, FRooms, FUriage, s)) OrderEntry();
        break;
    case taChangeMember: s.ChangeMember(this, rptr, RoomInfo.MemberNumber); break;
    // Only noted here; Execute starts the drag once exec() has returned.
    case taMove: FMoveAfterClose = true; break;
    case taCancelOneArrival:
        ChangeWarning();
        // The last argument tells the three uses of this callback apart: 0 for an early leave, 1
        // for cancelling one arrival, 2 for undoing an early leave.
        s.EarlyOut(this, rptr, 1);
        break;
    case taMemoWrite: TRoomMemoForm(FRooms, FPresets, this).Edit(rptr); break;
    case taMemoRead: TRoomMemoForm(FRooms, FPresets, this).Display(rptr); break;
    case taStandByStart: RunScreenAction(caption, [&] { FRooms.SetRoomCheckInFromStandBy(rptr); }); break;
    case taCheckOutCancel: s.CheckOutCancel(this, rptr); break;
    case taCheckOut:
        if (s.CheckOut(this, rptr) == mrAddOrder) OrderEntry();
        break;
    case taUseEnd: RunScreenAction(caption, [&] { FRooms.SetRoomVacant(rptr); }); break;
    case taOrderEntry: OrderEntry(); break;
    case taCheckInCancel: s.CancelCheckIn(this, rptr); break;
    case taChangeInTime: s.ChangeInTime(this, rptr, RoomInfo.CheckInTime); break;
    case taChangeRank: s.ChangeChargeRank(this, rptr); break;
    case taEarlyOut:
    case taEarlyOutCancel:
        ChangeWarning();
        s.EarlyOut(this, rptr, action == taEarlyOut ? 0 : 2);
        break;
    case taRestart:
        if (ConfirmMessage(u"このテーブルを再スタートしますか？"_s, mbYesNo) != idYes) break;
        RunScreenAction(caption, [&] { FRooms.IncReStartCount(rptr); });
        break;
    case taChargeStop:
        // The new state is the opposite of the one in RoomInfo, read when the menu opened.
        RunScreenAction(caption, [&] { FRooms.SetRoomChargeStop(rptr, !RoomInfo.ChargeStop, QDateTime()); });
        break;
    case taBack: break;
    }
    done(mrOk);
}
