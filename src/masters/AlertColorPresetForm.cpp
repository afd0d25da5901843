/*
 * Edits working copies of four background colours and three times and stores them together with
 * the rest of the system preset. The constructor fills everything from the global SystemPreset.
 * ChooseColor changes FColors alone and ShowColor repaints the button from it, while the times
 * stay in their edit fields until Save reads them. The register button closes the screen only when
 * Save returns true, so a refused or failed save leaves the entries on screen.
 */
#include "masters/AlertColorPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "app/forms/RegisterRow.h"
#include "masters/SettingsRules.h"
#include "platform/db/Database.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TAlertColorPresetForm::TAlertColorPresetForm(TSystemPresetDataModule& settings, QWidget* parent)
    : TBaseForm(u"AlertColorPresetForm"_s, parent), FSettings(settings), FColors(SystemPreset.AlertColor)
{
    setWindowTitle(u"経過時間通知背景色"_s);
    auto* grid = new QGridLayout(this);
    for (int n = 0; n < 4; ++n) {
        // Row 0 has no time, so AlertTimeEdit[0] stays null and loops over the edits must start at
        // 1.
        if (n == 0) {
            grid->addWidget(new QLabel(u"通常時（来店直後）"_s, this), 0, 0, 1, 2);
        } else {
            auto* time = new TEditNumX(this);
            time->setObjectName(u"AlertTimeEdit%1"_s.arg(n));
            time->SetFig(3);
            time->setFixedWidth(64);
            time->Setnum(SystemPreset.AlertTime[n]);
            AlertTimeEdit[size_t(n)] = time;
            grid->addWidget(time, n, 0);
            grid->addWidget(new QLabel(u"分前"_s, this), n, 1);
        }
        auto* panel = new QPushButton(this);
        panel->setObjectName(u"ColorPanel%1"_s.arg(n));
        panel->setFlat(true);
        panel->setAutoDefault(false);
        panel->setFixedSize(180, 40);
        connect(panel, &QPushButton::clicked, this, [this, n] { ChooseColor(n); });
        ColorPanel[size_t(n)] = panel;
        grid->addWidget(panel, n, 2);
        ShowColor(n);
    }
    grid->addWidget(new QLabel(u"＊警告の表示色が優先されます。"_s, this), 4, 0, 1, 3);

    const TRegisterRow buttons = RegisterRow(*this);
    connect(buttons.Exec, &QPushButton::clicked, this, [this] {
        if (Save()) done(mrOk);
    });
    grid->addLayout(buttons.Layout, 5, 0, 1, 3);
    BindFieldKeys({AlertTimeEdit[1], AlertTimeEdit[2], AlertTimeEdit[3]});
    resize(420, 320);
}

void TAlertColorPresetForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TAlertColorPresetForm::ShowColor(int n)
{
    ColorPanel[size_t(n)]->setStyleSheet(u"QPushButton { background-color: %1; border: 1px solid black; }"_s.arg(
        FColors[size_t(n)].name()));
}

void TAlertColorPresetForm::ChooseColor(int n)
{
    // The dialog starts from the working colour; cancelling it leaves FColors and the button as
    // they are.
    QColorDialog dialog(FColors[size_t(n)], this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    FColors[size_t(n)] = dialog.selectedColor();
    ShowColor(n);
}

bool TAlertColorPresetForm::Save()
{
    // Indexed 1 to 3 like the edit fields. Times of 30, 20 and 10 fall from row to row and pass;
    // 10, 20 and 30 are refused before anything is stored.
    TBoundArray<int, 1, 3> times;
    for (int n = 1; n <= 3; ++n) times[n] = int(AlertTimeEdit[size_t(n)]->num());
    if (!AlertTimesInOrder(times)) {
        InfoMessage(u"時間の設定は上から順に小さくなるように設定してください"_s);
        return false;
    }
    // StorePreset takes whole presets, so the current one is copied and only the colours and times
    // are replaced; the other settings keep their values.
    TSystemPreset preset = SystemPreset;
    preset.AlertColor = FColors;
    preset.AlertTime = times;
    try {
        FSettings.StorePreset(preset, MailPreset, LocalPreset);
        return true;
    } catch (const EDatabaseError& e) {
        ErrorMessage(u"システム共通データの登録に失敗\r"_s + e.Message());
    } catch (const std::exception& e) {
        ErrorMessage(QString::fromUtf8(e.what()));
    }
    return false;
}
