/*
 * Offers one button that works out the present stock month, loads the check list for it and
 * previews it. The report and both data modules are borrowed by reference, so the caller must keep
 * them alive as long as the dialog.
 */
#include "masters/StockCheckListForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "app/SystemPreset.h"
#include "masters/StockCheckListBRForm.h"
#include "masters/StockRules.h"
#include "model/StockControlDataModule.h"
#include "platform/Clock.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TStockCheckListForm::TStockCheckListForm(TStockCheckListBRForm& report, TGeppouDataModule& geppou,
                                         const TStockControlDataModule& stock, QWidget* parent)
    : TBaseForm(u"StockCheckListForm"_s, parent), FReport(report), FGeppou(geppou), FStock(stock)
{
    setWindowTitle(u"棚卸チェックリスト印刷"_s);
    resize(640, 480);
    PrintButton = new QPushButton(u"印刷"_s, this);
    PrintButton->setObjectName(u"PrintButton"_s);
    // Keeps the dialog from making this its default button, so Enter does not start a print that
    // way.
    PrintButton->setAutoDefault(false);
    PrintButton->setMinimumSize(130, 48);
    CloseButton()->setMinimumSize(130, 48);
    auto* text = new QLabel(u"在庫棚卸用のチェックリストを印刷します"_s, this);
    text->setAlignment(Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrintButton);
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 24, 24, 24);
    main->addStretch();
    main->addWidget(text);
    main->addStretch();
    main->addLayout(buttons);
    connect(PrintButton, &QPushButton::clicked, this, &TStockCheckListForm::PrintClick);
}

// The scale is worked out from the current size, so this relies on the 640 by 480 set in the
// constructor.
void TStockCheckListForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

void TStockCheckListForm::PrintClick()
{
    // Worked out at each click, so a dialog left open past the closing time uses the new month.
    const QDate month = StockMonthAt(TClock::Now(), SystemPreset.UpdateTime, FStock.GetStockUpdateDay());
    // Disabled so that a second click cannot start another run during the preview. Exceptions
    // derived from std::exception are caught below, so the button comes back after those too.
    PrintButton->setEnabled(false);
    try {
        // With no materials Open returns false and the click ends without a preview or a message.
        if (FReport.Open(FGeppou, month.year(), month.month())) FReport.Preview();
    } catch (const std::exception& e) {
        ErrorMessage(u"棚卸チェックリストの印刷で問題が発生しました\r"_s + QString::fromUtf8(e.what()));
    }
    PrintButton->setEnabled(true);
}
