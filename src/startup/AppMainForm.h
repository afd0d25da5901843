#pragma once
// The main floor screen: a tile per table (up to 128, laid out by "RoomLayout"), ten lounge
// buttons, the reservation timeline, the summary panel of the business day, the function bar
// with its keypad field and the status bar with the clock. Its clock runs the minute work;
// its commands open the screens of the floor; closing it is the close query of the business.
//
// The rest of the system refreshes it through RoomRefresh, GetCastNameList, SetReserveFlag,
// SetRoomAccessFlag, CalcChargeAllTable and CalcStatusValue.

#include "app/MainScreenServices.h"
#include "floor/FloorDisplay.h"
#include "model/FloorEvents.h"

#include <QDateTime>
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataModules;
class TEditNumX;
class TFailureNotices;
class TFrameFit;
class TFrontSaleForm;
class TMainClock;
class TMainStatusBar;
class TReserveTimeline;
class TRoomForm;

enum TScreenMode { smKaraoke, smLounge, smReserve, smFront };

class TAppMainForm : public QMainWindow {
    Q_OBJECT
public:
    // modules: the set the floor works on; at this point it holds the modules created before
    // the floor screen, the others come before it is shown.
    explicit TAppMainForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TAppMainForm() override;

    // ---- What the rest of the system calls

    // Redraws a floor tile (0..LastRoomIndex) or a lounge button (1000..1009); in the
    // reservation view the timeline too. Other pointers draw nothing.
    void RoomRefresh(int rptr);
    // The nominated casts a tile shows: of one table (whatever its state), or with rptr < 0
    // of every staying, after-check or stand-by table (the others emptied).
    void GetCastNameList(int rptr);
    TRoomForm* GetRoomForm(int rptr) const { return FRoomForms.at(size_t(rptr)); }
    // The table's next reservation on its tile (a null time removes the mark).
    void SetReserveFlag(int rptr, const QDateTime& startTime);
    void SetRoomAccessFlag(int rptr, bool flag);
    void SetCastNameFontSize(int size);
    void SetScreenMode(TScreenMode mode);
    TScreenMode ScreenMode() const { return FScreenMode; }
    // The open bill of every staying table, for the billed amounts the tiles show.
    void CalcChargeAllTable();
    // The summary panel of the business day.
    void CalcStatusValue();

    int RoomCount() const { return int(FRoomForms.size()); }
    int LastRoomIndex() const { return RoomCount() - 1; }
    const TFloorDisplay& Display() const { return FDisplay; }
    // The minute recalculation runs once the floor is up; the check-in, order-entry and
    // settlement screens suspend it besides while they are open (TMinuteWorkPause).
    bool ZeroSecondEnabled = false;
    // Close without asking: the server ordered it, or the business data was cleared.
    bool ShutDownRequest = false;
    // The server's shutdown notice: the business ends here without any question.
    void ShutDownByServer();
    TMainClock& MainClock() { return *FClock; }
    TMainStatusBar& StatusBar() { return *FStatusBar; }

    // The program is told to end (a signal): the floor is saved as for a pause, nothing is
    // asked and nothing powered off.
    void CloseQuietly();

    // ---- The commands (also reached by keys and clicks)

    void SpeedButtonClick(int tag);
    void RoomClick(TRoomForm* tile);
    // The popup menu of a tile as it would open now.
    std::unique_ptr<class QMenu> RoomPopupMenu(int rptr);
    void ReloadButtonClick();
    void NextDisplayItem();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildWindow();
    // The floor fills the screen, a window manager's frame counted, and its bars lie along the
    // bottom.
    void FitToScreen();
    void CreateTiles();
    void ApplyTerminalMode();
    // A front-sale terminal: the front-sale screen over the whole floor area, once.
    void EmbedFrontSale();
    void LayoutFloor();
    // The grid cell a tile takes. A tile whose cell lies beyond the grid (more tables than the
    // grid has cells) is not on the floor: it stays hidden and is not drawn.
    int TileCell(const TRoomForm* tile) const;
    bool OnFloor(const TRoomForm* tile) const;
    void ApplyScreenMode();
    // Reads the floor and starts the business day's work: once, as soon as the form has been
    // shown or activated.
    void FirstActivation();
    void ConnectModel();
    void ConnectMessaging();
    // What the settings screens ask of the floor screen, in the screen registry while it exists.
    void RegisterFloorServices();
    void ProcessMinuteTick(const QDateTime& now, const QDate& preDate);
    void RedrawTiles();
    void LoungeButtonDisplay(int rptr);
    void SetFunctionButtonsEnabled(bool enabled);
    void EditNumEnter();
    bool HotKey(const class QKeyEvent* key);
    void OpenOrderEntry(int rptr);
    void RunCommand(QAbstractButton* button, const std::function<void()>& command);
    void CheckOutAction(int rptr);
    void WriteLocalSettings();
    void DataClear();
    bool CounterTerminal() const;

    TDataModules& FModules;
    TFloorDisplay FDisplay;
    std::vector<TRoomForm*> FRoomForms;
    std::array<QPushButton*, 10> FLoungeButtons{};
    QWidget* MainScreen = nullptr;
    TReserveTimeline* PaintBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    std::array<QToolButton*, 12> FSpeedButtons{};
    QToolButton* SpeedButton13 = nullptr;
    QLabel* NumberLabel = nullptr;
    TEditNumX* EditNumX1 = nullptr;
    QPushButton* ReloadButton = nullptr;
    QPushButton* BulkCheckButton = nullptr;
    QPushButton* BackButton = nullptr;
    QLineEdit* UriageEdit = nullptr;
    QLineEdit* KyakusuuEdit = nullptr;
    QLineEdit* KumisuuEdit = nullptr;
    QLineEdit* CompanionEdit = nullptr;
    QLineEdit* SubEdit = nullptr;
    QLineEdit* RateEdit = nullptr;
    TMainStatusBar* FStatusBar = nullptr;
    // A front-sale terminal's front-sale screen, embedded over the floor for the whole run.
    TFrontSaleForm* FFrontSale = nullptr;
    std::unique_ptr<TMainClock> FClock;
    TFrameFit* FFrame;
    // The messages of the minute work's parts while they fail.
    TFailureNotices* FFailures = nullptr;

    TScreenMode FScreenMode = smKaraoke;
    bool FFirstTime = true;
    bool FShown = false;
    // The floor has been read: until then the tiles stay hidden and undrawn, so that none shows
    // a state it has not read.
    bool FFloorRead = false;
    bool FClosing = false;
    bool FQuietClose = false;
    bool FEditNumExclusiveFlag = false;
    int FSelectRoomPointer = 0;
    QDateTime FCalcChargeTime;
    QString FDataClearPassWord;
    QString FTimeServer;   // SYSTEM/"TimeServer": the time server of minute 57
    bool FDataClearFlag = false;
    bool FAutoTimeAdjust = true;
    int FDMType = 0;
    TBuzzerStatus FBuzzerStatus = bsSilent;
};
