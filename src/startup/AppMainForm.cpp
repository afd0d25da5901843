/*
 * Runs the main window of a club's floor terminal: table tiles, lounge buttons, a reservation
 * timeline or an embedded front sale, above a bar of numbered commands and a status line. The
 * constructor builds the widgets, the first show fits them to the screen and starts the clock, and
 * the first activation opens the business day and reads the floor. Model events, socket messages
 * and the minute clock then refresh the tiles and the sales summary. Commands reach their screens
 * through the function table of MainScreenServices(), whose entries may be empty. FShown,
 * FFloorRead and FClosing keep these stages from running out of order.
 */
#include "startup/AppMainForm.h"

#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/DrawerService.h"
#include "app/FailureNotices.h"
#include "app/MinuteWorkPause.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "devices/PointCardModule.h"
#include "floor/FrontSaleForm.h"
#include "floor/RoomForm.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/Sntp.h"
#include "platform/SystemClock.h"
#include "platform/db/TransactionScope.h"
#include "startup/BusinessClose.h"
#include "startup/BusinessDay.h"
#include "floor/FloorLayout.h"
#include "startup/MainClock.h"
#include "startup/MainStatusBar.h"
#include "startup/OperationMenuForm.h"
#include "floor/ReserveTimeline.h"
#include "startup/SalesStatus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <map>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Design size of the window's client area and its bars.
constexpr int DesignWidth = 792, DesignHeight = 566, BarHeight = 63, StatusHeight = 24;

// The caption at index i belongs to button i + 1, and that same number is its function key, its
// command tag and what the operator types into EditNumX1. Reordering the captions alone would
// leave them on the wrong commands.
const std::array<QString, 12> SpeedCaptions{u"1：出勤"_s, u"2：入室"_s, u"3：延長"_s, u"4：確認"_s,
                                            u"5：精算"_s, u"6：飲食"_s, u"7：変更"_s, u"8：取消"_s,
                                            u"9：予約"_s, u"10：販売"_s, u"11：会員"_s, u"12：業務"_s};

// Section "SYSTEM" of the local settings file.
struct TLocalSettings : QSettings {
    // Meant to live for one block: the group opened here is the prefix of each key used through
    // the object, and QSettings writes pending changes when it is destroyed.
    TLocalSettings() : QSettings(DataBaseModule().LocalSettingsFileName(), QSettings::IniFormat)
    {
        beginGroup(u"SYSTEM"_s);
    }
};

// Places a caption and a read-only field side by side, the field starting 2 pixels after the
// caption. With x = 160 and a caption of 34 the field runs from 196 to 246, exactly the right edge
// of Panel2 (792 - 546), so a wider caption there would push the field out of view.
QLineEdit* SummaryField(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                        int captionWidth = 24)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(x, y, captionWidth, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // Together with the buttons' NoFocus this keeps a click on the bar from taking the keyboard
    // away from the number field.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edit->setGeometry(x + captionWidth + 2, y, 50, 24);
    return edit;
}

// The floor's gray ground, painted rather than set in the palette, which the screens placed
// on the floor (the front sale, the lounge buttons) would take over.
class TFloorScreen : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills just the exposed rectangle, so a partial repaint stays cheap.
    void paintEvent(QPaintEvent* e) override { QPainter(this).fillRect(e->rect(), QColor(128, 128, 128)); }
};

// The button stays disabled while its command runs and comes back afterwards, also when an
// error passes through.
struct TDisabledWhileRunning {
    // A QPointer, because a command may run nested event loops in which the button is destroyed;
    // it then reads as null and the destructor leaves it alone.
    QPointer<QAbstractButton> Button;
    explicit TDisabledWhileRunning(QAbstractButton* button) : Button(button)
    {
        if (Button) Button->setEnabled(false);
    }
    ~TDisabledWhileRunning()
    {
        // Enables without regard to the state found at the start, so a command should begin from
        // an enabled button, as SpeedButtonClick checks.
        if (Button) Button->setEnabled(true);
    }
};

} // namespace

// The order matters: BuildWindow takes over the status bar created before it, CreateTiles needs
// the MainScreen that BuildWindow makes, and the services registered near the end reach into
// FClock. The clock is only prepared here; showEvent starts it.
TAppMainForm::TAppMainForm(TDataModules& modules, QWidget* parent)
    : QMainWindow(parent), FModules(modules)
{
    setObjectName(u"AppMainForm"_s);
    setWindowTitle(u"Orvan4"_s);
    TDataBaseModule& module = DataBaseModule();

    FStatusBar = new TMainStatusBar(module.SystemType(), this);
    FFailures = new TFailureNotices(this);
    FFrame = new TFrameFit(*this, [this] { FitToScreen(); });
    BuildWindow();

    FDisplay.RoomDisplayItem = rdMemberName;
    FStatusBar->SetText(1, RoomDisplayItemCaption(rdMemberName));
    {
        TLocalSettings ini;
        // A missing or non-numeric entry becomes 0, and a number outside the modes is pulled to
        // the nearest end, so a stored 7 becomes 3 before the cast to the enum.
        FScreenMode = TScreenMode(std::clamp(ini.value(u"ScreenMode"_s, 0).toInt(), 0, 3));
        FDMType = ini.value(u"DMType"_s, 0).toInt();
        FAutoTimeAdjust = ini.value(u"AutoTimeAdjust"_s, true).toBool();
        FDataClearPassWord = ini.value(u"DataClearPassword"_s, u"530718"_s).toString();
        // Taken from the settings file alone: WriteLocalSettings does not write this key back, so
        // the default never appears in the file by itself.
        FTimeServer = ini.value(u"TimeServer"_s, u"ntp.nict.jp"_s).toString();
    }
    // Must follow the settings read, since a front-sale terminal overrides whatever mode was
    // stored.
    if (module.TerminalMode() == tmFront) FScreenMode = smFront;

    CreateTiles();

    TMainClockWork work;
    // Looks the customer display up on each call, so a subsystem that registers it after this
    // constructor is still served. The floor's work comes last, after the status bar and the
    // display have the new time.
    work.NewMinute = [this](const QDateTime& now, const QDate& preDate) {
        FStatusBar->SetText(3, StatusClockText(now));
        if (const auto& show = MainScreenServices().CustomerDisplayTime) show(now.time().hour(), now.time().minute());
        ProcessMinuteTick(now, preDate);
    };
    work.ScheduledSends = [](const QTime& from, const QTime& to) {
        if (const auto& send = MainScreenServices().ScheduledSends) send(from, to);
    };
    // Captures its own copy of the server name, so the callback does not depend on the form's
    // member.
    work.TimeServer = [server = FTimeServer] { return SntpTime(server); };
    work.SetClock = [](const QDateTime& at) { return SetSystemClock(at); };
    work.BroadcastClock = [this] {
        if (TSocketDataModule* sockets = FModules.Find<TSocketDataModule>()) sockets->SendTimeAdjust();
    };
    // FBuzzerStatus is kept current by the BuzzerStatusChanged connection in ConnectModel; the
    // clock asks for it through this callback instead of knowing the floor.
    work.CheckOutCallPending = [this] { return FBuzzerStatus == bsCheckOutCall; };
    work.Beep = [] { QApplication::beep(); };
    FClock = std::make_unique<TMainClock>(
        std::move(work), TMainClockRole{module.SystemType(), module.TerminalMode() == tmBack, FAutoTimeAdjust});

    ConnectModel();
    RegisterFloorServices();
    // Filtering on the application lets the form see a key before the focused control does;
    // eventFilter sorts out which keys are really its own.
    qApp->installEventFilter(this);
}

