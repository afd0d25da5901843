#include "reports/cast/HibetuPointResultForm.h"

#include "app/SystemPreset.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

using namespace Qt::StringLiterals;

THibetuPointResultForm::THibetuPointResultForm(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TPointReportForm(u"HibetuPointResultForm"_s, u"日別ポイント成績表"_s,
                       {u"ポイント表示"_s, u"バック金額表示"_s, u"Other1表示"_s, u"Other2表示"_s}, db, settings, parent)
{
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setGeometry(972, 8, 250, 32);
    CompanionComboBox->addItem(u"全　体"_s, -1);
    {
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
    ShowList();
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, &THibetuPointResultForm::Calc);
}

HibetuPointResult::TDataKind THibetuPointResultForm::DataKind() const { return HibetuPointResult::TDataKind(std::max(Kind(), 0)); }

void THibetuPointResultForm::Calculate(const QDate& from, const QDate& to)
{
    const int code = CompanionComboBox->currentData().toInt();
    FList = HibetuPointResult::CalcPointResult(FDb, TReportPeriod(from, to, SystemPreset.UpdateTime),
                            code < 0 ? std::nullopt : std::optional<int>(code), FItems, FOmitDaily);
    FCalculated = true;
    FCalculatedSelector = CompanionComboBox->currentText();
}

void THibetuPointResultForm::ShowList()
{
    const HibetuPointResult::TDataKind kind = DataKind();
    const TReportKind figure = kind == HibetuPointResult::dkCharge || kind == HibetuPointResult::dkSales ? rkMoney : rkPoints;
    TReportTable table;
    table.Columns = {{u"DataDate"_s, u"日付"_s, rkText}, {u"Aiban"_s, u"相番件数"_s, rkCount}};
    for (TReportColumnInfo& c : table.Columns) c.CentreText = true;
    // Every item and the total bold where not zero; the settled amount on light green.
    for (const TTargetItem& item : FItems) {
        table.Columns.push_back({u"Item"_s + QString::number(item.Code), item.Name, figure});
        if (item.Code == HibetuPointResult::SettlementItem) table.Columns.back().Background = QColor(192, 220, 192);
    }
    table.Columns.push_back({u"Total"_s, u"合計"_s, figure});
    for (size_t c = 2; c < table.Columns.size(); ++c) table.Columns[c].BoldFigures = true;
    const auto value = [figure](const Currency& c) { return figure == rkMoney ? MoneyValue(c) : QVariant(c.ToDouble()); };
    for (int i = 0; i < FList.Count(); ++i) {
        const HibetuPointResult::TPointData& d = FList.Get(i);
        TReportValues row{DateText(u"m/d"_s, d.DataDate), d.TotalAiban};
        for (const Currency& c : d.Items(kind)) row.push_back(value(c));
        row.push_back(value(d.Total(kind)));
        table.Rows.push_back(std::move(row));
    }
    Grid->SetTable(table);
}

QString THibetuPointResultForm::CsvName() const { return HibetuPointResult::HibetuCsvName(DataKind(), FCalculatedSelector); }

void THibetuPointResultForm::WriteCsv(TCsvWriter& csv) const { HibetuPointResult::WriteHibetuCsv(csv, FList, FItems, DataKind()); }
