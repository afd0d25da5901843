#include "reports/daily/ReceiptJournalBRForm.h"

#include "devices/PrinterText.h"
#include "devices/ReceiptText.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "reportengine/BRDBText.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportPreview.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Millimetres: the printable width of A4 portrait, the gap between the columns and a column.
constexpr double PageWidth = 190;
constexpr double ColumnSpace = 3;
constexpr double ColumnWidth = (PageWidth - 2 * ColumnSpace) / 3;

// One byte a column, as on the receipt: 48 columns of 7 points fit a page column.
const QString JournalFontFamily = u"Noto Sans Mono CJK JP"_s;

} // namespace

TReceiptJournalBRForm::TReceiptJournalBRForm(QTextStream& journal) : FJournal(journal)
{
    BandReport1.ReportTitle = u"レシートジャーナル"_s;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Page().SetColumns(3);
    BandReport1.Page().SetColumnSpace(ColumnSpace);
    BandReport1.Font = QFont(ReportFontFamily, 9);
    // A run reads the journal afresh, so the preview offers no print of its own: "印刷" of the
    // screen prints.
    UseReportPreview(BandReport1, TPreviewPrint::Hidden);

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(240);
    PlaceControl<TBRLabel>(header, 0, 0, PageWidth, 9, 18, TAlignment::taCenter).SetCaption(u"レシートジャーナル"_s);
    DataDate = &PlaceControl<TBRLabel>(header, 0, 12, 90, 5, 10);
    StoreName = &PlaceControl<TBRLabel>(header, 100, 12, PageWidth - 100, 5, 10, TAlignment::taRightJustify);
    TBRLabel* printed = &PlaceControl<TBRLabel>(header, 100, 17.5, PageWidth - 100, 4.5, 8, TAlignment::taRightJustify);
    PlaceShape(header, TBRShapeType::brsHorLine, 0, 23, PageWidth, 0.5);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(30);
    BRLabel2 = &PlaceControl<TBRLabel>(detail, 0, 0, ColumnWidth, 3, 7);
    BRLabel2->Font = QFont(JournalFontFamily, 7);
    BRLabel2->WordWrap = false;
    detail.BeforePrint = [this](TBRCustomBand&, bool& printBand) { printBand = PrintsLine(BRLabel2->Caption()); };

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(footer, PageWidth / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter)
        .SetData(TBRSysDataType::brsPageNumber);

    BandReport1.BeforePrint = [this, printed](TCustomBandReport&, bool& printReport) {
        printed->SetCaption(u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()));
        FJournal.seek(0);
        printReport = !FJournal.atEnd();
    };
    BandReport1.OnNeedData = [this](QObject*, bool& moreData) { BandReport1NeedData(moreData); };
}

TReceiptJournalBRForm::~TReceiptJournalBRForm() = default;

bool TReceiptJournalBRForm::PrintsLine(const QString& line)
{
    return !line.isEmpty() && line != u"ご利用ありがとうございました。"_s && !line.contains(u"割り勘"_s)
           && !line.contains(u"-------"_s) && !line.contains(u"商  品  名"_s);
}

void TReceiptJournalBRForm::BandReport1NeedData(bool& moreData)
{
    moreData = !FJournal.atEnd();
    if (!moreData) return;
    // The journal keeps the double-width switch of a title; on paper it would be stray bytes.
    // It holds the text in the printer's code page, whose backslash the page shows as "¥".
    BRLabel2->SetCaption(PrintedText(FJournal.readLine().remove(PosEsc::DoubleWide)));
    // The line just read is the journal's last, its closing "=" line: not printed.
    moreData = !FJournal.atEnd();
}

void TReceiptJournalBRForm::Output(TOutput output, const QString& path)
{
    FJournal.seek(0);
    if (FJournal.atEnd()) return;
    OutputBandReport(BandReport1, output, path);
}
