#pragma once
// "女子バック設定": what a cast of each rank earns for one menu item (nomination points, order
// back, Other1, Other2), typed into the list, and which of the four the cast results export
// carries for the item. Opening gives the item a row for every cast rank and an export row
// (all 0) where it lacks them; they stay. "更新" stores the list and the export flags at once,
// and so does closing. "日計表に指名として集計する" is the menu master's own flag of the item.

#include "app/forms/BaseForm.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class TDatabase;
class TGridModel;
class TMasterGrid;

class TBackPointPresetForm : public TBaseForm {
    Q_OBJECT
public:
    // master: the menu master's rows, its current row being the item.
    TBackPointPresetForm(TDatabase& db, TGridModel& master, QWidget* parent = nullptr);
    ~TBackPointPresetForm() override;

    // Prepares the item's rows, shows the screen and stores on closing.
    int Execute(int menuCode, const QString& menuName);

    void reject() override;

protected:
    void FitToScreen() override;

private:
    void Store();
    void ShowState();

    TDatabase& FDb;
    TGridModel& FMaster;
    int FMenuCode = 0;
    std::unique_ptr<TGridModel> FPoints;
    TMasterGrid* DBGrid1;
    QLabel* MenuNameLabel;
    std::array<QCheckBox*, 4> ExportChecks;
    QCheckBox* CompanionSumCheck;
    QPushButton* UpdateButton;
    bool FFlagsChanged = false;
};
