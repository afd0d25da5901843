#include "devices/cash/TurisenInForm.h"

#include "app/PromptService.h"
#include "devices/cash/KinshuCountPanel.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TTurisenInForm::TTurisenInForm(TChangeFund& fund, QWidget* parent) : TBaseForm(u"TurisenInForm"_s, parent), FFund(fund)
{
    setWindowTitle(u"釣り銭入金"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(16);
    setFont(big);
    auto* panel = new QWidget(this);
    panel->setFixedWidth(620);
    auto* column = new QVBoxLayout(panel);
    auto* title = new QLabel(u"釣り銭入金"_s, panel);
    QFont titleFont = big;
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addStretch();
    column->addWidget(title);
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
    auto* outer = new QHBoxLayout(this);
    outer->addStretch();
    outer->addWidget(panel);
    outer->addStretch();
    connect(ExecButton, &QPushButton::clicked, this, &TTurisenInForm::Exec);
    connect(CancelButton, &QPushButton::clicked, this, &TTurisenInForm::reject);
}

int TTurisenInForm::Execute()
{
    const std::optional<TKinshuCount> count = FFund.Begin();
    if (!count) return mrCancel;
    FCounts->SetCounts(count->Kinshu);
    FCounts->CountField(0)->setFocus();
    return exec();
}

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
