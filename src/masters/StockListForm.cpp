/*
 * Asks for a stock month and hands it to the report. Execute fills both fields from the business
 * date and runs the dialog modally; a press on the month field is diverted to the picker by the
 * event filter; PrintClick checks the two numbers before the report opens the month and shows its
 * preview. The report and the data module are held by reference, so both have to outlive the
 * dialog.
 */
#include "masters/StockListForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "app/forms/SelectMonthForm.h"
#include "masters/StockListBRForm.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

TStockListForm::TStockListForm(TStockListBRForm& report, TGeppouDataModule& geppou, QWidget* parent)
    : TBaseForm(u"StockListForm"_s, parent), FReport(report), FGeppou(geppou)
{
    setWindowTitle(u"棚卸在庫一覧表"_s);
    resize(640, 480);
    YearEdit = new TEditNumX(this);
    YearEdit->setObjectName(u"YearEdit"_s);
    YearEdit->SetFig(4);
    YearEdit->setFixedWidth(90);
    MonthEdit = new TEditNumX(this);
    MonthEdit->setObjectName(u"MonthEdit"_s);
    MonthEdit->SetFig(2);
    MonthEdit->setFixedWidth(60);
    MonthEdit->installEventFilter(this);
    PrintButton = new QPushButton(u"印刷"_s, this);
    PrintButton->setObjectName(u"PrintButton"_s);
    PrintButton->setAutoDefault(false);
    PrintButton->setMinimumSize(130, 48);
    CloseButton()->setMinimumSize(130, 48);
    auto* month = new QHBoxLayout;
    month->addStretch();
    month->addWidget(YearEdit);
    month->addWidget(new QLabel(u"年"_s, this));
    month->addWidget(MonthEdit);
    month->addWidget(new QLabel(u"月次分"_s, this));
    month->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrintButton);
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(u"棚卸在庫一覧表"_s, this);
    title->setAlignment(Qt::AlignCenter);
    main->addWidget(title);
    main->addStretch();
    main->addLayout(month);
    main->addStretch();
    main->addLayout(buttons);
    connect(PrintButton, &QPushButton::clicked, this, &TStockListForm::PrintClick);
    BindFieldKeys({YearEdit, MonthEdit});
}

void TStockListForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

int TStockListForm::Execute()
{
    const QDate date = GetBusinessDate(TClock::Now());
    YearEdit->Setnum(date.year());
    MonthEdit->Setnum(date.month());
    PrintButton->setFocus();
    return exec();
}

// Returning true swallows the press, so the month field itself does not handle the click, even
// when the picker is cancelled. The picker starts from the number in the field, and only mrOk
// writes a month back.
bool TStockListForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == MonthEdit && e->type() == QEvent::MouseButtonPress) {
        int month = int(MonthEdit->num());
        TSelectMonthForm picker(this);
        if (picker.SelectMonth(month) == mrOk) {
            MonthEdit->Setnum(month);
            PrintButton->setFocus();
        }
        return true;
    }
    return TBaseForm::eventFilter(watched, e);
}

void TStockListForm::PrintClick()
{
    const int year = int(YearEdit->num()), month = int(MonthEdit->num());
    // The year decides the focus first: 1996 with month 13 goes back to the year, 2024 with month
    // 13 to the month.
    if (year < 1997 || month < 1 || month > 12) {
        QApplication::beep();
        (year < 1997 ? YearEdit : MonthEdit)->setFocus();
        return;
    }
    // Disabled while the report is built and previewed; the catch below lets a reported failure
    // reach the line that enables it again.
    PrintButton->setEnabled(false);
    try {
        // A month without rows makes Open false, and the dialog then stays open with no preview.
        if (FReport.Open(FGeppou, year, month)) FReport.Preview();
    } catch (const std::exception& e) {
        ErrorMessage(u"棚卸在庫一覧表の印刷で問題が発生しました\r"_s + QString::fromUtf8(e.what()));
    }
    PrintButton->setEnabled(true);
}
