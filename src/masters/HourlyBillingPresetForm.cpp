/*
 * Shows the time billing fields of the master's current row and puts each user change straight
 * back into that row. There is no save step here: closing merely ends the dialog, and the changed
 * values stay in the master's row. The controls are filled once, in the constructor, so the right
 * row must be current before the form is created.
 */
#include "masters/HourlyBillingPresetForm.h"

#include "app/controls/TimeEdit.h"
#include "app/forms/FormScaling.h"
#include "model/GridModel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

THourlyBillingPresetForm::THourlyBillingPresetForm(TGridModel& master, QWidget* parent)
    : TBaseForm(u"HourlyBillingPresetForm"_s, parent), FMaster(master)
{
    setWindowTitle(u"時間課金設定"_s);
    resize(520, 330);
    HourlyBillingCheck = new QCheckBox(u"セット料金に合わせて課金"_s, this);
    HourlyBillingCheck->setObjectName(u"HourlyBillingFlagCheck"_s);
    HourlyBillingCheck->setChecked(master.Value(u"HourlyBillingFlag"_s).toInt() != 0);
    // The clicked signal comes from the user alone, so setting the initial state does not write to
    // the row.
    connect(HourlyBillingCheck, &QCheckBox::clicked, this,
            [this](bool on) { FMaster.SetValue(u"HourlyBillingFlag"_s, on ? 1 : 0); });
    auto time = [this](const QString& field) {
        auto* edit = new TTimeEdit(this, u'_');
        edit->setObjectName(field + u"Edit"_s);
        edit->setFixedWidth(90);
        edit->setText(FMaster.Text(field));
        // Likewise textEdited is not sent by setText, so filling the edit leaves the row
        // unchanged. The field name is captured by value, as the argument is gone once the helper
        // returns.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { FMaster.SetText(field, text); });
        return edit;
    };
    BaseTimeEdit = time(u"HourlyBaseTime"_s);
    ExtendTimeEdit = time(u"HourlyExtendTime"_s);
    CloseButton()->setMinimumSize(120, 48);

    auto* fields = new QFormLayout;
    fields->addRow(HourlyBillingCheck);
    fields->addRow(u"基本時間"_s, BaseTimeEdit);
    fields->addRow(u"延長時間"_s, ExtendTimeEdit);
    fields->addRow(new QLabel(u"延長時間分はこのメニューの\n自動追加商品が適用されます"_s, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 24, 24, 24);
    main->addLayout(fields);
    main->addStretch();
    main->addLayout(buttons);
    BindFieldKeys({HourlyBillingCheck, BaseTimeEdit, ExtendTimeEdit});
}

void THourlyBillingPresetForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }
