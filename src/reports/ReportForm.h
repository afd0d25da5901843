#pragma once
// One report screen for every declared report. A report is a TReportDefinition (below: each
// field says what it adds to the screen); TReportForm runs any definition, and where the results
// go is the TReportSinks it is given (the CSV path asked, the page shown, the store line), so a
// test swaps a sink, never a screen's hook. The name is the form's object name, which the
// authority check and the tests go by.
//
// The buttons follow the definition: "集計" where the frame has a place for it, the CSV button
// where the definition writes a file, "印刷" where it makes a page, then its own actions. A
// screen with a grid shows what it listed (on "集計" or the run button the definition names, or
// without one on opening and on Enter in a date field) and prints and writes that, the outputs
// waiting until a day is listed (and, unless the definition says otherwise, has rows); a screen
// without one computes afresh for the dates shown at each press. Every press is one run: the
// buttons disabled and the hourglass while it computes, both back on every path, a failure in
// the standard error box, then the focus back on the dates. A day the fields do not make beeps
// and keeps the focus; a range whose rows make no two dates from 1997 warns "日付に誤りがあります"
// and goes neither to its calculator nor to an action of the dates. The person picked, the
// box's state and the view chosen go to the calculator and the outputs with the dates.
//
//     TReportDefinition ReserveListReport(TDatabase& db)
//     {
//         return {.Name = u"ReserveListForm"_s, .Caption = u"予約一覧"_s, .Frame = DayListFrame,
//                 .Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> { return …; },
//                 .Page = RowsPage(u"予約一覧表"_s, [](const TReportDates& d) { return NippouDayHeading(d.From); })};
//     }
//     screens.OperationScreens[omReserveList] = ReportScreen(modules, [&modules] { return ReserveListReport(modules.Database()); });

#include "app/forms/BaseForm.h"
#include "app/forms/ReportDateFields.h"
#include "reports/ReportKeys.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPeople.h"
#include "reports/ReportTable.h"
#include "reports/RowsReport.h"

#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class TCsvWriter;
class TDataModules;
class TReportForm;
class TReportGrid;

enum TReportPeriodKind { rpDay, rpRange };

// The dates a report runs over (From == To for one day).
struct TReportDates {
    QDate From, To;
    // The person picked (with a person picker) and whether the setting box is ticked (with one).
    TReportPerson Person;
    bool Ticked = false;
    int View = 0;   // the view chosen (with view choices)
};

// Where a report screen's parts stand, in design pixels. A button the definition has no use for is
// not made, nor "集計" where Run is empty; a frame without a grid has GridTop 0.
struct TReportFrame {
    QSize Size;
    QRect Run, Csv, Print, Close;
    int GridTop = 0;        // the grid from here down to the form's bottom
    bool Centred = true;    // scaled to the design size and centred; false: filling the screen
    QRect Person, Setting;  // the person picker and the setting box, where the definition has them
    // The first of the definition's actions; each next one stands its width and 8 to the right.
    QRect Actions;
    // A memo of receipt lines from here to the form's bottom, hidden (the form ending above it)
    // until ShowMemo; 0: none.
    int MemoTop = 0;
    // Whether a receipt line (the sinks' ReceiptChars) fills the memo's width: its font sized
    // to the memo as scaled, its lines never wrapped, its scroll bar always shown; false: a
    // fixed size by the printer's width.
    bool MemoFitsLine = false;
    // The first of the view choices; the others follow two to a row, each of its size and 4
    // apart. With ViewTabs: the tab bar "PageControl1" holding the choices as its tabs.
    QRect Views;
    bool ViewTabs = false;
};

// A day's report on A4 under its date fields.
inline const TReportFrame NippouFrame{.Size = {560, 120}, .Print = {8, 64, 110, 44}, .Close = {442, 64, 110, 44}};
// A day's list on the screen, listed on opening.
inline const TReportFrame DayListFrame{.Size = {900, 640}, .Print = {8, 48, 110, 40}, .Close = {782, 48, 110, 40}, .GridTop = 96};
// A day's list on the screen, listed on "集計".
inline const TReportFrame DailyListFrame{.Size = {1000, 640},
                                         .Run = {8, 48, 110, 40},
                                         .Csv = {126, 48, 110, 40},
                                         .Print = {244, 48, 110, 40},
                                         .Close = {882, 48, 110, 40},
                                         .GridTop = 96};
