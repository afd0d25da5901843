/*
 * Edits the consumption tax rate and its rounding in one small dialog. Execute copies the preset
 * held by the shared tax module into the fields, and Register writes them back into that module,
 * has it save, and only then notifies over the sockets and closes with mrOk. A refused rate or a
 * failed save leaves the dialog open with the input intact.
 */
#include "masters/TaxPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/SocketDataModule.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "masters/MasterForm.h"
#include "model/TaxDataModule.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

const QString TaxRateRangeText = u"消費税率は0～100％の範囲で入力してください。"_s;

TTaxPresetForm::TTaxPresetForm(TDatabase& db, TTaxDataModule& tax, TSocketDataModule* sockets, QWidget* parent)
    : TBaseForm(u"TaxPresetForm"_s, parent), FDb(db), FTax(tax), FSockets(sockets)
{
    setWindowTitle(u"税金設定"_s);
    resize(520, 300);

    Tax1RateEdit = new TEditNumX(this);
    Tax1RateEdit->setObjectName(u"Tax1RateEdit"_s);
    Tax1RateEdit->SetFig(3);
    Tax1RateEdit->setFixedWidth(72);
    FractionUnitList = new QComboBox(this);
    FractionUnitList->setObjectName(u"FractionUnitList"_s);
    FractionUnitList->addItems(FractionUnitLabels());
    FractionOmitList = new QComboBox(this);
    FractionOmitList->setObjectName(u"FractionOmitList"_s);
    FractionOmitList->addItems(FractionOmitLabels());
    ExecButton = new QPushButton(u"登録"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    // In a dialog, Enter would otherwise be able to press this button from a field and store the
    // settings unintentionally.
    ExecButton->setAutoDefault(false);
    ExecButton->setMinimumSize(120, 48);
    CloseButton()->setMinimumSize(120, 48);
    connect(ExecButton, &QPushButton::clicked, this, &TTaxPresetForm::Register);

    auto* rate = new QHBoxLayout;
    rate->addWidget(Tax1RateEdit);
    rate->addWidget(new QLabel(u"％"_s, this));
    rate->addStretch();
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(16);
    fields->setVerticalSpacing(12);
    fields->addWidget(new QLabel(u"消費税率"_s, this), 0, 0);
    fields->addLayout(rate, 0, 1);
    fields->addWidget(new QLabel(u"端数丸め単位"_s, this), 1, 0);
    fields->addWidget(FractionUnitList, 1, 1);
    fields->addWidget(new QLabel(u"端数丸め処理方法"_s, this), 2, 0);
    fields->addWidget(FractionOmitList, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExecButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 24, 24, 16);
    main->addLayout(fields);
    main->addStretch();
    main->addLayout(buttons);
    BindFieldKeys({Tax1RateEdit, FractionUnitList, FractionOmitList});
}

void TTaxPresetForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

// Both combo boxes use the stored number directly as the list position, so the order of the label
// lists must match the stored values. The fields are refilled at each call, which discards input
// left from an earlier one.
int TTaxPresetForm::Execute()
{
    Tax1RateEdit->Setnum(FTax.TaxPreset.Tax1Rate);
    FractionUnitList->setCurrentIndex(FTax.TaxPreset.FractionUnit);
    FractionOmitList->setCurrentIndex(FTax.TaxPreset.FractionOmit);
    Tax1RateEdit->setFocus();
    return exec();
}

void TTaxPresetForm::Register()
{
    const int rate = int(Tax1RateEdit->num());
    // 100 itself is accepted and 101 is refused, before the module's preset is touched.
    if (rate > 100) {
        Tax1RateEdit->setFocus();
        WarningMessage(TaxRateRangeText);
        return;
    }
    // The module stores what it holds; it holds the new values only once they are stored.
    const TTaxPreset before = FTax.TaxPreset;
    // currentIndex() is -1 when nothing is selected, for instance after Execute was given a stored
    // value beyond the list; max turns that into 0, the first entry.
    FTax.TaxPreset = {.Tax1Rate = rate,
                      .FractionUnit = std::max(0, FractionUnitList->currentIndex()),
                      .FractionOmit = std::max(0, FractionOmitList->currentIndex())};
    if (!SaveMasterUnit(FDb, {.ErrorPrefix = u"税金設定の登録で問題が発生しました。\r"_s}, [this] { FTax.SaveTaxPreset(); })) {
        // The new values are already in the shared module here, so without this step its other
        // users would work with a rate that was not stored.
        FTax.TaxPreset = before;
        return;
    }
    CloseButton()->setFocus();
    // Sent only after a successful save, so a receiver that reloads finds the new values; a form
    // built without sockets skips it.
    if (FSockets) FSockets->SendFileEdit(scTaxPreset);
    done(mrOk);
}
