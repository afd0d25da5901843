/*
 * Builds the text of the blank order sheets and hands it to the printer callback from a small
 * dialog. The dialog is given its printer and starting count, turns the count in the box into one
 * string, and passes that string on in a single call. The caller reads the count back after the
 * dialog closes.
 */
#include "floor/PrintOrderPaperForm.h"

#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "platform/JapaneseText.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

QString OrderPaperText(int sheets, const QString& separator, const QString& paperCut)
{
    QString text;
    for (int i = 0; i < sheets; ++i) {
        // The label is padded to 15 columns, so its bar stands above the bar of the next line,
        // which follows 15 spaces.
        text += AnsiFormat(u"%-15s%s"_s, {u"table"_s, u"|cast"_s}) + u'\n';
        text += QString(15, u' ') + u"|\n"_s;
        text += separator;
        text += u"order\n\n"_s;
        text += paperCut;
    }
    return text;
}

TPrintOrderPaperForm::TPrintOrderPaperForm(TOrderPaperPrinter printer, int sheets, QWidget* parent)
    : TBaseForm(u"PrintOrderPaperForm"_s, parent), FPrinter(std::move(printer))
{
    setWindowTitle(u"オーダー用紙印刷"_s);
    resize(360, 170);
    (new QLabel(u"印刷枚数"_s, this))->setGeometry(24, 24, 100, 40);
    SheetsEdit = new QSpinBox(this);
    SheetsEdit->setObjectName(u"SheetsEdit"_s);
    // Set before the value, so a stored count outside it is clamped: 0 becomes 1, 150 becomes 99.
    SheetsEdit->setRange(1, 99);
    SheetsEdit->setGeometry(130, 24, 90, 40);
    SheetsEdit->setValue(sheets);
    PrintButton = new QPushButton(u"印　刷"_s, this);
    PrintButton->setObjectName(u"PrintButton"_s);
    PrintButton->setGeometry(24, 100, 150, 54);
    CloseButton()->setGeometry(200, 100, 136, 54);
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
}

int TPrintOrderPaperForm::Sheets() const { return SheetsEdit->value(); }

void TPrintOrderPaperForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TPrintOrderPaperForm::PrintClick()
{
    // Off while the job runs, so a second click cannot start another one.
    PrintButton->setEnabled(false);
    try {
        // Calling an empty std::function would throw, so a printer without a callback prints
        // nothing.
        if (FPrinter.Print) FPrinter.Print(OrderPaperText(SheetsEdit->value(), FPrinter.Separator, FPrinter.PaperCut));
    } catch (const std::exception& e) {
        Prompt().Error(u"オーダー用紙の印刷でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
    }
    PrintButton->setEnabled(true);
    accept();
}