// The service table outlives the form and its five entries here capture this form, so they are
// emptied before it goes. An entry added to RegisterFloorServices needs its counterpart here.
TAppMainForm::~TAppMainForm()
{
    qApp->removeEventFilter(this);
    TMainScreenServices& s = MainScreenServices();
    s.SetCastNameFontSize = nullptr;
    s.CastNameFontSize = nullptr;
    s.CalcStatusValue = nullptr;
    s.AutoTimeAdjust = nullptr;
    s.SetAutoTimeAdjust = nullptr;
}

void TAppMainForm::RegisterFloorServices()
{
    TMainScreenServices& s = MainScreenServices();
    s.SetCastNameFontSize = [this](int size) { SetCastNameFontSize(size); };
    // The first tile answers for the floor, because SetCastNameFontSize gives the same size to all
    // tiles. Without tiles there is no size to report and the caller gets nullopt.
    s.CastNameFontSize = [this]() -> std::optional<int> {
        if (FRoomForms.empty()) return std::nullopt;
        return FRoomForms.front()->GetCastNameFontSize();
    };
    s.CalcStatusValue = [this] { CalcStatusValue(); };
    s.AutoTimeAdjust = [this] { return FAutoTimeAdjust; };
    // Two copies have to change together: the form's, which is saved at closing, and the clock's,
    // which acts on it.
    s.SetAutoTimeAdjust = [this](bool on) {
        FAutoTimeAdjust = on;
        FClock->SetAutoTimeAdjust(on);
    };
}

// All coordinates are at design size, 792 by 590 with the status bar; FitToScreen scales and moves
// them later. Tiles are left to CreateTiles, since their number depends on the presets.
void TAppMainForm::BuildWindow()
{
    auto* client = new QWidget(this);
    client->setObjectName(u"ClientArea"_s);
    setCentralWidget(client);
    resize(DesignWidth, DesignHeight + StatusHeight);

    MainScreen = new TFloorScreen(client);
    MainScreen->setObjectName(u"MainScreen"_s);
    MainScreen->setGeometry(0, 0, DesignWidth, DesignHeight - BarHeight);
    // The timeline pulls its content through this callback and the table count is taken at each
    // call, so a changed floor needs no new timeline.
    PaintBox1 = new TReserveTimeline(
        [this](const QDateTime& origin) { return FloorReserveTimelineView(FModules, RoomCount(), origin); }, MainScreen);
    PaintBox1->hide();

    Panel1 = new QWidget(client);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setGeometry(0, DesignHeight - BarHeight, DesignWidth, BarHeight);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(u"SpeedButton%1"_s.arg(i + 1));
        b->setText(SpeedCaptions[size_t(i)]);
        b->setFocusPolicy(Qt::NoFocus);
        // Two rows of six. Button 8 has i = 7, so column 1 and row 1, which puts it at x = 66, y =
        // 32.
        b->setGeometry(2 + (i % 6) * 64, 2 + (i / 6) * 30, 62, 28);
        connect(b, &QToolButton::clicked, this, [this, i] { SpeedButtonClick(i + 1); });
        FSpeedButtons[size_t(i)] = b;
    }
    SpeedButton13 = new QToolButton(Panel1);
    SpeedButton13->setObjectName(u"SpeedButton13"_s);
    SpeedButton13->setText(u"稼動"_s);
    SpeedButton13->setFocusPolicy(Qt::NoFocus);
    SpeedButton13->setGeometry(390, 2, 50, 28);
    connect(SpeedButton13, &QToolButton::clicked, this, [this] {
        RunCommand(SpeedButton13, [this] { MainScreenServices().CastStatusBoard(this); });
    });
    NumberLabel = new QLabel(u"処理No."_s, Panel1);
    NumberLabel->setGeometry(390, 32, 50, 28);
    EditNumX1 = new TEditNumX(Panel1);
    EditNumX1->setObjectName(u"EditNumX1"_s);
    EditNumX1->SetFig(2);
    EditNumX1->SetZenkaku(true);
    EditNumX1->setGeometry(442, 32, 40, 28);
    EditNumX1->installEventFilter(this);
    ReloadButton = new QPushButton(u"画面更新"_s, Panel1);
    ReloadButton->setObjectName(u"ReloadButton"_s);
    ReloadButton->setFocusPolicy(Qt::NoFocus);
    ReloadButton->setGeometry(442, 2, 70, 28);
    connect(ReloadButton, &QPushButton::clicked, this, &TAppMainForm::ReloadButtonClick);
    BackButton = new QPushButton(u"戻る"_s, Panel1);
    BackButton->setObjectName(u"BackButton"_s);
    BackButton->setFocusPolicy(Qt::NoFocus);
    // Takes the same place as the reload button. It is created later and so lies above it, which
    // is why ApplyScreenMode only has to show or hide this one.
    BackButton->setGeometry(442, 2, 70, 28);
    BackButton->hide();
    connect(BackButton, &QPushButton::clicked, this, [this] { SetScreenMode(smKaraoke); });
    BulkCheckButton = new QPushButton(u"全精算"_s, Panel1);
    BulkCheckButton->setObjectName(u"BulkCheckButton"_s);
    BulkCheckButton->setFocusPolicy(Qt::NoFocus);
    BulkCheckButton->setGeometry(486, 32, 56, 28);
    connect(BulkCheckButton, &QPushButton::clicked, this, [this] {
        // Goes through RunCommand like the numbered commands, and checks the tables' calls again
        // only when the bulk screen was confirmed.
        RunCommand(BulkCheckButton, [this] {
            if (MainScreenServices().BulkCheckTime(this) == mrOk) FModules.Rooms().OutCallCheck();
        });
    });

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setGeometry(546, 0, DesignWidth - 546, BarHeight);
    QFont small = Panel2->font();
    small.setPixelSize(11);
    Panel2->setFont(small);
    UriageEdit = SummaryField(Panel2, u"UriageEdit"_s, u"売上"_s, 0, 4);
    KyakusuuEdit = SummaryField(Panel2, u"KyakusuuEdit"_s, u"客数"_s, 0, 34);
    KumisuuEdit = SummaryField(Panel2, u"KumisuuEdit"_s, u"組数"_s, 80, 4);
    CompanionEdit = SummaryField(Panel2, u"CompanionEdit"_s, u"出勤"_s, 80, 34);
    SubEdit = SummaryField(Panel2, u"SubEdit"_s, u"差"_s, 160, 4, 34);
    RateEdit = SummaryField(Panel2, u"RateEdit"_s, u"回転率"_s, 160, 34, 34);
    Panel2->hide();

    // Moves the status bar from the window into the client area, where FitToScreen positions it by
    // hand together with the bar and the floor.
    FStatusBar->setParent(client);
    FStatusBar->setGeometry(0, DesignHeight, DesignWidth, StatusHeight);

    // The buttons stay hidden and without a position here; LayoutFloor places them and
    // ApplyScreenMode shows them in lounge mode.
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(ToZenkaku(QString::number(i + 1)), MainScreen);
        b->setObjectName(u"LoungeButton%1"_s.arg(1000 + i));
        QFont f = b->font();
        f.setPointSize(16);
        b->setFont(f);
        b->hide();
        // The button ends up enabled as before, but Qt takes the keyboard focus off a widget that
        // is disabled, so a clicked lounge button does not hold on to it.
        connect(b, &QPushButton::clicked, b, [b] {
            b->setEnabled(false);
            b->setEnabled(true);
        });
        FLoungeButtons[size_t(i)] = b;
    }
}

