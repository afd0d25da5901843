#include "reports/daily/HibaraiListNippouForm.h"

#include "platform/CsvWriter.h"
#include "reports/ReportOutput.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

THibaraiListNippouForm::THibaraiListNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"HibaraiListNippouForm"_s, u"日払いリスト日報"_s, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    DisplayButton = AddButton(u"表示"_s, "DisplayButton");
    CSVButton = AddButton(u"CSV"_s, "CSVButton");
    CastRadio = new QRadioButton(u"キャスト"_s, this);
    CastRadio->setObjectName(u"CastRadio"_s);
    CastRadio->setGeometry(16, ButtonTop + 52, 120, 28);
    CastRadio->setChecked(true);
    StaffRadio = new QRadioButton(u"スタッフ"_s, this);
    StaffRadio->setObjectName(u"StaffRadio"_s);
    StaffRadio->setGeometry(144, ButtonTop + 52, 120, 28);
    Finish(700);
    Memo = AddHiddenMemo(ButtonTop + 88);
    ChooseCsvFile = [this](const QString& proposed) { return CsvPathFromDialog(this, proposed); };
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        Run([this] { Queue(HibaraiReceiptText(Text(), ReadHibarai(Db(), Date(), Kind()), Kind(), Date())); });
    });
    connect(DisplayButton, &QPushButton::clicked, this, [this] {
        QString text;
        if (Run([&] { text = HibaraiMemoText(ReadHibarai(Db(), Date(), Kind()), Kind()); }, false))
            ShowMemo(Memo, text);
    });
    connect(CSVButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            const QString path = ChooseCsvFile(HibaraiCsvFileName(Date()));
            if (path.isEmpty()) return;
            TCsvWriter csv;
            WriteCsv(csv, HibaraiDayTable(ReadHibarai(Db(), Date(), Kind()), Kind()));
            csv.Save(path);
        }, false);
    });
}

THibaraiKind THibaraiListNippouForm::Kind() const { return StaffRadio->isChecked() ? hkStaff : hkCast; }
