#pragma once
// The tile of one floor table on the floor screen: its state, persons, stay time, marks,
// information line and nominated casts, redrawn from the table model by RoomDataDisplay. A
// click anywhere but on the reservation text reports the tile; a party is moved by dragging
// it from its tile (StartMove, started by the per-table menu) onto a vacant one.
//
//     auto* tile = new TRoomForm(rptr, number, name, display, modules.Rooms(), modules.Charges(), mainScreen);
//     connect(tile, &TRoomForm::Clicked, this, &TAppMainForm::RoomClick);
//     connect(tile, &TRoomForm::StatusMessage, this, [this](const QString& s) { ... panel 0 ... });
//     tile->setGeometry(...);
//     tile->RoomDataDisplay();           // the first call makes the elements, laid out for that size

#include "floor/FloorDisplay.h"
#include "floor/RoomView.h"

#include <QDateTime>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QTextEdit;
class TChargePresetDataModule;
class TRoomInfoDataModule;

// The data of a move in progress: the source table and its displayed number.
class TRoomDragObject : public QMimeData {
    Q_OBJECT
public:
    TRoomDragObject(int rptr, const QString& rno) : Rptr(rptr), RNo(rno) {}
    const int Rptr;
    const QString RNo;
};

class TRoomForm : public QWidget {
    Q_OBJECT
public:
    // display: the floor screen's display state, which outlives the tile, as do the modules.
    TRoomForm(int rptr, int roomNumber, const QString& roomName, const TFloorDisplay& display,
              TRoomInfoDataModule& rooms, const TChargePresetDataModule& charges, QWidget* parent = nullptr);

    int Rptr() const { return FRptr; }

    // The table's number and name after the table presets changed (redrawn by RoomDataDisplay).
    void SetPreset(int roomNumber, const QString& roomName);

    // Redraws the tile from the table's current state; model errors pass to the caller.
    void RoomDataDisplay();

    // The next reservation (null: none); the tile redraws when it changed.
    void SetReserveStart(const QDateTime& start);
    QDateTime ReserveStart() const { return FReserveStart; }
    // Set from the terminal notice of table access; the tile's drawing does not read it.
    bool AccessFlag = false;
    // The table's name, shown again when no mark replaces it.
    QString RoomNameBuf;

    // Text height of the cast names in pixels; 0 sizes them from their area.
    int GetCastNameFontSize() const;
    void SetCastNameFontSize(int size);
    void SetLineSpace();

    // Drags the party of this table until it is dropped on a tile or abandoned.
    void StartMove();

    // The elements, named as the floor screen and the tests know them. They are made by the
    // tile's first RoomDataDisplay: a tile whose cell lies beyond the floor's grid has none.
    QFrame* RoomPanel = nullptr;
    QLabel* RoomNumber = nullptr;
    QLabel* RoomName = nullptr;
    QLabel* Person = nullptr;
    QLabel* MemoImage = nullptr;
    QLabel* AccompanyLabel = nullptr;
    QLabel* ChargeStopMark = nullptr;
    QLabel* StayTime = nullptr;
    // Made when the tile first shows cast names: most tiles of a full floor never do.
    QTextEdit* CastNameEdit = nullptr;
    QLabel* Memo = nullptr;
    QLabel* ReserveConfirm = nullptr;

signals:
    void Clicked(TRoomForm* tile);
    // A prompt for the first panel of the floor screen's status bar; empty clears it.
    void StatusMessage(const QString& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Makes the elements, once.
    void Build();
    void FormResize();
    void Apply(const TRoomView& view);
    // The name row: the accompany text at the right, the charge-stop mark left of it, and the
    // name in what is left, elided, so nothing overlaps or leaves the tile.
    void PlaceNameRow();
    void MakeCastNameEdit();
    void ShowCastNames(const TCastNameList& names);
    int CastNameTextHeight() const;
    // The source of a move that may drop here, or nullptr.
    const TRoomDragObject* AcceptedMove(const QMimeData* data) const;
    void DropMove(const TRoomDragObject& source);

    const int FRptr;
    const TFloorDisplay& FDisplay;
    TRoomInfoDataModule& FRooms;
    const TChargePresetDataModule& FCharges;
    int FRoomNumber;
    QDateTime FReserveStart;
    int FCastNameFontSize;
    QPointer<TRoomDragObject> MyDragObject;
    TRoomView FView;
    QRect FCastNameRect;  // the cast-name area, also while it has not been made
    QString FNameText;   // the name row's whole text; the label shows it elided
    bool FSized = false; // laid out for a size of its own: the name row may be elided
};
