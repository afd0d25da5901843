/*
 * Takes the change fund by denomination and deposits it. Execute lets the fund object begin the
 * entry and shows the form only if that yields a count to start from; Exec then deposits what the
 * panel holds.
 */
#include "devices/cash/TurisenInForm.h"

#include "app/PromptService.h"
#include "devices/cash/CashScreenParts.h"
#include "devices/cash/KinshuCountPanel.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TTurisenInForm::TTurisenInForm(TChangeFund& fund, QWidget* parent) : TBaseForm(u"TurisenInForm"_s, parent), FFund(fund)
{
    const auto [panel, column] = CenteredCashColumn(this, u"釣り銭入金"_s, 620, 16);
    FCounts = new TKinshuCountPanel(panel);
    column->addWidget(FCounts);
    ExecButton = new QPushButton(u"入金"_s, panel);
    ExecButton->setObjectName(u"ExecButton"_s);
    CancelButton = new QPushButton(u"取消"_s, panel);
    CancelButton->setObjectName(u"CancelButton"_s);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ExecButton, CancelButton}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(60);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    column->addStretch();
    CloseButton()->hide();
    connect(ExecButton, &QPushButton::clicked, this, &TTurisenInForm::Exec);
    connect(CancelButton, &QPushButton::clicked, this, &TTurisenInForm::reject);
}

// An empty result from Begin means the entry is not to go on, so the form is never shown.
// Otherwise the panel starts from the returned count, not from blank fields.
int TTurisenInForm::Execute()
{
    const std::optional<TKinshuCount> count = FFund.Begin();
    if (!count) return mrCancel;
    FCounts->SetCounts(count->Kinshu);
    FCounts->CountField(0)->setFocus();
    return exec();
}

// A failed deposit is reported and also closes the form, with mrCancel, so the caller sees mrOk
// only when Deposit returned normally. The button stays disabled until then, against a second
// deposit by a double click.
void TTurisenInForm::Exec()
{
    ExecButton->setEnabled(false);
    int result = mrOk;
    try {
        FFund.Deposit(FCounts->Counts());
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"釣り銭入金"_s));
        result = mrCancel;
    } catch (const ESuitouError& e) {
        Prompt().Error(e.Message());
        result = mrCancel;
    }
    ExecButton->setEnabled(true);
    done(result);
}
