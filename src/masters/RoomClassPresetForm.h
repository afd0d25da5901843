#pragma once
// The table classes ("テーブル種別設定"): classes 0 to 99 are renamed, never added or removed;
// the names of 98 "ビリヤード" and 99 "カウンター" are the system's own and stay.

#include "masters/MasterForm.h"

class TRoomClassPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TRoomClassPresetForm(TDatabase& db, QWidget* parent = nullptr);

protected:
    void RowChanged() override;
};
