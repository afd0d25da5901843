#include "devices/cash/CashInOutEditForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/cash/CashScreenParts.h"
#include "platform/db/Database.h"

#include <QHeaderView>
#include <algorithm>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TCashInOutEditForm::TCashInOutEditForm(TSuitouCorrection& correction, QWidget* parent)
    : TBaseForm(u"CashInOutEditForm"_s, parent), FCorrection(correction)
{
    setWindowTitle(u"現金出納訂正処理"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);
    DBGrid1 = CashGrid(this, u"DBGrid1"_s, {u"時刻"_s, u"種別"_s, u"摘要"_s, u"金　額"_s});
    DeleteButton = new QPushButton(u"取消"_s, this);
    DeleteButton->setObjectName(u"DeleteButton"_s);
    DeleteButton->setAutoDefault(false);
    DeleteButton->setMinimumSize(160, 60);
    CloseButton()->setMinimumSize(160, 60);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(DBGrid1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DeleteButton);
    buttons->addWidget(CloseButton());
    layout->addLayout(buttons);
    connect(DeleteButton, &QPushButton::clicked, this, &TCashInOutEditForm::DeleteClicked);
}

int TCashInOutEditForm::Execute()
{
    Reload();
    return exec();
}

void TCashInOutEditForm::Reload()
{
    const int current = DBGrid1->currentRow();
    try {
        FRows = FCorrection.Rows();
    } catch (const EDatabaseError& e) {
        FRows.clear();
        Prompt().Error(e.FailureText(u"現金出納データ読み込み"_s));
    }
    DBGrid1->setRowCount(0);
    for (size_t r = 0; r < FRows.size(); ++r)
        SetCashGridRow(DBGrid1, int(r),
                       {TSuitouCorrection::TimeText(FRows[r]), TSuitouCorrection::NameText(FRows[r]), FRows[r].Memo,
                        TSuitouCorrection::AmountText(FRows[r])},
                       {false, false, false, true});
    if (!FRows.empty()) DBGrid1->selectRow(std::clamp(current, 0, int(FRows.size()) - 1));
    DeleteButton->setEnabled(!FRows.empty());
}

void TCashInOutEditForm::DeleteClicked()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= int(FRows.size())) return;
    const TSuitouRow row = FRows[size_t(r)];
    if (const std::optional<QString> refusal = TSuitouCorrection::Refusal(row)) {
        Prompt().Warning(*refusal);
        return;
    }
    if (Prompt().Confirm(TSuitouCorrection::Question(row), mbYesNo) != idYes) return;
    try {
        FCorrection.Cancel(row);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"現金出納訂正"_s));
    }
    Reload();
}

void TCashInOutEditForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    const int columns = DBGrid1->columnCount();
    const int w = DBGrid1->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - columns - 15;
    DBGrid1->setColumnWidth(0, w * 6 / 80);
    DBGrid1->setColumnWidth(1, w * 10 / 80);
    DBGrid1->setColumnWidth(2, w - w * 6 / 80 - w * 10 / 80 - w * 12 / 80);   // "金　額" takes the rest
}
