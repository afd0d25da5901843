#pragma once
// The store lists of the monthly menu, each a thin screen over its headless calculator:
//
//  - "売掛金一覧表" (UrikakeGeppouReport, button 7, a declared report): 印刷 previews the receivables per member;
//  - "売上実績集計" (JissekiShuukeiReport, 16) and "案内所売上集計" (GuideReport, 21), declared
//    reports: text in a memo (the form opens collapsed to its dates and buttons, "表示" shows the
//    text and the form's whole height), printed on this terminal's receipt printer; the summary
//    also as CSV;
//  - "削除伝票一覧" (DeleteReceiptListReport, 26, a declared report) with the viewer "レシート表示"
//    (TReceiptDiplayForm) and "領収証発行履歴" (ReceiptPrintLogReport, 29, a declared report);
//  - "日別経費出金月報" (HibetsuKeihiGeppouReport, 30, a declared report): A4 pages of ten payout kinds and CSV;
//  - "担当者別未収金リスト" (MishuukinListReport, 31, a declared report): one person's members
//    owing money at a day;
//  - "会計データCSV出力" (KaikeiDataCsvReport, 32, a declared report) and "棚卸実在庫入力履歴"
//    (RealStockEditListReport, 33, a declared report).
//
// Their files and A4 pages go to the TReportSinks they are given, whose store line heads the
// pages. While a run goes the screen's buttons are disabled; they come back on every path, and a
// failure is shown in the standard error box.

#include "app/forms/BaseForm.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/HibetsuKeihi.h"
#include "reports/monthly/JissekiShuukei.h"
#include "reports/monthly/MishuukinList.h"
#include "reports/monthly/ReceiptLists.h"

#include <functional>

class QPlainTextEdit;
class TDatabase;
class TGeppouDataModule;

// "売掛金一覧表": "印刷" reads the dates shown, leaving out what the two boxes say, and previews
// the receivables per member.
TReportSpec UrikakeGeppouReport(TDatabase& db);

// The memo reports of a range: their buttons in a row under the two date rows, the memo below
// filled by a line of the receipt printer's width. Each press reads the dates shown and warns
// of dates the fields do not make; "印刷" is on only where this terminal's receipts print.
//
// "売上実績集計": "表示" shows the summary at the printer's width, "印刷" prints it without the
// journal copy, "CSV出力" writes its captions and values.
TReportSpec JissekiShuukeiReport(TGeppouDataModule& geppou);
// "案内所売上集計": "表示" shows the desks (42 wide), "印刷" prints them with the journal copy.
TReportSpec GuideReport(TDatabase& db);

class TReceiptDiplayForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReceiptDiplayForm(QWidget* parent);
    // Shows the text without the printer's control sequences, modally.
    int Execute(const QString& data);

    QPlainTextEdit* Memo1;

protected:
    void FitToScreen() override {}
};

// What shows a deleted receipt's journal text for a screen: ShowReceiptText in the program.
using TReceiptViewer = std::function<void(QWidget* owner, const QString& printData)>;
// Shows the text in TReceiptDiplayForm over owner.
void ShowReceiptText(QWidget* owner, const QString& printData);

// "削除伝票一覧": "集計" lists the deleted and cancelled sales of the dates shown, "印刷" the
// list on A4 (also without rows); "レシート表示" (DisplayButton), on while the row selected
// has its journal text, and a double click on such a row show the text through view.
// journalMonths: how long the journal keeps the texts (the note under the grid).
TReportSpec DeleteReceiptListReport(TDatabase& db, int journalMonths, TReceiptViewer view = ShowReceiptText);

// "領収証発行履歴": "表示" (DisplayButton) lists the formal receipts issued in the dates shown;
// "CSV出力" writes what was listed once it has rows.
TReportSpec ReceiptPrintLogReport(TDatabase& db);

// "日別経費出金月報": each of "印刷" and "CSV出力" calculates the dates shown (more than 31 days
// refused with a warning) and shows the pages or writes the file.
TReportSpec HibetsuKeihiGeppouReport(TDatabase& db);

// "担当者別未収金リスト": the person picked (TantouComboBox) and the day listed on "集計", the
// total owed under the grid (EditCurrency1); the file and the page, headed by the person, once
// someone owes.
TReportSpec MishuukinListReport(TDatabase& db);

// "会計データCSV出力": "CSV出力" writes the journal of the dates shown (WriteKaikeiCsv) to the
// file named after the sinks' store.
TReportSpec KaikeiDataCsvReport(TDatabase& db);

// "棚卸実在庫入力履歴": "表示" (BitBtn1) lists the stock counts entered in the dates shown.
TReportSpec RealStockEditListReport(TDatabase& db);
