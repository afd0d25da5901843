/*
 * Asks for a search text and a match-case choice in a modal dialog. Ask runs it and takes the
 * outcome from the cancel flag, which the two buttons set before they close the dialog, not from
 * the result of exec.
 */
#include "reportengine/SearchDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSearchDlg::TSearchDlg(QWidget* Parent)
    : QDialog(Parent), Edit1(new QLineEdit), Label1(new QLabel(QStringLiteral("Search Text"))),
      CheckBox1(new QCheckBox(QStringLiteral("Match case"))), SpeedButton1(new QPushButton(QStringLiteral("Cancel"))),
      SpeedButton2(new QPushButton(QStringLiteral("Search")))
{
    setWindowTitle(QStringLiteral("Search for Text"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(305, 118);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setDefault(true);
    // The grid belongs to the dialog and hands it the widgets created above without a parent, so
    // they are deleted with it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(CheckBox1, 1, 1);
    grid->addWidget(SpeedButton2, 2, 1);
    grid->addWidget(SpeedButton1, 2, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        cancel = true;
        reject();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        cancel = false;
        accept();
    });
}

void TSearchDlg::GetText(QString& AText) const { AText = Edit1->text(); }

bool TSearchDlg::GetCase() const { return CheckBox1->isChecked(); }

void TSearchDlg::SetTexts(const QString& Caption, const QString& Label, const QString& MatchCase)
{
    setWindowTitle(Caption);
    Label1->setText(Label);
    CheckBox1->setText(MatchCase);
}

// On a fresh dialog, closing with Escape leaves cancel at its initial true and so counts as
// cancelled; both arguments then keep the caller's values.
bool TSearchDlg::Ask(QString& AText, bool& MatchCase)
{
    exec();
    if (cancel)
        return false;
    GetText(AText);
    MatchCase = GetCase();
    return true;
}
