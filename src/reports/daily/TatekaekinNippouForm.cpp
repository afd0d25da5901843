#include "reports/daily/TatekaekinNippouForm.h"

#include "reports/ReportGrid.h"
#include "reports/daily/ReceiptReport.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const TReportColumns<TTatekaekinRow> TatekaekinColumns{
    {u"ReceiptNo"_s, u"伝票番号"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(QString::number(r.ReceiptNo)); }, 10},
    {u"CheckOutTime"_s, u"時刻"_s, rkTime, [](const TTatekaekinRow& r) { return QVariant(r.CheckOutTime); }, 7},
    {u"MemberNo"_s, u"会員番号"_s, rkText,
     [](const TTatekaekinRow& r) { return QVariant(QString::number(r.MemberNo).rightJustified(8, u'0')); }, 10},
    {u"MemberName"_s, u"会員氏名"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(r.MemberName); }, 14},
    {u"KindName"_s, u"品　名"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(r.KindName); }, 20},
    {u"Amount"_s, u"金額"_s, rkCount, [](const TTatekaekinRow& r) { return QVariant(qint64(r.Amount.Round())); }, 10},
};

} // namespace

TTatekaekinNippouForm::TTatekaekinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"TatekaekinNippouForm"_s, u"立替金日報"_s, db, std::move(outputs), parent)
{
    CalcButton = AddButton(u"集計"_s, "CalcButton");
    AddButton(u"印刷"_s, "PrintButton");
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(8, ButtonTop + 56, DesignWidth - 16, 400);
    DBGrid1->SetTable(Tabulate(TatekaekinColumns, FRows));
    Finish(ButtonTop + 464);
    UpdateButtons();
    connect(CalcButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            FRows.clear();
            FDay = Date();
            FRows = ReadTatekaekin(Db(), Period());
            DBGrid1->SetTable(Tabulate(TatekaekinColumns, FRows));
        });
    });
    // The counted day is printed, whatever the fields show by then.
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            TReceiptReport r(Text());
            r.Header(u"立替金日報"_s, Outputs().StoreName, FDay).Empty().Empty();
            Queue(TatekaekinReceiptText(FRows, r));
        });
    });
}

void TTatekaekinNippouForm::UpdateButtons()
{
    PrintButton->setEnabled(!FRows.empty());
}
