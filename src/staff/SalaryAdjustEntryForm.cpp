/*
 * Edits two amounts for one person and day. Execute loads the caller's values into the edits, runs
 * the dialog and copies them back only on mrOk, so a cancel leaves them unchanged. The register
 * button goes straight to accept, with no check of the amounts in between.
 */
#include "staff/SalaryAdjustEntryForm.h"

#include "app/controls/EditNumX.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TSalaryAdjustEntryForm::TSalaryAdjustEntryForm(QWidget* parent) : TBaseForm(u"SalaryAdjustEntryForm"_s, parent)
{
    setWindowTitle(u"調整額入力"_s);
    resize(420, 280);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(u"NameLabel"_s);
    NameLabel->setGeometry(24, 12, 372, 40);
    QFont big = NameLabel->font();
    big.setPointSize(18);
    NameLabel->setFont(big);
    DateLabel = new QLabel(this);
    DateLabel->setObjectName(u"DateLabel"_s);
    DateLabel->setGeometry(24, 56, 372, 28);
    const auto amount = [this](const QString& caption, const char* name, int y) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(24, y, 100, 36);
        auto* edit = new TEditNumX(this);
        edit->setObjectName(QLatin1String(name));
        edit->SetFig(9);
        edit->SetCommaDsp(true);
        // Adjustments may lower the pay as well as raise it, so a minus sign is allowed.
        edit->SetMinus(true);
        edit->setGeometry(132, y, 200, 36);
        return edit;
    };
    Adjust1Edit = amount(u"＊＊＊"_s, "Adjust1Edit", 96);
    Adjust2Edit = amount(u"その他"_s, "Adjust2Edit", 144);
    auto* ok = new QPushButton(u"登録"_s, this);
    ok->setObjectName(u"ExecButton"_s);
    ok->setAutoDefault(false);
    ok->setGeometry(160, 212, 120, 48);
    CloseButton()->setGeometry(292, 212, 108, 48);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    BindFieldKeys({Adjust1Edit, Adjust2Edit});
}

void TSalaryAdjustEntryForm::FitToScreen()
{
    const QRect screen = ScreenRect();
    // The smaller ratio wins, so the form fits both ways: at 1280 by 1024 the ratios are 1.33 for
    // height and 0.94 for width, and 0.94 is used.
    ScaleCentred(std::min(screen.height() / 768.0, screen.width() / 1366.0));
}

int TSalaryAdjustEntryForm::Execute(const QString& companionName, const QDate& dataDate, Currency& adjust1, Currency& adjust2)
{
    NameLabel->setText(companionName);
    DateLabel->setText(u"%1月%2日分"_s.arg(dataDate.month()).arg(dataDate.day()));
    // The edits are given whole amounts: 1250.75 is loaded as 1250.
    Adjust1Edit->Setnum(adjust1.Trunc());
    Adjust2Edit->Setnum(adjust2.Trunc());
    Adjust1Edit->setFocus();
    const int result = exec();
    if (result == mrOk) {
        adjust1 = Currency(Adjust1Edit->num());
        adjust2 = Currency(Adjust2Edit->num());
    }
    return result;
}
