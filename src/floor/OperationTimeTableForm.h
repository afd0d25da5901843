#pragma once
// "テーブル状況": the staying tables where one cast serves a guest who nominated her, each with
// the time to its planned end and a bar of its stay in five-minute boxes, and a red line at the
// present time.

#include "app/forms/BaseForm.h"
#include "floor/TimeTable.h"

class QTableWidget;
class TRoomInfoDataModule;

class TOperationTimeTableForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TOperationTimeTableForm(TRoomInfoDataModule& rooms, QWidget* parent = nullptr);

    // Fills the table of the cast and shows it modally; the modal result.
    int Execute(int companionCode);

private:
    TRoomInfoDataModule& FRooms;
    TTimeTable FTable;
    QDateTime FNow;
    QTableWidget* StringGrid1 = nullptr;
};