// A range report under its two date rows, filling the screen.
inline const TReportFrame RangeFrame{
    .Size = {403, 160}, .Csv = {104, 96, 90, 50}, .Print = {200, 96, 90, 50}, .Close = {305, 96, 90, 50}, .Centred = false};
// A list filling the staff's screen: the dates, "集計" and the CSV button along the top, the
// grid below.
inline const TReportFrame ScreenListFrame{.Size = {1366, 768},
                                          .Run = {340, 8, 120, 64},
                                          .Csv = {468, 8, 120, 64},
                                          .Close = {1236, 8, 120, 64},
                                          .GridTop = 84,
                                          .Centred = false};

// A receipt-printer report's screen of the given height: its actions in a row under the day,
// the close button at the row's right end.
inline TReportFrame ReceiptFrame(int height, int memoTop = 0)
{
    return {.Size = {560, height}, .Close = {442, 64, 110, 44}, .Actions = {8, 64, 110, 44}, .MemoTop = memoTop};
}

// A made A4 report: the layout that fills it and its band report; none when there is nothing to
// print.
class TReportPage {
public:
    TReportPage() = default;
    template <class Layout>
    explicit TReportPage(std::unique_ptr<Layout> layout) : FBand(&layout->BandReport1), FLayout(std::move(layout))
    {
    }
    TBandReport* Band() const { return FBand; }

private:
    TBandReport* FBand = nullptr;
    std::shared_ptr<void> FLayout;
};

// The page of a report: made from the dates, the table and the store line.
using TReportPageMaker = std::function<TReportPage(const TReportDates& dates, const TReportTable& table, const QString& storeLine)>;
// The table on A4 (TRowsReport) under title, the store line and the dates' heading; no page
// without rows unless the look prints an empty table.
TReportPage RowsPage(const QString& title, const QStringList& headings, const TReportTable& table, TRowsLook look = {});
TReportPageMaker RowsPage(const QString& title, std::function<QString(const TReportDates& dates)> heading,
                          TRowsLook look = {});

// A named button of a definition's row and what it does with the day in the fields, or (DoDates
// instead of Do) with the dates of a range.
struct TReportAction {
    QString Caption;
    const char* Name = "";   // the button's object name; "PrintButton" becomes TReportForm::PrintButton
    std::function<void(TReportForm& form, const QDate& day)> Do;
    // The dates in the fields as they stand (either may be null: the action refuses what it
    // must), with the person picked and the box's state.
    std::function<void(TReportForm& form, const TReportDates& dates)> DoDates;
    // Whether the button is on after a run; none: always (a PrintButton as the outputs are).
    std::function<bool()> Enabled;
    // A receipt printed on this terminal: the button is on only where its receipts print
    // (TReportSinks::ReceiptsPrint) and Enabled says; elsewhere a press does nothing.
    bool PrintsReceipt = false;
    bool FocusDay = true;    // after it ran through, the focus on the day (DoDates: the to row's)
    // The hourglass over the whole run; false for an action that asks something (a file's path)
    // and shows the hourglass itself while it computes.
    bool Hourglass = true;
    // An action on the listed row selected: whether it works on that row; its button is on only
    // while a row is selected that it works on (and Enabled says), set again as the selection
    // moves. None: an action on the day.
    std::function<bool(int row)> ForRow;
    // Where the button stands when not in the row (another button between); empty: in the row.
    QRect Place;
};