// Keeps the rule that a tile's position in FRoomForms equals its Rptr(): tiles are removed from
// the end and added at the end only. RoomRefresh, SetReserveFlag and SetRoomAccessFlag index the
// vector by that pointer.
void TAppMainForm::CreateTiles()
{
    // The floor shows the tables up to the first one without a number. After the table presets
    // were read again (the table master, here or on another terminal) the tiles of the tables
    // that stay keep their widget and take the new number and name. A floor whose modules did
    // not come up has no tiles.
    const TRoomPresetDataModule* presets = FModules.Find<TRoomPresetDataModule>();
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    const TChargePresetDataModule* charges = FModules.Find<TChargePresetDataModule>();
    // Stays 0 when one of the three modules is missing, which empties the list below. With numbers
    // 1, 2, 0, 5 the count is 2 and the table numbered 5 gets no tile.
    int count = 0;
    while (presets && rooms && charges && count <= LastFloorPointer && presets->GetRoomNumber(count) != 0) ++count;
    while (int(FRoomForms.size()) > count) {
        FRoomForms.back()->hide();
        // Deferred deletion, because a preset reload can arrive while one of the tile's own
        // handlers is still on the stack. Until the event loop deletes it the tile exists, hence
        // the hide before.
        FRoomForms.back()->deleteLater();
        FRoomForms.pop_back();
    }
    // With a module missing the list has just been emptied, so neither this loop nor the one below
    // uses a null pointer.
    for (TRoomForm* tile : FRoomForms)
        tile->SetPreset(presets->GetRoomNumber(tile->Rptr()), presets->GetRoomName(tile->Rptr()));
    const bool backOffice = DataBaseModule().TerminalMode() == tmBack;
    // Starts after the tiles that stayed: with 20 kept and a count of 22 it creates pointers 20
    // and 21.
    for (int rptr = int(FRoomForms.size()); rptr < count; ++rptr) {
        auto* tile = new TRoomForm(rptr, presets->GetRoomNumber(rptr), presets->GetRoomName(rptr), FDisplay, *rooms,
                                   *charges, MainScreen);
        tile->AccessFlag = false;
        // Shown once the floor is read (ApplyScreenMode), not with the form.
        tile->hide();
        // A back-office terminal shows the tables but gets neither the click nor the popup menu.
        if (!backOffice) {
            connect(tile, &TRoomForm::Clicked, this, &TAppMainForm::RoomClick);
            tile->setContextMenuPolicy(Qt::CustomContextMenu);
            // The menu lives to the end of the if statement, which covers exec and the action
            // chosen in it. A null menu means the table has none to offer.
            connect(tile, &QWidget::customContextMenuRequested, this, [this, tile](const QPoint& at) {
                if (std::unique_ptr<QMenu> menu = RoomPopupMenu(tile->Rptr())) menu->exec(tile->mapToGlobal(at));
            });
        }
        connect(tile, &TRoomForm::StatusMessage, this, [this](const QString& text) { FStatusBar->SetText(0, text); });
        FRoomForms.push_back(tile);
    }
    // The event source has to learn the new range whenever the number of tiles changes.
    if (rooms) rooms->Events().SetLastRoomIndex(LastRoomIndex());
    // Before the first show the window has not been fitted yet, so layout and visibility are left
    // to showEvent.
    if (FShown) {
        LayoutFloor();
        ApplyScreenMode();
    }
}

// Called once, after the first CreateTiles. Without the room module there are no events to follow
// and the floor stays empty.
void TAppMainForm::ConnectModel()
{
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    if (!rooms) return;
    TFloorEvents& events = rooms->Events();
    connect(&events, &TFloorEvents::RoomChanged, this, &TAppMainForm::RoomRefresh);
    connect(&events, &TFloorEvents::RoomPresetReloaded, this, &TAppMainForm::CreateTiles);
    // A negative pointer means that the lists of all tables changed. The names are collected
    // first, since the redraw shows what GetCastNameList stored.
    connect(&events, &TFloorEvents::CastNameListChanged, this, [this](int rptr) {
        GetCastNameList(rptr);
        if (rptr >= 0) RoomRefresh(rptr);
        else RedrawTiles();
    });
    connect(&events, &TFloorEvents::ReserveFlagChanged, this, &TAppMainForm::SetReserveFlag);
    connect(&events, &TFloorEvents::BuzzerStatusChanged, this, [this](TBuzzerStatus status) { FBuzzerStatus = status; });
}

// Called at the end of the first show, when the tiles that incoming messages refer to exist and
// are laid out.
void TAppMainForm::ConnectMessaging()
{
    TSocketDataModule* sockets = FModules.Find<TSocketDataModule>();
    if (!sockets) return;
    const auto showState = [this, sockets] {
        FStatusBar->SetNetworkState(sockets->ClientConnected(), sockets->ConnectionCount());
    };
    connect(sockets, &TSocketDataModule::StatusChanged, this, showState);
    connect(sockets, &TSocketDataModule::RoomAccessReceived, this, &TAppMainForm::SetRoomAccessFlag);
    connect(sockets, &TSocketDataModule::RoomEditReceived, this, [this] { CalcStatusValue(); });
    connect(sockets, &TSocketDataModule::Reconnected, this, [this] { CalcStatusValue(); });
    // Queued: the notice is handled to its end before the form closes.
    connect(sockets, &TSocketDataModule::ShutDownReceived, this, &TAppMainForm::ShutDownByServer, Qt::QueuedConnection);
    // The connection may already stand before StatusChanged was connected, so its present state is
    // shown once by hand.
    showState();
}

void TAppMainForm::ShutDownByServer()
{
    // Set before close(), because closeEvent hands it to both the questions and the closing work.
    ShutDownRequest = true;
    close();
}

bool TAppMainForm::CounterTerminal() const
{
    const TSystemType role = DataBaseModule().SystemType();
    return role == stStandAlone || role == stServer;
}

// ---- Showing

void TAppMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window reappears; everything below is for the first one.
    if (FShown) return;
    TDataBaseModule& module = DataBaseModule();
    FitToScreen();

    const QString version = module.VersionCaption();
    const quint8 mode = module.TerminalMode();
    // The terminal mode is tested before the pantry role, so a pantry running in front or lounge
    // mode gets that mode's title.
    if (mode == tmFront) setWindowTitle(u"売上管理システム  "_s + version);
    else if (mode == tmLounge) setWindowTitle(u"ＣＬＵＢ管理システム  "_s + version);
    else if (mode == tmOrder || module.SystemType() == stPantry) setWindowTitle(u"オーダー入力端末  "_s + version);
    else if (mode == tmBack) setWindowTitle(u"バックヤード  "_s + version);
    else setWindowTitle(u"CLUB管理システム  "_s + version);

    if (TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>()) {
        rooms->UpdateCheckOutTime();
        rooms->ReloadRoomPreset();
        rooms->OutCallCheck();
    }
    // Shown from here on: the preset reload above left the layout to this one pass.
    FShown = true;
    // The tiles get their places here but no content yet: FFloorRead is still false until
    // FirstActivation has read the tables.
    LayoutFloor();
    ApplyTerminalMode();
    ZeroSecondEnabled = true;
    FStatusBar->SetText(3, StatusClockText(TClock::Now()));
    FClock->Start();
    const QDateTime now = TClock::Now();
    // The timeline opens at the full hour, so a start at 19:42 shows it from 19:00.
    PaintBox1->SetStart(QDateTime(now.date(), QTime(now.time().hour(), 0)));
    ApplyScreenMode();
    // Last, so that a message from another terminal cannot meet a half-prepared window.
    ConnectMessaging();
    // Without a window manager (a kiosk terminal) the window is not activated until someone
    // clicks it: the floor is read once the form has been shown, whatever activates it.
    QMetaObject::invokeMethod(this, &TAppMainForm::FirstActivation, Qt::QueuedConnection);
}

