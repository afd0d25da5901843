#pragma once
// "個別オーダーバック期間集計" (monthly menu, button 10): one cast's order backs over the range.
// Choosing a cast (the list or the picker "選択") calculates; "集計" calculates again; "印刷"
// (enabled once a calculation found a day of attendance, and only where this terminal's receipts
// print) queues the last calculation with its own cast and dates through the sinks (journaled).
// The B option ("Ｂ指名の売上を集計する") is this terminal's setting "WithSalesB", read at opening and
// stored at closing; switching it rebuilds the item list with zero figures.

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportOutput.h"
#include "staff/OrderBackPeriod.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class TDatabase;
class TReportGrid;
class TSystemPresetDataModule;

class TOrderBackGeppouForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    // pickCast: the cast picker (true with a code), or none.
    TOrderBackGeppouForm(TDatabase& db, TSystemPresetDataModule& settings, QString localSettingsFile,
                         std::function<bool(QWidget*, int&)> pickCast, TReportSinks sinks,
                         QWidget* parent = nullptr);
    ~TOrderBackGeppouForm() override;
    int Execute() { return exec(); }

    QComboBox* CompanionComboBox;
    QPushButton* SelectButton;
    QPushButton* CalcButton;
    QPushButton* PrintButton;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* WithSalesBCheckBox;
    QLabel* DayCountLabel;
    TReportGrid* StringGrid1;
    const TOrderBackPeriod& Period() const { return FPeriod; }
    TReportSinks Sinks;

private:
    void MakeItemList();
    void CalcButtonClick();
    void SelectButtonClick();
    void PrintButtonClick();

    TDatabase& FDb;
    TSystemPresetDataModule& FSettings;
    QString FLocalSettingsFile;
    std::function<bool(QWidget*, int&)> FPickCast;
    TOrderBackPeriod FPeriod;
    QString FCastName;    // of the last calculation
    QDate FFrom, FTo;
};
