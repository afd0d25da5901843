/*
 * Builds a small dialog over the device host's receipt settings. Execute copies the host's values
 * into the fields before the modal loop starts, and done reads them back as one set when the
 * dialog closes. Between the two calls the widgets hold the only copy of the edits. The logo test
 * calls the host directly and stores nothing first.
 */
#include "devices/ReceiptPresetForm.h"

#include "devices/DeviceHost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TReceiptPresetForm::TReceiptPresetForm(TDeviceHost& host, QWidget* parent)
    : TBaseForm(u"ReceiptPresetForm"_s, parent), FHost(host)
{
    setWindowTitle(u"レシートプリンタ設定"_s);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"レシートスタンプ"_s, this), 0, 0, 1, 2);
    // The stamps fill grid rows 1 to StampCount under the heading. The fixed rows 5 and 6 below,
    // the four-element Stamp array and the BindFieldKeys list all rely on StampCount being 4.
    for (int i = 0; i < TDeviceHost::StampCount; ++i) {
        Stamp[i] = new QLineEdit(this);
        Stamp[i]->setObjectName(u"Stamp%1"_s.arg(i + 1));
        Stamp[i]->setMaxLength(TDeviceHost::StampLength);
        grid->addWidget(new QLabel(QString::number(i + 1), this), i + 1, 0);
        grid->addWidget(Stamp[i], i + 1, 1);
    }
    NewLogoCheckBox = new QCheckBox(u"TM-m30M以降の新しいLogoを使う"_s, this);
    NewLogoCheckBox->setObjectName(u"NewLogoCheckBox"_s);
    grid->addWidget(NewLogoCheckBox, 5, 1);
    LogoTestButton = new QPushButton(u"Logo印字テスト"_s, this);
    LogoTestButton->setObjectName(u"LogoTestButton"_s);
    LogoTestButton->setAutoDefault(false);
    connect(LogoTestButton, &QPushButton::clicked, this, [this] {
        // Not pressed again while the printer works; a failed print is told and returns here.
        LogoTestButton->setEnabled(false);
        FHost.PrintLogo();
        LogoTestButton->setEnabled(true);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LogoTestButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton());
    grid->addLayout(buttons, 6, 0, 1, 2);
    BindFieldKeys({Stamp[0], Stamp[1], Stamp[2], Stamp[3]});
    resize(520, 300);
}

int TReceiptPresetForm::Execute()
{
    const TReceiptPresetValues values = FHost.Values();
    for (int i = 0; i < TDeviceHost::StampCount; ++i) Stamp[i]->setText(values.Stamps[i]);
    NewLogoCheckBox->setChecked(values.NewReceiptLogo);
    LogoTestButton->setEnabled(FHost.OPOSEnabled());
    return exec();
}

void TReceiptPresetForm::done(int result)
{
    if (AuthorityOK()) {
        TReceiptPresetValues values;
        for (int i = 0; i < TDeviceHost::StampCount; ++i) values.Stamps[i] = Stamp[i]->text();
        values.NewReceiptLogo = NewLogoCheckBox->isChecked();
        // Returning without the base call leaves the modal loop running, so the edits stay on
        // screen for another try.
        if (!FHost.SaveValues(values)) return;
    }
    TBaseForm::done(result);
}