// Can run many times: on the first show and each time TFrameFit calls back. The scale is worked
// out from the present size, so a repeated fit corrects what is there instead of scaling from the
// design again.
void TAppMainForm::FitToScreen()
{
    // The frame a window manager puts around the floor lies on the screen too: the floor fills
    // what it leaves, and is fitted again once the manager has framed it (TFrameFit).
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = LocalPreset.OptionFlag[loAlwaysShowTaskbar] ? screen->availableGeometry() : screen->geometry();
    // The frame's margins come off the screen area. On a 1920 by 1080 screen with 1 pixel at the
    // left, right and bottom and 30 on top, the client size becomes 1918 by 1049.
    const QSize target = area.size().shrunkBy(FFrame->Count());
    ScaleForm(*this, FillScale(target, size()));
    resize(target);
    // Resized by hand, because the window's own layout would only follow later and the rectangles
    // below are meant for the new size.
    centralWidget()->resize(target);
    // Both heights are read after ScaleForm. The status bar goes to the bottom, the command bar
    // above it, and the floor receives what is left.
    const int bar = Panel1->height();
    const int status = FStatusBar->height();
    FStatusBar->setGeometry(0, target.height() - status, target.width(), status);
    Panel1->setGeometry(0, target.height() - status - bar, target.width(), bar);
    MainScreen->setGeometry(0, 0, target.width(), target.height() - status - bar);
    PaintBox1->setGeometry(MainScreen->rect());
    PinWindow(*this, area.topLeft());
    // Tile rectangles derive from the floor's new size. During the first show FShown is still
    // false and showEvent does the layout itself.
    if (FShown) LayoutFloor();
    if (FFrontSale) FFrontSale->Embed();
}

// Recomputes tile and lounge rectangles from the floor's current size, so it has to follow a
// change of that size, of the grid or of the tiles.
void TAppMainForm::LayoutFloor()
{
    const TFloorGrid grid = RoomLayoutGrid(LocalPreset.RoomLayout);
    for (TRoomForm* tile : FRoomForms) {
        tile->setGeometry(TileRect(MainScreen->size(), grid, TileCell(tile)));
        // Before the tables have been read there is nothing to draw, and tiles outside the grid
        // are never shown.
        if (FFloorRead && OnFloor(tile)) tile->RoomDataDisplay();
    }
    for (int i = 0; i < 10; ++i) {
        FLoungeButtons[size_t(i)]->setGeometry(LoungeButtonRect(MainScreen->size(), i));
        LoungeButtonDisplay(FirstLoungePointer + i);
    }
}

// Works in two steps: first each command is enabled if its screen is registered, then the
// terminal's mode takes away or renames what it does not offer.
void TAppMainForm::ApplyTerminalMode()
{
    TDataBaseModule& module = DataBaseModule();
    const quint8 mode = module.TerminalMode();
    const TMainScreenServices& services = MainScreenServices();
    // A command whose screen no subsystem has registered yet cannot be chosen.
    const std::array<bool, 12> registered{bool(services.ClockIn),      bool(services.CheckInSelect),
                                          bool(services.ActionPanel),  bool(services.ActionPanel),
                                          bool(services.ActionPanel),  bool(services.ActionPanel),
                                          bool(services.ActionPanel),  bool(services.ActionPanel),
                                          bool(services.ReserveEntry), bool(services.ActionPanel),
                                          bool(services.MemberMenu),   true};
    // SpeedButtonClick relies on this: it calls the service entries without testing them, since a
    // disabled button is turned away there.
    for (int i = 0; i < 12; ++i) FSpeedButtons[size_t(i)]->setEnabled(registered[size_t(i)]);
    SpeedButton13->setEnabled(bool(services.CastStatusBoard));
    BulkCheckButton->setEnabled(bool(services.BulkCheckTime));

    if (mode == tmFront) {
        // Of the first ten commands a front-sale terminal keeps number 8 alone, index 7. Numbers
        // 11 and 12 are outside the loop and keep the state set above.
        for (int i = 0; i < 10; ++i)
            if (i != 7) FSpeedButtons[size_t(i)]->setEnabled(false);
        NumberLabel->hide();
        EditNumX1->hide();
        EmbedFrontSale();
    } else if (mode == tmLounge) {
        FSpeedButtons[1]->setText(u"2：来店"_s);
        FSpeedButtons[2]->hide();
        FSpeedButtons[3]->hide();
    } else if (mode == tmOrder || module.SystemType() == stPantry) {
        // Leaves numbers 6 and 10 visible. The loop ends before index 11, so number 12 also stays
        // within reach.
        for (int i = 0; i < 11; ++i) FSpeedButtons[size_t(i)]->setVisible(i == 5 || i == 9);
        SpeedButton13->hide();
    } else if (mode == tmBack) {
        for (int i = 0; i < 10; ++i) FSpeedButtons[size_t(i)]->setEnabled(false);
    } else {
        FSpeedButtons[1]->setText(u"2：来店"_s);
    }
    // Applies to the system type whatever the mode, so it stands after the branches.
    if (module.SystemType() == stClient || module.SystemType() == stPantry) BulkCheckButton->hide();
}

// Does nothing if the screen already exists or if the member or sales module is missing. The point
// card module is optional and may be passed as null.
void TAppMainForm::EmbedFrontSale()
{
    if (FFrontSale || !FModules.Find<TMemberDataModule>() || !FModules.Find<TUriageDataModule>()) return;
    FFrontSale = new TFrontSaleForm(FModules, FModules.Find<TPointCardModule>(), TFrontSaleForm::Embedded, MainScreen);
    // Queued, as the posted message was: "入力" has returned before the sale loop opens.
    connect(FFrontSale, &TFrontSaleForm::DoFrontSale, this, [this] { FFrontSale->RunSaleLoop(this); },
            Qt::QueuedConnection);
    FFrontSale->Embed();
}

void TAppMainForm::SetScreenMode(TScreenMode mode)
{
    FScreenMode = mode;
    ApplyScreenMode();
}

// Translates a table's pointer into its cell on the floor, as the presets arrange it. Without
// presets the pointer itself serves as the cell.
int TAppMainForm::TileCell(const TRoomForm* tile) const
{
    const TRoomPresetDataModule* presets = FModules.Find<TRoomPresetDataModule>();
    return presets ? presets->GetRoomDisplayPointer(tile->Rptr()) : tile->Rptr();
}

