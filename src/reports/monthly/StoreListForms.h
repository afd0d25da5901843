#pragma once
// The store lists of the monthly menu, each a thin screen over its headless calculator:
//
//  - "売掛金一覧表" (UrikakeGeppouReport, button 7, a declared report): 印刷 previews the receivables per member;
//  - "売上実績集計" (TJissekiShuukeiForm, 16) and "案内所売上集計" (TGuideReportForm, 21): text in a
//    memo (the form opens collapsed to its dates and buttons, "表示" shows the text and the
//    form's whole height), printed on this terminal's receipt printer; the summary also as CSV;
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

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/HibetsuKeihi.h"
#include "reports/monthly/JissekiShuukei.h"
#include "reports/monthly/MishuukinList.h"
#include "reports/monthly/ReceiptLists.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDatabase;
class TGeppouDataModule;
class TReceiptModule;

// This terminal's receipt printer, where the memo reports print.
struct TMemoPrinter {
    TReceiptModule* Receipts = nullptr;   // none: nothing can be printed on a receipt printer
    QString PaperCut;
    bool PrintRefused = false;            // a back-office terminal or the pantry prints no receipt

    bool MayPrint() const { return Receipts && !PrintRefused; }
};

// "売掛金一覧表": "印刷" reads the dates shown, leaving out what the two boxes say, and previews
// the receivables per member.
TReportSpec UrikakeGeppouReport(TDatabase& db);

// A text report in a memo that opens collapsed; "表示" restores the designed height.
class TMemoReportForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    int Execute() { return exec(); }
    TReportSinks Sinks;

    QPushButton* PrintButton = nullptr;
    QPushButton* DisplayButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    bool Collapsed() const { return height() < FMaxHeight; }

protected:
    TMemoReportForm(const QString& name, const QString& title, TReportSinks sinks, TMemoPrinter printer,
                    QWidget* parent);
    void FitToScreen() override;
    void resizeEvent(QResizeEvent* e) override;
    // Shows the memo at the form's whole height, centred on the screen.
    void Restore();
    int Width() const;   // the printer's columns: 42 or 48

    TMemoPrinter FPrinter;

private:
    int FMaxHeight = 0;
};

class TJissekiShuukeiForm : public TMemoReportForm {
    Q_OBJECT
public:
    TJissekiShuukeiForm(TGeppouDataModule& geppou, TReportSinks sinks, TMemoPrinter printer, QWidget* parent);

    QPushButton* CSVButton;

private:
    void DisplayButtonClick();
    void PrintButtonClick();
    void CSVButtonClick();
    bool Calc(QStringList& captions, QStringList& values);

    TGeppouDataModule& FGeppou;
};

class TGuideReportForm : public TMemoReportForm {
    Q_OBJECT
public:
    TGuideReportForm(TDatabase& db, TReportSinks sinks, TMemoPrinter printer, QWidget* parent);

private:
    void DisplayButtonClick();
    void PrintButtonClick();

    TDatabase& FDb;
};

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