struct TReportDefinition {
    QString Name;
    // The caption; empty: that of the key's row in the menus' table.
    std::optional<TReportKey> Key;
    QString Caption;
    TReportPeriodKind Period = rpDay;
    TReportFrame Frame;
    // The button that lists (in the frame's Run): its caption and object name (CalcButton).
    QString RunCaption = QStringLiteral("集計");
    const char* RunName = "CalcButton";
    // The table of the dates; none when the calculator refused them (it has said why). A definition
    // whose page reads its own figures has none.
    std::function<std::optional<TReportTable>(const TReportDates& dates)> Calc;
    // What the screen sets up beyond the frame once its widgets are made (the grid's column
    // widths, a label, a double click).
    std::function<void(TReportForm& form)> SetUp;
    // The page "印刷" shows; none: no "印刷".
    TReportPageMaker Page;
    // The CSV file: the name proposed for the dates (none: no CSV button) and what it holds (by
    // default the table as WriteCsv writes it).
    std::function<QString(const TReportDates& dates)> CsvFileName;
    std::function<void(TCsvWriter& csv, const TReportTable& table)> Csv;
    QString CsvCaption = QStringLiteral("CSV出力");
    // Whether the outputs of a listing grid work on a day without rows.
    bool OutputsWhenEmpty = true;
    // A grid listed on opening lists again on Enter in a date field, which then moves the focus
    // on to the next field; true: the focus stays in the field.
    bool EnterStays = false;
    // Whether a listing has anything to output, where its rows are more than that (a row of
    // captions); none: whether it has rows.
    std::function<bool(const TReportTable& table)> Filled;
    // The people of the person picker (read on opening) and the picker's object name; none: no
    // picker. Nothing is listed without a person picked.
    std::function<std::vector<TReportPerson>()> People;
    QString PeopleName;
    // A check box bound to a shared setting: ticked as Read says on opening, Write given its
    // state on closing when it was changed. Without Write the box is the screen's own: a change
    // goes to the calculator and is never stored.
    struct TSettingBox {
        QString Caption;
        std::function<bool()> Read;
        std::function<void(bool ticked)> Write;
        bool AtOnce = false;   // written as soon as it is clicked instead
        // The grid's table while nothing is listed, for the box's state: shown on opening and
        // after each change of the box, which drops the listing (the outputs wait for the
        // next); none: a change keeps the listing.
        std::function<TReportTable(bool ticked)> Unlisted;
    };
    std::optional<TSettingBox> SettingBox;
    // A double click on a row of the listing (of the dates listed); true when it changed what
    // the row shows: listed again, the row selected.
    std::function<bool(TReportForm& form, const TReportDates& listed, int row)> RowDoubleClick;
    // The row of named buttons after "集計" (in the frame's Actions).
    std::vector<TReportAction> Actions;
    // What the screen reads for the day in the fields as it shows and whenever a date field is
    // left making a day (a run that keeps the focus).
    std::function<void(TReportForm& form, const QDate& day)> ReadDay;
    // The view choices (radio buttons "RadioButton1" …, the first chosen on opening; or the
    // frame's ViewTabs) and the table of what was listed in the view listed.View, made from what
    // the calculator kept: choosing another view shows the listing in it without calculating
    // again (with nothing listed yet, it lists).
    QStringList Views;
    std::function<TReportTable(const TReportDates& listed)> Retabulate;
    // Whether the views beyond the first detail what the first listed (one person's days of the
    // whole store's period): offered once the first view lists rows, withdrawn (the first view
    // shown again) when a date changes, the person picker standing with them alone. A choice of
    // the definition's own that changes what a listing would show (an option box of its SetUp)
    // withdraws the listing with Unlist.
    bool DetailViews = false;
    // What the screen changes as a view is shown, on opening too (the grid's fixed columns, a
    // button's caption).
    std::function<void(TReportForm& form, int view)> ViewShown;
};

class TReportForm : public TBaseForm {
    Q_OBJECT
public:
    TReportForm(TReportDefinition definition, TReportSinks sinks, QWidget* parent = nullptr);
    ~TReportForm() override;

    int Execute() { return exec(); }

    // Lists the dates in the fields on the grid; false (after a beep) when they make no day.
    bool List();

    // The date fields: of a day (From), or the from and the to rows of a range.
    const TReportDateFields& FromFields() const { return FFrom; }
    const TReportDateFields& ToFields() const { return FTo; }
    TEditNumX* Year() const { return FFrom.Year; }
    TEditNumX* Month() const { return FFrom.Month; }
    TEditNumX* Day() const { return FFrom.Day; }

