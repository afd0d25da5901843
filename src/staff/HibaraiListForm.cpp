#include "staff/HibaraiListForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "platform/db/Database.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int TopHeight = 132;   // the range, the choice and the buttons

QPushButton* Button(QWidget* parent, const QString& text, const char* name, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(x, 8, 110, 64);
    return b;
}

} // namespace

THibaraiListForm::THibaraiListForm(TDatabase& db, TReportSinks sinks, QWidget* parent)
    : TGeppouBaseForm(u"HibaraiListForm"_s, parent), Sinks(std::move(sinks)), FDb(db)
{
    setWindowTitle(u"日払いリスト印刷"_s);
    resize(820, 720);
    RadioButton1 = new QRadioButton(u"女子キャスト"_s, this);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton1->setGeometry(8, 92, 160, 28);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(u"男子スタッフ"_s, this);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton2->setGeometry(176, 92, 160, 28);
    DisplayButton = Button(this, u"表示"_s, "DisplayButton", 340);
    PrintButton = Button(this, u"印刷"_s, "PrintButton", 456);
    CSVButton = Button(this, u"CSV"_s, "CSVButton", 572);
    CloseButton()->setGeometry(702, 8, 110, 64);
    // A terminal whose receipts do not print has nothing to print on.
    PrintButton->setEnabled(Sinks.ReceiptsPrint);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(20);
    Memo1->setFont(fixed);
    Memo1->setGeometry(8, TopHeight, 804, 580);
    connect(DisplayButton, &QPushButton::clicked, this, &THibaraiListForm::DisplayButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &THibaraiListForm::PrintButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &THibaraiListForm::CSVButtonClick);
}

void THibaraiListForm::showEvent(QShowEvent* e)
{
    TGeppouBaseForm::showEvent(e);
    if (FMaxHeight != 0) return;
    // At first only the range, the choice and the buttons show; the list opens the rest.
    FMaxHeight = height();
    resize(width(), TopHeight);
}

std::optional<THibaraiList> THibaraiListForm::Read()
{
    const QDate from = DateFrom(), to = DateTo();
    if (!from.isValid() || !to.isValid()) {
        Prompt().Warning(u"日付に誤りがあります"_s);
        return std::nullopt;
    }
    return ReadHibaraiList(FDb, from, to, RadioButton1->isChecked() ? THibaraiList::Casts : THibaraiList::Staff);
}

void THibaraiListForm::Run(const std::function<void()>& action)
{
    const bool printable = PrintButton->isEnabled();
    for (QPushButton* b : {PrintButton, DisplayButton, CloseButton(), CSVButton}) b->setEnabled(false);
    try {
        TWaitCursor wait;
        action();
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    }
    for (QPushButton* b : {DisplayButton, CloseButton(), CSVButton}) b->setEnabled(true);
    PrintButton->setEnabled(printable);
}

void THibaraiListForm::DisplayButtonClick()
{
    Run([this] {
        Memo1->clear();
        const std::optional<THibaraiList> list = Read();
        if (!list) return;
        Memo1->setPlainText(HibaraiMemoLines(*list).join(u'\n'));
        if (FMaxHeight > height()) resize(width(), FMaxHeight);
        ToFields().Day->setFocus();
    });
}

void THibaraiListForm::PrintButtonClick()
{
    Run([this] {
        const std::optional<THibaraiList> list = Read();
        if (!list || !Sinks.ReceiptsPrint) return;
        Sinks.QueueReceipt(HibaraiReceiptText(*list, Sinks.ReceiptText(), QString()));
        FromFields().Day->setFocus();
    });
}

void THibaraiListForm::CSVButtonClick()
{
    Run([this] {
        const std::optional<THibaraiList> list = Read();
        if (!list) return;
        SaveReportCsv(this, Sinks, HibaraiCsvName(list->From, list->To), [&list](TCsvWriter& csv) {
            WriteCsv(csv, HibaraiTable(*list));
            return true;
        });
    });
}
