#pragma once
// "稼動状況": the live board of the casts on duty, computed once when it is created (a wait
// dialog shows meanwhile): the head line, one row per cast with her twelve counters, her red
// mark and her coloured name, busiest first. A double click on a row's "Ｔ" opens her time
// table. The floor screen shows it modally ("稼動").

#include "app/forms/BaseForm.h"
#include "floor/CastStatus.h"

class QLabel;
class QTableWidget;
class TRoomInfoDataModule;

class TOperatingStatusForm2 : public TBaseForm {
    Q_OBJECT
public:
    explicit TOperatingStatusForm2(TRoomInfoDataModule& rooms, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Fill();
    void ShowBoard();
    void LayoutColumns();
    void PlaceKindHeadings();

    TRoomInfoDataModule& FRooms;
    TCastStatusHead FHead;
    TStatusList StatusList;
    QLabel* HeadLabel = nullptr;
    QWidget* KindPanel = nullptr;
    QTableWidget* StringGrid1 = nullptr;
};
