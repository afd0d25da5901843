#pragma once
// The point rules of each member class ("ポイント処理設定"): the hundred rows the database setup
// made, one per class, with how a bill earns points, what a point is worth and when a member
// moves up to another class; none is added or deleted. The method decides which fields count
// (PointFields). The list "ポイント装置" is this terminal's point device, kept in the local
// settings with the card port. Closing stores the device, reloads the rules and, once that
// has gone through, tells the other terminals (scPointPreset).

#include "masters/MasterForm.h"
#include "platform/Currency.h"

#include <optional>
#include <vector>

class TPointDataModule;

// What a point method uses: Enabled for every field but the method (cmNone: none); the amount
// per step ("単位金額"), the points per step or visit ("加算ポイント") and the percent of the
// sales ("ポイント換算率") are shown only for the methods that use them.
struct TPointFields {
    bool Enabled = false;
    bool AddBase = false;
    bool AddPoint = false;
    bool ChangeRate = false;
    friend bool operator==(const TPointFields&, const TPointFields&) = default;
};
TPointFields PointFields(int method);

// "ポイント換金率" as typed: a yen amount of at most one decimal place, 0 or more; nullopt otherwise.
std::optional<Currency> ParsePointRate(const QString& text);

class TPointPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TPointPresetForm(TDatabase& db, TPointDataModule& points, TSocketDataModule* sockets, QWidget* parent = nullptr);
    ~TPointPresetForm() override;

protected:
    // The member class names, for the list and the rank-up class.
    void OpenLists() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMethod();
    void ShowRate();
    // A rate that is no amount puts the row's rate back; false then.
    bool CheckRate();

    TPointDataModule& FPoints;
    std::vector<QString> FClassNames;
    QComboBox* FMethodList;
    QComboBox* FNextClassList;
    QComboBox* FPointUnitList;
    QLineEdit* FRateEdit;
    std::vector<QWidget*> FFieldsOfMethod;
    QWidget* FAddBase;
    QWidget* FAddPoint;
    QWidget* FChangeRate;
};
