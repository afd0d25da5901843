/*
 * Lists cash-book rows and cancels the one the staff pick. A reading starts in Reload, goes
 * through the grid model and comes back into ReadRows, which fills FRows and the list's records in
 * the same order, so an index in one is an index in the other. DeleteClicked relies on this to get
 * from the list's current row to the full record. What may be cancelled, and the wording shown, is
 * decided by TSuitouCorrection.
 */
#include "devices/cash/CashInOutEditForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/cash/CashScreenParts.h"
#include "platform/db/Database.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TCashInOutEditForm::TCashInOutEditForm(TSuitouCorrection& correction, QWidget* parent)
    : TBaseForm(u"CashInOutEditForm"_s, parent), FCorrection(correction),
      FList(new TGridModel({.Read = [this] { return ReadRows(); }, .Key = {u"DateTime"_s}},
                           {{u"Time"_s, u"時刻"_s, {.Share = 6}},
                            {u"Name"_s, u"種別"_s, {.Share = 10}},
                            {u"Memo"_s, u"摘要"_s, {.Share = 52}},
                            {u"Amount"_s, u"金　額"_s, {.Share = 12, .Right = true}}},
                           this))
{
    setWindowTitle(u"現金出納訂正処理"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);
    DBGrid1 = new TCashList(*FList, u"DBGrid1"_s, this);
    DeleteButton = new QPushButton(u"取消"_s, this);
    DeleteButton->setObjectName(u"DeleteButton"_s);
    // In a QDialog an auto-default button is pressed by Enter; without this a stray Enter could
    // start a cancellation.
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

std::vector<TGridRecord> TCashInOutEditForm::ReadRows()
{
    try {
        FRows = FCorrection.Rows();
    } catch (const EDatabaseError& e) {
        // After a failed read the list is emptied rather than left with old rows, and Reload then
        // finds FRows empty and disables 取消.
        FRows.clear();
        Prompt().Error(e.FailureText(u"現金出納データ読み込み"_s));
    }
    std::vector<TGridRecord> records;
    for (const TSuitouRow& row : FRows)
        records.push_back({{u"DateTime"_s, row.DateTime},
                           {u"Time"_s, TSuitouCorrection::TimeText(row)},
                           {u"Name"_s, TSuitouCorrection::NameText(row)},
                           {u"Memo"_s, row.Memo},
                           {u"Amount"_s, TSuitouCorrection::AmountText(row)}});
    return records;
}

// The row shown selected stays so when it is still there; else the one now at its place.
void TCashInOutEditForm::Reload()
{
    FList->Refresh();
    // Has to follow Refresh, which is what refills FRows.
    DeleteButton->setEnabled(!FRows.empty());
}

void TCashInOutEditForm::DeleteClicked()
{
    const int r = FList->Current();
    if (r < 0 || r >= int(FRows.size())) return;
    // A copy, so the record asked about is the one cancelled even if FRows is refilled in between.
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
    // Read again after a failure too, so the list shows what the database now holds.
    Reload();
}
