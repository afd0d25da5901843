#include "staff/CompanionKintaiNippouForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "reports/ReportGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCompanionKintaiNippouForm::TCompanionKintaiNippouForm(TDatabase& db, TReportSinks sinks, QWidget* parent)
    : TNippouBaseForm(u"CompanionKintaiNippouForm"_s, parent), Sinks(std::move(sinks)), FDb(db),
      FSundries(ReadKintaiNippouSundries(db))
{
    setWindowTitle(u"キャスト出退勤日報"_s);
    resize(1366, 768);
    const auto button = [this](const QString& text, const char* name, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(x, 8, 120, 64);
        return b;
    };
    DisplayButton = button(u"表示"_s, "DisplayButton", 340);
    PrintButton = button(u"印刷"_s, "PrintButton", 468);
    PrintButton->setEnabled(Sinks.ReceiptsPrint);
    CloseButton()->setGeometry(1238, 8, 120, 64);
    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 84, 1350, 630);
    StringGrid1->SetTable(KintaiNippouTable({.Day = {}, .Sundries = FSundries, .Rows = {}}));
    TotalLabel = new QLabel(KintaiNippouTotalLabel(nullptr), this);
    TotalLabel->setObjectName(u"TotalLabel"_s);
    TotalLabel->setGeometry(8, 722, 1350, 36);
    QFont big = TotalLabel->font();
    big.setPixelSize(20);
    TotalLabel->setFont(big);
    connect(DisplayButton, &QPushButton::clicked, this, &TCompanionKintaiNippouForm::DisplayButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TCompanionKintaiNippouForm::PrintButtonClick);
}

TKintaiNippou TCompanionKintaiNippouForm::Read(const QDate& day)
{
    return ReadKintaiNippou(FDb, day, FSundries, GetBusinessDate(TClock::Now()));
}

void TCompanionKintaiNippouForm::DoPrint(const QDate& day)
{
    if (!Sinks.ReceiptsPrint) return;
    TWaitCursor wait;
    Sinks.QueueReceipt(KintaiNippouReceiptText(Read(day), Sinks.ReceiptText(), QString()));
}

void TCompanionKintaiNippouForm::Run(const std::function<void()>& action)
{
    const bool printable = PrintButton->isEnabled();
    for (QPushButton* b : {DisplayButton, PrintButton, CloseButton()}) b->setEnabled(false);
    try {
        TWaitCursor wait;
        if (Date().isValid())
            action();
        else
            Prompt().Warning(u"日付に誤りがあります"_s);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    }
    DisplayButton->setEnabled(true);
    CloseButton()->setEnabled(true);
    PrintButton->setEnabled(printable);
    Day()->setFocus();
}

void TCompanionKintaiNippouForm::DisplayButtonClick()
{
    Run([this] {
        FShown = Read(Date());
        StringGrid1->SetTable(KintaiNippouTable(*FShown));
        TotalLabel->setText(KintaiNippouTotalLabel(&*FShown));
    });
}

void TCompanionKintaiNippouForm::PrintButtonClick()
{
    Run([this] { DoPrint(Date()); });
}
