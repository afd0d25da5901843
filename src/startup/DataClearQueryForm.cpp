/*
 * Asks for a final yes before data is cleared and holds the two extra choices in its check boxes,
 * with no other state of its own. The caller runs Execute first and, when it gives true, reads the
 * choices, which the boxes keep after the dialog has closed.
 */
#include "startup/DataClearQueryForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

TDataClearQueryForm::TDataClearQueryForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"DataClearQueryForm"_s);
    setWindowTitle(u"確認"_s);
    resize(420, 260);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setGeometry(24, 24, 32, 32);
    auto* text1 = new QLabel(u"データを消去します。"_s, this);
    text1->setGeometry(72, 20, 320, 24);
    auto* text2 = new QLabel(u"本当によろしいですか？"_s, this);
    text2->setGeometry(72, 48, 320, 24);
    ReceiptJournalCheckBox = new QCheckBox(u"レシートジャーナルも消去する"_s, this);
    ReceiptJournalCheckBox->setObjectName(u"ReceiptJournalCheckBox"_s);
    ReceiptJournalCheckBox->setGeometry(72, 96, 320, 28);
    // Both boxes start ticked, so a yes with nothing touched asks for both kinds of record to go
    // as well.
    ReceiptJournalCheckBox->setChecked(true);
    ReigaiCheckBox = new QCheckBox(u"例外処理記録も消去する"_s, this);
    ReigaiCheckBox->setObjectName(u"ReigaiCheckBox"_s);
    ReigaiCheckBox->setGeometry(72, 132, 320, 28);
    ReigaiCheckBox->setChecked(true);
    auto* yes = new QPushButton(u"はい(&Y)"_s, this);
    yes->setObjectName(u"BitBtn1"_s);
    yes->setGeometry(88, 196, 112, 40);
    auto* no = new QPushButton(u"いいえ(&N)"_s, this);
    no->setObjectName(u"BitBtn2"_s);
    no->setGeometry(220, 196, 112, 40);
    // A stray Enter on the fresh dialog therefore answers no.
    no->setDefault(true);
    no->setFocus();
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDataClearQueryForm::Execute()
{
    // Escape and closing the window reject the dialog too, so they count as no.
    return exec() == QDialog::Accepted;
}

bool TDataClearQueryForm::ClearJournal() const
{
    return ReceiptJournalCheckBox->isChecked();
}

bool TDataClearQueryForm::ClearReigai() const
{
    return ReigaiCheckBox->isChecked();
}

void TDataClearQueryForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QApplication::beep();
}