// A table whose cell lies outside the chosen layout keeps its tile, but the tile is neither drawn
// nor shown.
bool TAppMainForm::OnFloor(const TRoomForm* tile) const
{
    return RoomLayoutGrid(LocalPreset.RoomLayout).Contains(TileCell(tile));
}

// Sets visibility from FScreenMode alone, so it can be repeated at will. In front mode tiles,
// lounge buttons and timeline are all hidden, which leaves the floor to the embedded sale.
void TAppMainForm::ApplyScreenMode()
{
    for (TRoomForm* tile : FRoomForms) tile->setVisible(FFloorRead && FScreenMode == smKaraoke && OnFloor(tile));
    for (QPushButton* b : FLoungeButtons) b->setVisible(FScreenMode == smLounge);
    PaintBox1->setVisible(FScreenMode == smReserve);
    BackButton->setVisible(FScreenMode == smReserve);
    MainScreen->update();
}

bool TAppMainForm::event(QEvent* e)
{
    const bool result = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) FirstActivation();
    return result;
}

// Reached both from the window's activation and from the call queued by showEvent; whichever comes
// first does the work.
void TAppMainForm::FirstActivation()
{
    // A form already closing does not start its day (a refused close is activated again).
    if (!FFirstTime || FClosing) return;
    // Cleared before the work starts, because a message box shown below can deactivate and
    // reactivate the window and would otherwise start the day a second time.
    FFirstTime = false;
    TDataBaseModule& module = DataBaseModule();
    static const std::array<QString, 4> RoleWords{QString(), u"クライアント "_s, u"サーバー "_s, u"パントリー "_s};
    static const std::array<QString, 5> ModeWords{QString(), u"オーダー端末モード "_s, u"バックヤードモード "_s,
                                                  u"売上管理モード "_s, u"テーブルモード "_s};
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    // The start's record and, at the first start of a business day, the day's opening work are
    // one unit of work: a start that fails writes none of it, and the next start opens the day.
    try {
        TTransactionScope unit(module.Database());
        if (TReigaiDataModule* reigai = FModules.Find<TReigaiDataModule>())
            reigai->SaveReigaiInfo(QDateTime(), 1,
                                   RoleWords[size_t(module.SystemType())] + ModeWords[size_t(module.TerminalMode() % 5)]
                                       + module.VersionCaption());
        if (rooms) TBusinessDay(this, FModules).StartOfDay(LastRoomIndex());
        unit.Commit();
    } catch (const EDatabaseError& e) {
        // A failed start is reported but does not stop the program: the log entry and the reading
        // of the floor still follow.
        Prompt().Error(e.FailureText(u"システム起動処理"_s));
    } catch (const std::exception& e) {
        Prompt().Error(u"システム起動処理に失敗しました\r"_s + QString::fromUtf8(e.what()));
    }
    OperationLog().WriteLogFile(u"システム起動 "_s + module.VersionCaption());

    if (!rooms) return;
    // The tables are loaded first because GetCastNameList decides by their condition whose names
    // to collect. Here and below -1 stands for all tables.
    rooms->LoadRoomInfo(-1);
    GetCastNameList(-1);
    rooms->OutCallCheck();
    if (TReserveDataModule* reserve = FModules.Find<TReserveDataModule>()) {
        reserve->ReloadReservations();
    }
    // Raised before the redraw and ApplyScreenMode, as the latter keeps the tiles hidden while it
    // is false.
    FFloorRead = true;
    RedrawTiles();
    ApplyScreenMode();
    CalcStatusValue();
}

// ---- Public operations

void TAppMainForm::RoomRefresh(int rptr)
{
    // Lounge pointers have their own range and buttons, so they are sorted out before the tile
    // index is checked. A pointer in neither range refreshes no table.
    if (IsLoungePointer(rptr)) LoungeButtonDisplay(rptr);
    else if (rptr >= 0 && rptr <= LastRoomIndex()) {
        TRoomForm* tile = FRoomForms[size_t(rptr)];
        if (OnFloor(tile)) tile->RoomDataDisplay();
    }
    if (FScreenMode == smReserve) PaintBox1->update();
}

void TAppMainForm::RedrawTiles()
{
    for (TRoomForm* tile : FRoomForms)
        if (OnFloor(tile)) tile->RoomDataDisplay();
}

// The pointer must lie in the lounge range, as its distance from FirstLoungePointer is the button
// index. Without the room module the button shows as vacant.
void TAppMainForm::LoungeButtonDisplay(int rptr)
{
    QPushButton* b = FLoungeButtons[size_t(rptr - FirstLoungePointer)];
    const TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    const bool occupied = rooms && rooms->GetRoomCondition(rptr) != rcVacant;
    b->setIcon(occupied ? style()->standardIcon(QStyle::SP_DialogYesButton) : QIcon());
    b->setStyleSheet(occupied ? u"color: blue;"_s : QString());
}

// Rebuilds the names and colours that the tiles show, for one table or, with a negative pointer,
// for all. It only fills FDisplay; the caller has to redraw.
void TAppMainForm::GetCastNameList(int rptr)
{
    QElapsedTimer timer;
    timer.start();
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    const TMenuItemDataModule* menu = FModules.Find<TMenuItemDataModule>();
    // The tables' nominated casts first, then every name they show in one read.
    struct TNominated {
        int Rptr;
        int CastCode;
        QRgb Color;
    };
    std::vector<TNominated> nominated;
    // A set, so that a cast nominated at two tables is looked up once. Cast 12 at tables 0 and 3
    // gives two entries in nominated but a single code here.
    std::set<int> codes;
    const auto collect = [&](int r) {
        // Clearing comes first, so a table whose casts have all left ends with an empty list, not
        // with the old names.
        FDisplay.CastNameLists[size_t(r)].clear();
        if (!rooms || !menu) return;
        TNominateCastList casts;
        rooms->GetLateInEarlyOutList(r).GetNominateCastList(casts, *menu);
        for (int i = 0; i < casts.Count(); ++i) {
            const TNominateCastListItem& cast = *casts.Get(i);
            nominated.push_back({r, cast.CastCode, QRgb(cast.Color)});
            codes.insert(cast.CastCode);
        }
    };
    if (rptr < 0) {
        for (int r = 0; r <= LastFloorPointer + 1; ++r) {
            // Also clears tables that are skipped below, since a table that has become vacant must
            // lose its names.
            FDisplay.CastNameLists[size_t(r)].clear();
            const TRoomCondition condition = rooms ? rooms->GetRoomCondition(r) : rcVacant;
            if (condition == rcStaying || condition == rcAfterCheck || condition == rcStandBy) collect(r);
        }
    } else if (rptr <= LastFloorPointer + 1) {
        // A single table is collected whatever its condition, unlike in the pass over all tables.
        // A pointer beyond the range changes nothing.
        collect(rptr);
    }
    // Codes are gathered only when the menu module is present, so it cannot be null here, and
    // without codes the database is not asked.
    if (!codes.empty()) {
        const std::map<int, QString> names = menu->GetCompanionNames(codes);
        // Runs in the order of collection, which keeps each table's names in the order of its
        // nomination list.
        for (const TNominated& cast : nominated)
            FDisplay.CastNameLists[size_t(cast.Rptr)].push_back(
                {TMenuItemDataModule::NameOf(names, cast.CastCode), QColor::fromRgb(cast.Color)});
    }
    OperationLog().WriteLogFile(u"GetCastNameList(%1):%2ms"_s.arg(rptr).arg(timer.elapsed()));
}

