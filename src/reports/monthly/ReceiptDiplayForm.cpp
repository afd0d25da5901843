/*
 * Shows one stored receipt text in a modal read-only window: ShowReceiptText builds the form on
 * the stack, Execute strips the printer codes through ReceiptDisplayText and then blocks in exec
 * until the window closes.
 */
#include "reports/monthly/ReceiptDiplayForm.h"

#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/ReceiptLists.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TReceiptDiplayForm::TReceiptDiplayForm(QWidget* parent) : TBaseForm(u"ReceiptDiplayForm"_s, parent)
{
    setWindowTitle(u"レシート表示"_s);
    resize(640, 740);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Receipt columns are lined up with spaces in a monospaced font, so a long line scrolls
    // sideways; wrapping would break the columns.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(8, 8, 624, 652);
    QFont font(u"Noto Sans Mono CJK JP"_s);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(24);
    Memo1->setFont(font);
    CloseButton()->setGeometry(512, 668, 120, 64);
}

int TReceiptDiplayForm::Execute(const QString& data)
{
    Memo1->setPlainText(ReceiptDisplayText(data));
    return exec();
}

void ShowReceiptText(QWidget* owner, const QString& printData)
{
    TReceiptDiplayForm viewer(owner);
    viewer.Execute(printData);
}
