#pragma once
// The charge table of one charge mode ("料金モード設定"): the rank list, a tab per zone in use
// and, for the zone and rank shown, the border method and the base and extension blocks with
// the controls of their calculation method. Opened from the charge settings grid for the mode
// of its current row; it stores the mode itself (TModePresetModel holds the rules).

#include "app/forms/BaseForm.h"
#include "masters/ModePresetModel.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTabBar;
class TChargePresetDataModule;
class TPeriodPanel;
class TSocketDataModule;

class TModePresetForm : public TBaseForm {
    Q_OBJECT
public:
    TModePresetForm(TChargePresetDataModule& charges, TSocketDataModule* sockets, QWidget* parent = nullptr);
    ~TModePresetForm() override;

    // Edits mode; preset becomes the mode as stored when the screen stored it (true), and is
    // left as it was when nothing was stored.
    bool ExecModePreset(int mode, TChargePreset& preset);

    void reject() override;

private:
    TRankEntry Entry() const;
    void Fill();
    void Changed();
    void RankClicked(int row);
    void TabClicked(int tab);
    void Register();
    // Runs a save step; a database error is shown and false returned.
    bool Saving(const std::function<bool()>& step);

    TChargePresetDataModule& FCharges;
    TSocketDataModule* FSockets;
    std::unique_ptr<TModePresetModel> FModel;
    bool FShowing = false;

    QLabel* ModeNameLabel;
    QListWidget* RankList;
    QTabBar* ZoneTabs;
    QLabel* StartTimeLabel;
    QComboBox* BorderList;
    QCheckBox* WithoutServiceCheck;
    QCheckBox* WithCardFeeCheck;
    TPeriodPanel* BasePanel;
    TPeriodPanel* ExtendPanel;
    QPushButton* ExecButton;
};