void TAppMainForm::SetReserveFlag(int rptr, const QDateTime& startTime)
{
    if (rptr < 0 || rptr > LastRoomIndex()) return;
    FRoomForms[size_t(rptr)]->SetReserveStart(startTime);
}

void TAppMainForm::SetRoomAccessFlag(int rptr, bool flag)
{
    // The pointer comes from another terminal's message and may not match the tables here, so it
    // is checked before it indexes the vector.
    if (rptr < 0 || rptr > LastRoomIndex()) return;
    FRoomForms[size_t(rptr)]->AccessFlag = flag;
}

void TAppMainForm::SetCastNameFontSize(int size)
{
    for (TRoomForm* tile : FRoomForms) tile->SetCastNameFontSize(size);
}

// Has the sales module calculate all tables, then copies the amounts into FDisplay for the tiles.
// The caller redraws.
void TAppMainForm::CalcChargeAllTable()
{
    TUriageDataModule* bill = FModules.Find<TUriageDataModule>();
    if (!bill) return;
    {
        const TWaitCursor busy;
        bill->CalcChargeAllTable(LastRoomIndex());
        for (int rptr = 0; rptr <= LastRoomIndex(); ++rptr)
            FDisplay.BilledAmounts[size_t(rptr)] = bill->BilledAmount(rptr);
    }
    // Reached only if the calculation went through. After an exception the old time stands, and
    // NextDisplayItem still judges the amounts by it.
    FCalcChargeTime = TClock::Now();
}

void TAppMainForm::CalcStatusValue()
{
    // With the option off the panel is hidden before any figure is calculated, so the many callers
    // need not test the option themselves.
    if (!LocalPreset.OptionFlag[loDisplaySalesStatus]) {
        Panel2->hide();
        return;
    }
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    TRoomPresetDataModule* presets = FModules.Find<TRoomPresetDataModule>();
    if (!rooms || !presets) return;
    Panel2->show();
    const TSalesStatusValues v = TSalesStatus(DataBaseModule().Database(), *rooms, *presets).Calc(LastRoomIndex());
    UriageEdit->setText(v.Uriage.ToString());
    KyakusuuEdit->setText(QString::number(v.Kyakusuu));
    KumisuuEdit->setText(QString::number(v.Kumisuu));
    CompanionEdit->setText(QString::number(v.Companion));
    SubEdit->setText(QString::number(v.Sub));
    RateEdit->setText(v.RateText());
}

// ---- The clock's minute work

void TAppMainForm::ProcessMinuteTick(const QDateTime& now, const QDate& preDate)
{
    // Called by the clock on each new minute, with the present time and the date it held before.
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    if (!rooms) return;
    // Each part of the work fails on its own, into one message that stays until that part
    // goes through again (the database server away and back, say). The business day changes
    // whatever the floor's work did: a failure there must not skip the day's backup,
    // carry-over and purges.
    FFailures->Run(u"ProcessMinuteTick"_s, [&] {
        rooms->UpdateCheckOutTime();
        rooms->OutCallCheck();
        // The amounts are recalculated only while the tiles show them, and before RedrawTiles so
        // that the same tick displays the new values.
        if (ZeroSecondEnabled && !TMinuteWorkPause::Paused() && FDisplay.RoomDisplayItem == rdBilledAmount
            && !LocalPreset.OptionFlag[loNoIntervalCalc])
            CalcChargeAllTable();
        RedrawTiles();
    });
    // Compares business dates: if now falls on the business day of 5 May and preDate is 4 May the
    // change runs, while an equal or earlier date does nothing.
    if (GetBusinessDate(now) > preDate)
        FFailures->Run(u"DayChange"_s, [&] { TBusinessDay(this, FModules).DayChange(LastRoomIndex()); });
}

// ---- Commands

void TAppMainForm::RunCommand(QAbstractButton* button, const std::function<void()>& command)
{
    // A front-sale terminal's command starts from a reader without a card and leaves the
    // front-sale screen ready for the next sale.
    if (FFrontSale) {
        // Moves the focus off the sale's current field before the command opens its own window.
        FFrontSale->FocusPersons();
        if (TPointCardModule* cards = FModules.Find<TPointCardModule>()) cards->PointCardReset();
    }
    {
        // The inner block ends before the focus is handed back, so the button is already enabled
        // by then. An exception enables it too but skips the lines after the block.
        const TDisabledWhileRunning running(button);
        command();
    }
    // On the other terminals the number field gets the focus back, ready for the next typed
    // command.
    if (FFrontSale) FFrontSale->ResetEntry();
    else if (DataBaseModule().TerminalMode() != tmFront && EditNumX1->isVisible()) EditNumX1->setFocus();
}

// Holds the numbered commands while the action panel is open and brings them back afterwards.
// Switching on is a request: the terminal mode and the registered screens still decide.
void TAppMainForm::SetFunctionButtonsEnabled(bool enabled)
{
    const quint8 mode = DataBaseModule().TerminalMode();
    const TMainScreenServices& s = MainScreenServices();
    // Starts at 2, so the first command is left as it is. In lounge mode, for example, 3 and 4
    // stay off while 5 comes back if the action panel is registered.
    for (int tag = 2; tag <= 12; ++tag) {
        bool on = enabled;
        if (mode == tmFront) on = on && tag == 8;
        else if (mode == tmLounge) on = on && tag != 3 && tag != 4;
        // Only the commands whose screens exist come back.
        if (tag == 2) on = on && bool(s.CheckInSelect);
        else if (tag == 9) on = on && bool(s.ReserveEntry);
        else if (tag == 11) on = on && bool(s.MemberMenu);
        else if (tag != 12) on = on && bool(s.ActionPanel);
        FSpeedButtons[size_t(tag - 1)]->setEnabled(on);
    }
    NumberLabel->setEnabled(enabled);
    EditNumX1->setEnabled(enabled);
}

void TAppMainForm::SpeedButtonClick(int tag)
{
    if (tag < 1 || tag > 12) return;
    QToolButton* button = FSpeedButtons[size_t(tag - 1)];
    // Turns away both a command that is still running, whose button RunCommand has disabled, and
    // one whose screen is not registered. The cases below therefore call their service without
    // testing it.
    if (!button->isEnabled()) return;
    const TMainScreenServices& s = MainScreenServices();
    const quint8 mode = DataBaseModule().TerminalMode();
    // The command captures locals by reference, which holds because RunCommand calls it before
    // returning.
    RunCommand(button, [&] {
        switch (tag) {
        case 1:
            s.ClockIn(this);
            CalcStatusValue();
            break;
        case 2: {
            // Filled in by the selection screen; it is read only after the mrOk test.
            int rptr = -1;
            if (s.CheckInSelect(this, rptr) != mrOk) break;
            CalcStatusValue();
            // Normal and lounge terminals go straight on to the order. The table is refreshed
            // afterwards, so it shows the result of both steps.
            if (mode == tmNormal || mode == tmLounge) OpenOrderEntry(rptr);
            RoomRefresh(rptr);
            break;
        }
        case 9: s.ReserveEntry(this); break;
        case 11: s.MemberMenu(this); break;
        case 12: {
            TOperationMenuForm menu(this, FModules.Rooms(), LastRoomIndex());
            // The menu reports cleared data. The flags are set before close(), since closeEvent
            // passes both on to the closing work.
            if (menu.Execute() == mrDataClear) {
                FDataClearFlag = true;
                ShutDownRequest = true;
                close();
            }
            break;
        }
        default: {
            // 3 to 8 and 10: the keypad action panel with the function buttons held.
            SetFunctionButtonsEnabled(false);
            // Gives the buttons back in its destructor, so that an error inside the action panel
            // does not leave the bar dead.
            struct TRestore {
                TAppMainForm* Form;
                ~TRestore() { Form->SetFunctionButtonsEnabled(true); }
            } restore{this};
            s.ActionPanel(this, EntryStatusOfKey(tag));
            // Number 10 is the one action that leaves the sales summary as it was.
            if (tag != 10) CalcStatusValue();
            break;
        }
        }
    });
}