    // Runs an action on the day in the fields as an action button does; false when the fields
    // make no day (nothing runs then) or it failed.
    bool Perform(const std::function<void(const QDate& day)>& action, bool focusDay, bool hourglass = true);
    // Chooses the person of code in the picker, which lists (as choosing them there does);
    // nothing when they are not among its people.
    void ChoosePerson(int code);
    // Sets the buttons that depend on the screen's state (after every run).
    void UpdateButtons();
    // The listed row selected in the grid; -1 when none.
    int SelectedRow() const;
    // Shows the frame's memo with text, the form grown down to it.
    void ShowMemo(const QString& text);
    // Forgets the listing: the grid shows columns (a table without rows), the outputs wait for
    // the next listing, the first view is shown and detail views are withdrawn.
    void Unlist(const TReportTable& columns);

    TReportSinks Sinks;

    QPushButton* CalcButton = nullptr;
    QPushButton* CSVButton = nullptr;
    QPushButton* PrintButton = nullptr;
    TReportGrid* DBGrid1 = nullptr;
    QComboBox* PersonBox = nullptr;
    QCheckBox* SettingBox = nullptr;
    QPlainTextEdit* Memo = nullptr;
    std::vector<QRadioButton*> ViewButtons;
    QTabBar* ViewTabs = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void FitToScreen() override;
    void showEvent(QShowEvent* e) override;

private:
    // The dates in the fields; none (after a beep, the focus on the day) when a day's fields
    // make no date.
    std::optional<TReportDates> Dates();
    // The table of the dates; none when refused.
    std::optional<TReportTable> Calc(const TReportDates& dates);
    std::optional<std::pair<TReportDates, TReportTable>> Subject();
    // Runs action with the buttons disabled, a failure in the error box; true when it ran through.
    bool Guard(const std::function<void()>& action);
    // As Perform, on the dates in the fields (an action's DoDates).
    bool PerformOnDates(const std::function<void(const TReportDates& dates)>& action, bool focusDay, bool hourglass);
    // Guard under the hourglass where asked, then the focus on focus (where given) when it ran through.
    bool Act(const std::function<void()>& action, QWidget* focus, bool hourglass);
    void Run(const std::function<void()>& action);
    void Print();
    void WriteCsvFile();
    QPushButton* AddButton(const QString& caption, const char* name, const QRect& place);
    void RowDoubleClicked(int row);
    int ChosenView() const;
    // Whether the listing has anything to output.
    bool Filled() const;
    // Shows the listing in the view chosen; lists when nothing is.
    void ViewChosen();
    void ShowListing();
    // Chooses view without a signal and sets the screen up for it.
    void SetView(int view);
    void ViewShownNow();
    // Shows or hides the detail views' choices (none without DetailViews).
    void OfferDetails(bool offered);
    void AddViews(std::vector<QWidget*>& order);
    void AddMemo();
    // Runs an action of the definition's row as its button does.
    void RunAction(const TReportAction& action);
    // Forgets the listing for the setting box's state: the grid shows its Unlisted table.
    void UnlistSetting();
    bool RowActions() const;   // whether an action works on the selected row
    // Sizes the memo's font so that a receipt line fills its width beside the scroll bar.
    void FitMemoFont();

    TReportDefinition FDefinition;
    TReportDateFields FFrom, FTo;
    std::vector<QPushButton*> FButtons;
    std::vector<QPushButton*> FActionButtons;   // one per action of the definition
    // What the grid lists, and for which dates.
    std::optional<TReportDates> FListed;
    TReportTable FTable;
    std::vector<TReportPerson> FPeople;
    bool FSettingRead = false;   // the setting box's state on opening
};

// Shows the report of definition modally over owner, with the program's sinks.
void ShowReport(TReportDefinition definition, TDataModules& modules, QWidget* owner);
// A registry entry (TReportScreens) showing the report make gives at each opening.
std::function<void(QWidget* owner)> ReportScreen(TDataModules& modules, std::function<TReportDefinition()> make);
