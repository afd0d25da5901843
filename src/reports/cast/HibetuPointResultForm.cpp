/*
 * Shows the daily point figures in a form of its own: the constructor fills the cast picker and
 * the item list, Calculate stores the rows in FList, and ShowList and WriteCsv both build their
 * table from those rows, so grid and file agree. Picking a cast starts a calculation.
 */
#include "reports/cast/HibetuPointResultForm.h"

#include "app/SystemPreset.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

using namespace Qt::StringLiterals;

THibetuPointResultForm::THibetuPointResultForm(TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks,
                                               QWidget* parent)
    : TPointReportForm(u"HibetuPointResultForm"_s, u"日別ポイント成績表"_s,
                       {u"ポイント表示"_s, u"バック金額表示"_s, u"Other1表示"_s, u"Other2表示"_s}, db, settings,
                       std::move(sinks), parent)
{
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setGeometry(972, 8, 250, 32);
    CompanionComboBox->addItem(u"全　体"_s, -1);
    {
        // The block ends this transaction before HibetuItems goes to the database.
        TTransactionScope scope(db, {.ReadOnly = true});
        TQuery q(scope.Transaction(),
                 u"SELECT \"Code\", \"Name\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
        q.Open();
        while (q.Next()) CompanionComboBox->addItem(q.Field(1).AsString(), int(q.Field(0).AsInteger()));
        scope.Commit();
    }
    FItems = HibetuPointResult::HibetuItems(db, FShareTableCharge);
    Note->setText(HibetuPointResult::TotalNote());
    Grid->SetFixedColumns(1);
    // FList is still empty, so this shows only the titles. The picker is connected afterwards, as
    // filling it would already start a calculation.
    ShowList();
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, &THibetuPointResultForm::Calc);
}

// A negative Kind() counts as dkPoint.
HibetuPointResult::TDataKind THibetuPointResultForm::DataKind() const { return HibetuPointResult::TDataKind(std::max(Kind(), 0)); }

void THibetuPointResultForm::Calculate(const QDate& from, const QDate& to)
{
    const int code = CompanionComboBox->currentData().toInt();
    FList = HibetuPointResult::CalcPointResult(FDb, TReportPeriod(from, to, SystemPreset.UpdateTime),
                            code < 0 ? std::nullopt : std::optional<int>(code), FItems, FOmitDaily);
    // Set only after the calculation has succeeded, so a failed one leaves the previous name with
    // the previous rows.
    FCalculated = true;
    FCalculatedSelector = CompanionComboBox->currentText();
}

void THibetuPointResultForm::ShowList() { Grid->SetTable(HibetuPointResult::HibetuTable(FList, FItems, DataKind())); }

QString THibetuPointResultForm::CsvName() const { return HibetuPointResult::HibetuCsvName(DataKind(), FCalculatedSelector); }

// The member hides the free function of the same name, hence the leading colons.
void THibetuPointResultForm::WriteCsv(TCsvWriter& csv) const
{
    ::WriteCsv(csv, HibetuPointResult::HibetuTable(FList, FItems, DataKind()));
}