// Does nothing when no order screen is registered, so callers need no test of their own.
void TAppMainForm::OpenOrderEntry(int rptr)
{
    if (const auto& entry = MainScreenServices().OrderEntry) entry(this, rptr);
}

void TAppMainForm::RoomClick(TRoomForm* tile)
{
    const int rptr = tile->Rptr();
    FSelectRoomPointer = rptr;
    // On a pantry terminal a click goes directly to the order and only for a table in use; a click
    // on any other table ends here without touching the summary.
    if (LocalPreset.SystemType == stPantry) {
        if (FModules.Rooms().GetRoomCondition(rptr) != rcStaying) return;
        OpenOrderEntry(rptr);
    } else if (const auto& select = MainScreenServices().SelectAction) {
        select(this, rptr, tile);
    }
    CalcStatusValue();
}

// Alternates between bill and order: as long as the bill screen answers mrAddOrder the order entry
// opens and the bill comes up again. Any other result ends the loop. The CheckOut service must be
// registered, which the popup menu makes sure of by disabling its entry otherwise.
void TAppMainForm::CheckOutAction(int rptr)
{
    const TMainScreenServices& s = MainScreenServices();
    while (s.CheckOut(this, rptr) == mrAddOrder) OpenOrderEntry(rptr);
    RoomRefresh(rptr);
    CalcStatusValue();
}

// Builds the menu from the table's condition at this moment and hands it to the caller, who owns
// it. An invalid pointer or a back-office terminal yields null. The actions capture the pointer
// and fetch services and table data when chosen, not when the menu is built.
std::unique_ptr<QMenu> TAppMainForm::RoomPopupMenu(int rptr)
{
    if (rptr < 0 || rptr > LastRoomIndex() || DataBaseModule().TerminalMode() == tmBack) return nullptr;
    FSelectRoomPointer = rptr;
    TRoomInfoDataModule& rooms = FModules.Rooms();
    const TMainScreenServices& s = MainScreenServices();
    const quint8 mode = DataBaseModule().TerminalMode();
    const TRoomCondition c = rooms.GetRoomCondition(rptr);
    const bool lounge = mode == tmLounge;
    const bool edit = mode != tmOrder && LocalPreset.SystemType != stPantry;
    const bool staying = c == rcStaying;

    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(u"RoomPopupMenu"_s);
    // An entry whose screen no subsystem has registered yet is shown disabled.
    const auto add = [this](QMenu* into, const QString& caption, bool visible, bool available,
                            std::function<void()> action) {
        QAction* a = into->addAction(caption);
        a->setVisible(visible);
        a->setEnabled(available);
        // An entry without an action merely closes the menu, as the first one does.
        if (action) connect(a, &QAction::triggered, this, std::move(action));
    };
    add(menu.get(), u"もどる"_s, true, true, {});
    add(menu.get(), u"来店"_s, c == rcVacant && edit, bool(s.CheckIn), [this, rptr, mode] {
        // The order entry follows only a confirmed check-in, but table and summary are refreshed
        // even after a cancelled one.
        if (MainScreenServices().CheckIn(this, rptr) == mrOk && (mode == tmNormal || mode == tmLounge)
            && LocalPreset.SystemType != stPantry)
            OpenOrderEntry(rptr);
        RoomRefresh(rptr);
        CalcStatusValue();
    });
    add(menu.get(), u"待機開始"_s, (c == rcVacant || c == rcCleaning) && !lounge, true,
        [this, rptr] { FModules.Rooms().SetRoomMaintenance(rptr); });
    add(menu.get(), u"待機終了"_s, c == rcMaintenance && !lounge, true,
        [this, rptr] { FModules.Rooms().SetRoomVacant(rptr); });
    add(menu.get(), u"延長"_s, staying && !lounge && edit, bool(s.Extend),
        [this, rptr] { MainScreenServices().Extend(this, rptr); });
    // Offered only while the table has a call outstanding. OutCallCheck runs after the
    // confirmation so that the floor's call state is worked out anew.
    add(menu.get(), u"警告確認"_s, staying && rooms.GetRoomOutCallStatus(rptr) > 0 && !lounge, true, [this, rptr] {
        FModules.Rooms().SetCheckOutCallConfirm(rptr, false);
        FModules.Rooms().OutCallCheck();
    });
    add(menu.get(), u"精算"_s, staying && edit, bool(s.CheckOut), [this, rptr] { CheckOutAction(rptr); });
    add(menu.get(), u"オーダー入力"_s, staying, bool(s.OrderEntry), [this, rptr] {
        OpenOrderEntry(rptr);
        RoomRefresh(rptr);
    });
    QMenu* change = menu->addMenu(u"変更"_s);
    // Hides the whole submenu through its menu action; its entries then need to test only their
    // own conditions.
    change->menuAction()->setVisible(staying && edit);
    add(change, u"来店時刻変更"_s, !lounge, bool(s.ChangeInTime),
        [this, rptr] { MainScreenServices().ChangeInTime(this, rptr, FModules.Rooms().GetRoomCheckInTime(rptr)); });
    add(change, u"会員番号変更"_s, true, bool(s.ChangeMember), [this, rptr] {
        TRoomInfo info;
        FModules.Rooms().GetRoomInfo(rptr, info);
        MainScreenServices().ChangeMember(this, rptr, int(info.MemberNumber));
    });
    add(change, u"料金ランク変更"_s, !lounge, bool(s.ChangeChargeRank),
        [this, rptr] { MainScreenServices().ChangeChargeRank(this, rptr); });
    add(menu.get(), u"来店取消"_s, staying && edit, bool(s.CancelCheckIn), [this, rptr] {
        MainScreenServices().CancelCheckIn(this, rptr);
        CalcStatusValue();
    });
    // A table that has paid goes into maintenance, not straight to vacant; the entry that ends the
    // wait frees it afterwards.
    add(menu.get(), u"退席"_s, c == rcAfterCheck && edit, true, [this, rptr] { FModules.Rooms().SetRoomMaintenance(rptr); });
    return menu;
}

// Reads everything again by hand, in order of dependence: tables first, then the times,
// reservations and names derived from them, and the drawing last.
void TAppMainForm::ReloadButtonClick()
{
    TRoomInfoDataModule* rooms = FModules.Find<TRoomInfoDataModule>();
    if (!rooms) return;
    rooms->LoadRoomInfo(-1);
    rooms->UpdateCheckOutTime();
    if (TReserveDataModule* reserve = FModules.Find<TReserveDataModule>()) {
        reserve->ReloadReservations();
    }
    rooms->SetCompanionCount(-1);
    GetCastNameList(-1);
    rooms->OutCallCheck();
    RedrawTiles();
    CalcStatusValue();
}

