#pragma once
// "予約取消": every open reservation by start time; "削除" deletes the chosen one after a
// question. The keypad action panel opens it (取消 → 予約). The list is read afresh after each
// deletion; no transaction stays open while the screen waits.

#include "app/forms/BaseForm.h"
#include "floor/ReserveCancel.h"

class QPushButton;
class QTableWidget;
class TDataModules;

class TReserveCancelForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReserveCancelForm(TDataModules& modules, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowList();
    void DeleteClick();

    TReserveCancel FCancel;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* DeleteButton = nullptr;
};