// Steps to the next kind of information on the tiles and wraps from the last to the first.
void TAppMainForm::NextDisplayItem()
{
    const auto next = TRoomDisplayItem((FDisplay.RoomDisplayItem + 1) % RoomDisplayItemCount);
    // Amounts younger than a minute are reused: 59 seconds after the last calculation the switch
    // is immediate, after 60 it calculates first. An invalid time means they were never
    // calculated.
    if (next == rdBilledAmount
        && (!FCalcChargeTime.isValid() || FCalcChargeTime.msecsTo(TClock::Now()) >= 60 * 1000))
        CalcChargeAllTable();
    FDisplay.RoomDisplayItem = next;
    FStatusBar->SetText(1, RoomDisplayItemCaption(next));
    RedrawTiles();
}

void TAppMainForm::EditNumEnter()
{
    // The command started below may run its own event loop, in which another Enter could arrive;
    // it is dropped until the first has finished. TRelease lowers the flag even when an error
    // passes through.
    if (FEditNumExclusiveFlag) return;
    FEditNumExclusiveFlag = true;
    struct TRelease {
        bool& Flag;
        ~TRelease() { Flag = false; }
    } release{FEditNumExclusiveFlag};
    const qint64 n = EditNumX1->num();
    // The number is taken and the field emptied before the command starts, so it is ready for the
    // next entry.
    EditNumX1->Setnum(0);
    if (n == 0) {
        // Zero switches between tables and timeline; from any other mode it leads to the tables.
        SetScreenMode(FScreenMode == smKaraoke ? smReserve : smKaraoke);
    } else if (n <= 12) {
        QToolButton* button = FSpeedButtons[size_t(n - 1)];
        // Typing 7 clicks index 6. Qt ignores click() on a disabled button, so only hidden ones
        // need a test here.
        if (!button->isHidden()) button->click();
    } else if (n == 13) {
        // A restore in the system settings replaced the database: the program ends as after the
        // operations menu's restore.
        const auto& settings = MainScreenServices().SettingMenu;
        if (settings && settings(this) == mrDataClear) {
            FDataClearFlag = true;
            ShutDownRequest = true;
            close();
        }
    }
}

// Returns true when the key has been used up, in which case the focused control never receives it.
bool TAppMainForm::HotKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    const int k = key->key();
    if (mods & Qt::AltModifier) {
        if (k == Qt::Key_D) DrawerOpen(dsExchange);
        // All Alt combinations are swallowed on the floor, although D is the only one with an
        // effect.
        return true;
    }
    if ((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier)) {
        if (k == Qt::Key_C) {
            DataClear();
            return true;
        }
        if (k == Qt::Key_Q) {
            TBusinessClose(this, FModules, LastRoomIndex()).DeleteQueuedReceipts();
            return true;
        }
        return false;
    }
    switch (k) {
    case Qt::Key_Pause: DrawerOpen(dsExchange); return true;
    case Qt::Key_Backspace:
        QApplication::beep();
        if (TSocketDataModule* sockets = FModules.Find<TSocketDataModule>()) sockets->SendFileEdit(scBeep);
        return true;
    case Qt::Key_Space: NextDisplayItem(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Outside the timeline the arrows stay with the focused field. Within it each press moves
        // the start by one hour, from 19:00 to 20:00 for the right arrow.
        if (FScreenMode != smReserve) return false;
        PaintBox1->SetStart(PaintBox1->Start().addSecs(k == Qt::Key_Left ? -3600 : 3600));
        return true;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
        // Qt numbers the function keys consecutively, so F5 gives index 4. The key counts as used
        // even if its button is disabled.
        FSpeedButtons[size_t(k - Qt::Key_F1)]->click();
        return true;
    }
    return false;
}

bool TAppMainForm::eventFilter(QObject* watched, QEvent* e)
{
    // The application filter also sees events of objects that are not widgets, such as the native
    // window that receives the key first. Excluding them makes the cast below valid and keeps a
    // key from acting twice.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return QMainWindow::eventFilter(watched, e);
    auto* widget = static_cast<QWidget*>(watched);
    // The form sees its keys before its controls; other windows keep theirs.
    if (widget->window() != this || (widget != QApplication::focusWidget() && widget != this))
        return QMainWindow::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    // The embedded front-sale screen keeps its fields' keys; the function keys stay the floor's.
    if (FFrontSale && FFrontSale->isAncestorOf(widget) && !(key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12))
        return QMainWindow::eventFilter(watched, e);
    // Checked before HotKey, as Enter in the number field is what starts a typed command.
    if (widget == EditNumX1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        EditNumEnter();
        return true;
    }
    return HotKey(key) || QMainWindow::eventFilter(watched, e);
}

void TAppMainForm::DataClear()
{
    // A false result leaves the program running with nothing changed in the form's flags.
    if (!TBusinessClose(this, FModules, LastRoomIndex()).DataClear(FDataClearPassWord)) return;
    FDataClearFlag = true;
    ShutDownRequest = true;
    close();
}

// ---- Closing

void TAppMainForm::CloseQuietly()
{
    // Stays set. If the closing questions are open, the close() below is ignored, but closeEvent
    // finds the flag when they return.
    FQuietClose = true;
    close();
}

void TAppMainForm::closeEvent(QCloseEvent* e)
{
    // A second close request while the questions are open waits for their answer; a quiet
    // close (a signal) asked meanwhile is taken up once they have closed.
    if (FClosing) {
        e->ignore();
        return;
    }
    FClosing = true;
    // Lowers FClosing again on each way out that refuses the close, errors included. Once the
    // close is accepted Keep holds it up, so later close requests and a late FirstActivation are
    // turned away.
    struct TReset {
        bool& Flag;
        bool Keep = false;
        ~TReset()
        {
            if (!Keep) Flag = false;
        }
    } reset{FClosing};

    TBusinessClose closing(this, FModules, LastRoomIndex());
    std::optional<TCloseDecision> decision = TCloseDecision{};
    // Without the room module there is nothing to ask and the default decision stands. An empty
    // optional from Ask means that the operator cancelled.
    if (!FQuietClose && FModules.Find<TRoomInfoDataModule>()) decision = closing.Ask(ShutDownRequest);
    // Also when the signal came while the questions were open: they ended as cancelled.
    if (FQuietClose) decision = TCloseDecision{.Kind = TCloseKind::Pause, .Quiet = true};
    if (!decision) {
        e->ignore();
        return;
    }
    // Stopped before the closing work, so that no minute tick or day change can run in the middle
    // of it.
    FClock->Stop();
    WriteLocalSettings();
    if (FModules.Find<TRoomInfoDataModule>()) closing.Close(*decision, ShutDownRequest, FDataClearFlag);
    reset.Keep = true;
    e->accept();
}

void TAppMainForm::WriteLocalSettings()
{
    TLocalSettings ini;
    ini.setValue(u"ScreenMode"_s, int(FScreenMode));
    // Written as 1 or 0, which the constructor's toBool reads back as true or false.
    ini.setValue(u"AutoTimeAdjust"_s, FAutoTimeAdjust ? 1 : 0);
    ini.setValue(u"DMType"_s, FDMType);
    ini.setValue(u"DataClearPassword"_s, FDataClearPassWord);
}
