/*
 * Builds a report's window from its TReportDefinition and takes it from date fields to grid, page
 * or CSV file. Dates reads and checks the fields, Calc computes a table, and List shows it and
 * keeps it with its dates in FTable and FListed. Outputs go through Subject, which takes that kept
 * pair when there is a grid and computes afresh when there is none. Work started by the report's
 * buttons runs through Guard, which disables them meanwhile, reports exceptions and ends with
 * UpdateButtons, so the button states follow the listing.
 */
#include "reports/ReportForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

TReportPage RowsPage(const QString& title, const QStringList& headings, const TReportTable& table, TRowsLook look)
{
    // The default page has no band, and Print shows nothing for such a page.
    if (table.Rows.empty() && !look.PrintsEmpty) return {};
    return TReportPage(std::make_unique<TRowsReport>(title, headings, table, look));
}

TReportPageMaker RowsPage(const QString& title, std::function<QString(const TReportDates& dates)> heading, TRowsLook look)
{
    // The heading is made when the page is, from the dates passed in, so it names the period
    // printed and not the one known when the maker was built.
    return [title, heading = std::move(heading), look](const TReportDates& dates, const TReportTable& table,
                                                       const QString& storeLine) {
        return RowsPage(title, {storeLine, heading(dates)}, table, look);
    };
}

void ShowReport(TReportDefinition definition, TDataModules& modules, QWidget* owner)
{
    TReportForm form(std::move(definition), ReportSinks(modules), owner);
    form.Execute();
}

std::function<void(QWidget* owner)> ReportScreen(TDataModules& modules, std::function<TReportDefinition()> make)
{
    // modules is held by reference and must outlive the returned function; make runs at each
    // opening, so each form gets a definition of its own.
    return [&modules, make = std::move(make)](QWidget* owner) { ShowReport(make(), modules, owner); };
}

namespace {

// Whether a range's two dates, as they stand in the rows, are dates the rows take; warns when not.
bool RangeDatesValid(const TReportDates& dates)
{
    const auto taken = [](const QDate& d) { return d.isValid() && d.year() >= TReportDateFields::RangeMinYear; };
    if (taken(dates.From) && taken(dates.To)) return true;
    Prompt().Warning(u"日付に誤りがあります"_s);
    return false;
}

} // namespace

// The base is initialised before the members, so definition.Name is read before definition is
// moved into FDefinition. From there on the constructor reads FDefinition alone.
TReportForm::TReportForm(TReportDefinition definition, TReportSinks sinks, QWidget* parent)
    : TBaseForm(definition.Name, parent), Sinks(std::move(sinks)), FDefinition(std::move(definition))
{
    setWindowTitle(FDefinition.Caption.isEmpty() && FDefinition.Key ? ReportCaption(*FDefinition.Key) : FDefinition.Caption);
    const TReportFrame& frame = FDefinition.Frame;
    resize(frame.Size);
    if (FDefinition.Period == rpDay) FFrom = TReportDateFields::DayRow(this);
    else std::tie(FFrom, FTo) = TReportDateFields::RangeRows(this);
    // Collects the widgets in the order Tab visits them: dates, person, buttons, views, close. A
    // day report has no FTo fields, and their null pointers keep them out.
    std::vector<QWidget*> order{FFrom.Year, FFrom.Month, FFrom.Day};
    BindFieldKeys({FFrom.Year, FFrom.Month, FFrom.Day});
    if (FTo.Year) {
        BindFieldKeys({FTo.Year, FTo.Month, FTo.Day});
        order.insert(order.end(), {FTo.Year, FTo.Month, FTo.Day});
    }
    if (FDefinition.People) {
        PersonBox = new QComboBox(this);
        PersonBox->setObjectName(FDefinition.PeopleName);
        PersonBox->setGeometry(frame.Person);
        FPeople = FDefinition.People();
        for (const TReportPerson& p : FPeople) PersonBox->addItem(p.Name);
        connect(PersonBox, &QComboBox::currentIndexChanged, this, [this] {
            Run([this] { List(); });
            PersonBox->setFocus();
        });
        order.push_back(PersonBox);
    }
    if (!frame.Run.isEmpty()) {
        CalcButton = AddButton(FDefinition.RunCaption, FDefinition.RunName, frame.Run);
        connect(CalcButton, &QPushButton::clicked, this, [this] { Run([this] { List(); }); });
    }
    for (size_t i = 0; i < FDefinition.Actions.size(); ++i) {
        const TReportAction& action = FDefinition.Actions[i];
        // Without a place of its own an action stands in the row of frame.Actions by its index: at
        // a width of 100 the third one (i = 2) is moved 2 * (100 + 8) = 216 to the right.
        const QRect place = action.Place.isEmpty() ? frame.Actions.translated(int(i) * (frame.Actions.width() + 8), 0)
                                                   : action.Place;
        QPushButton* b = AddButton(action.Caption, action.Name, place);
        // An action with this name also falls under the output rule of UpdateButtons, so it waits
        // for a listing like the built-in print button.
        if (QLatin1String(action.Name) == QLatin1String("PrintButton")) PrintButton = b;
        FActionButtons.push_back(b);
        // The slot keeps a reference into FDefinition.Actions, so that list must not be changed
        // once the form is built.
        connect(b, &QPushButton::clicked, this, [this, &action] { RunAction(action); });
    }
    if (FDefinition.CsvFileName) {
        CSVButton = AddButton(FDefinition.CsvCaption, "CSVButton", frame.Csv);
        connect(CSVButton, &QPushButton::clicked, this, [this] { Run([this] { WriteCsvFile(); }); });
    }
    if (FDefinition.Page) {
        PrintButton = AddButton(u"印刷"_s, "PrintButton", frame.Print);
        connect(PrintButton, &QPushButton::clicked, this, [this] { Run([this] { Print(); }); });
    }
    CloseButton()->setGeometry(frame.Close);
    order.insert(order.end(), FButtons.begin(), FButtons.end());
    if (!FDefinition.Views.isEmpty()) AddViews(order);
    order.push_back(CloseButton());
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    if (frame.GridTop > 0) {
        DBGrid1 = new TReportGrid(this);
        DBGrid1->setObjectName(u"DBGrid1"_s);
        DBGrid1->setGeometry(8, frame.GridTop, frame.Size.width() - 16, frame.Size.height() - frame.GridTop - 8);
        if (FDefinition.RowDoubleClick)
            for (QTableView* view : {DBGrid1->FixedRowsView(), DBGrid1->RowsView(), DBGrid1->RightRowsView()})
                connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { RowDoubleClicked(index.row()); });
        // Row actions depend on the current row, so their buttons are judged again whenever it
        // changes.
        if (RowActions())
            connect(DBGrid1->RowsView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateButtons(); });
    }
    if (FDefinition.SettingBox) {
        SettingBox = new QCheckBox(FDefinition.SettingBox->Caption, this);
        SettingBox->setObjectName(u"CheckBox1"_s);
        SettingBox->setGeometry(frame.Setting);
        FSettingRead = FDefinition.SettingBox->Read();
        SettingBox->setChecked(FSettingRead);
        // Writing at once also moves FSettingRead along, so the destructor finds no difference and
        // does not write the same value again.
        if (FDefinition.SettingBox->AtOnce)
            connect(SettingBox, &QCheckBox::clicked, this, [this](bool ticked) {
                FDefinition.SettingBox->Write(ticked);
                FSettingRead = ticked;
            });
        if (FDefinition.SettingBox->Unlisted)
            connect(SettingBox, &QCheckBox::toggled, this, [this] { Guard([this] { UnlistSetting(); }); });
    }
    if (frame.MemoTop > 0) AddMemo();
    if (FDefinition.SetUp) FDefinition.SetUp(*this);
    // Runs after SetUp and once the grid exists, since Unlist puts the columns for the box's
    // present state into it.
    if (SettingBox && FDefinition.SettingBox->Unlisted) Guard([this] { UnlistSetting(); });
    if (!FDefinition.Views.isEmpty()) {
        OfferDetails(false);
        ViewShownNow();
    }
    // Without a run button nothing else would start the first listing; later ones come from Enter
    // in a date field.
    if (DBGrid1 && !CalcButton) List();
    UpdateButtons();
}

TReportForm::~TReportForm()
{
    // A setting not written at once is saved here, when the form goes, and only if the box differs
    // from the value last read or written.
    if (SettingBox && FDefinition.SettingBox->Write && SettingBox->isChecked() != FSettingRead)
        FDefinition.SettingBox->Write(SettingBox->isChecked());
}

void TReportForm::AddViews(std::vector<QWidget*>& order)
{
    const TReportFrame& frame = FDefinition.Frame;
    if (frame.ViewTabs) {
        ViewTabs = new QTabBar(this);
        ViewTabs->setObjectName(u"PageControl1"_s);
        ViewTabs->setGeometry(frame.Views);
        ViewTabs->setExpanding(false);
        for (const QString& view : FDefinition.Views) ViewTabs->addTab(view);
        // Connected after the tabs are added: the first tab added becomes current and signals it,
        // which would start a listing in the middle of construction.
        connect(ViewTabs, &QTabBar::currentChanged, this, [this] { ViewChosen(); });
        order.push_back(ViewTabs);
    } else {
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < FDefinition.Views.size(); ++i) {
            auto* choice = new QRadioButton(FDefinition.Views[i], this);
            choice->setObjectName(u"RadioButton"_s + QString::number(i + 1));
            const QSize step(frame.Views.width() + 4, frame.Views.height() + 4);
            // Two choices to a row: the fourth (i = 3) stands in column 1, row 1, so a size of 100
            // by 20 puts it 104 to the right and 24 down.
            choice->setGeometry(frame.Views.translated(i % 2 * step.width(), i / 2 * step.height()));
            group->addButton(choice, i);
            ViewButtons.push_back(choice);
            order.push_back(choice);
        }
        ViewButtons.front()->setChecked(true);
        connect(group, &QButtonGroup::idClicked, this, [this] { ViewChosen(); });
    }
    // Any edit of a date withdraws the detail views, since they belong to the dates listed before.
    // The listing itself stays in the grid until the next List.
    if (FDefinition.DetailViews)
        for (const TReportDateFields* fields : {&FFrom, &FTo})
            for (TEditNumX* field : {fields->Year, fields->Month, fields->Day})
                if (field)
                    connect(field, &TEditNumX::Change, this, [this] {
                        // The details were of the dates listed: the first view shows its listing.
                        if (ChosenView() != 0) {
                            SetView(0);
                            ShowListing();
                        }
                        OfferDetails(false);
                    });
}

QPushButton* TReportForm::AddButton(const QString& caption, const char* name, const QRect& place)
{
    QPushButton* b = NamedButton(caption, name, place, this);
    FButtons.push_back(b);
    return b;
}

void TReportForm::AddMemo()
{
    const int top = FDefinition.Frame.MemoTop;
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(u"Memo"_s);
    Memo->setReadOnly(true);
    // The height comes from the full design size, so this must precede the resize below, which
    // cuts the form off at the memo's top. ShowMemo lets it grow again.
    Memo->setGeometry(8, top, width() - 16, height() - top - 8);
    QFont font(u"Noto Sans Mono CJK JP"_s);   // one column per byte: half width 1, full width 2
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(Sinks.ReceiptChars == 48 ? 10 : 12);
    Memo->setFont(font);
    if (FDefinition.Frame.MemoFitsLine) {
        Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    Memo->hide();
    resize(width(), top);
}

void TReportForm::FitMemoFont()
{
    // A half-width column is half the pixel size; a column's room either side.
    QFont font = Memo->font();
    // With 48 characters, a width of 540 and a scroll bar of 20 this gives (540 - 20 + 2) / (24 +
    // 2) = 20 pixels: 48 half-width columns of 10 take 480, and 40 remain for the margins. The
    // size never falls below 8.
    font.setPixelSize(
        std::max(8, (Memo->width() - Memo->verticalScrollBar()->sizeHint().width() + 2) / (Sinks.ReceiptChars / 2 + 2)));
    Memo->setFont(font);
}

void TReportForm::ShowMemo(const QString& text)
{
    Memo->setPlainText(text);
    // The memo's left margin is repeated below it, so the two stay equal after scaling too.
    resize(width(), Memo->geometry().bottom() + 1 + Memo->geometry().left());
    Memo->show();
    // The form is taller now, so it is centred again vertically; the lower bound of 0 keeps its
    // top on the screen when it is higher than the area.
    const QRect area = ScreenRect();
    // Pinned there: the centre of the form as it opened would take it back.
    PinWindow(*this, {x(), area.top() + qMax(0, (area.height() - height()) / 2)});
}

void TReportForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // A spontaneous show comes from the window system, such as a restored window, and must not
    // read the day again.
    if (FDefinition.ReadDay && !e->spontaneous()) Perform([this](const QDate& day) { FDefinition.ReadDay(*this, day); }, false);
}

void TReportForm::FitToScreen()
{
    // A form with a memo takes the scale of its whole design, the memo shown or not.
    if (FDefinition.Frame.Centred) ScaleCentred(DesignScale(ScreenRect().size(), Memo ? FDefinition.Frame.Size : size()));
    else TBaseForm::FitToScreen();
    // Must follow the scaling, because the font size is worked out from the memo's final width.
    if (Memo && FDefinition.Frame.MemoFitsLine) FitMemoFont();
}

bool TReportForm::eventFilter(QObject* watched, QEvent* e)
{
    // The exit check sees the event before the Enter handling and the base class do; a day and a
    // range have different lowest years.
    if (FDefinition.Period == rpDay) CheckReportDateExit(watched, e, {&FFrom}, TReportDateFields::DayMinYear);
    else CheckReportDateExit(watched, e, {&FFrom, &FTo}, TReportDateFields::RangeMinYear);
    auto* field = qobject_cast<QWidget*>(watched);
    // Only forms that list without a run button treat Enter as the command to list; the others
    // leave it to the base class.
    if (DBGrid1 && !CalcButton && e->type() == QEvent::KeyPress && (FFrom.Contains(field) || FTo.Contains(field))) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Listed, Enter goes on to the next field unless the report keeps it; a day the
            // fields do not make keeps it.
            try {
                // List is false only when Dates gives none. A calculation that yields no table
                // still counts as done, so Enter moves on unless EnterStays holds it.
                if (!List() || FDefinition.EnterStays) return true;
            } catch (const std::exception& ex) {
                Prompt().Error(QString::fromUtf8(ex.what()));
                return true;
            }
        }
    }
    const bool handled = TBaseForm::eventFilter(watched, e);
    // Leaving any of the from fields reads the day again, after the base class has handled the
    // event; an unfinished date is passed over.
    if (FDefinition.ReadDay && e->type() == QEvent::FocusOut && FFrom.Contains(field) && FFrom.Date().isValid())
        Perform([this](const QDate& day) { FDefinition.ReadDay(*this, day); }, false);
    return handled;
}

std::optional<TReportDates> TReportForm::Dates()
{
    // A day report gives the same date at both ends, so calculators can treat it as a range of one
    // day.
    TReportDates dates{FFrom.Date(), FDefinition.Period == rpRange ? FTo.Date() : FFrom.Date()};
    if (FDefinition.Period == rpDay && !dates.From.isValid()) {
        QApplication::beep();
        FFrom.Day->setFocus();
        return std::nullopt;
    }
    if (PersonBox) {
        const int picked = PersonBox->currentIndex();
        // An empty person list has the current index -1, and then there is nothing to report on.
        if (picked < 0 || picked >= int(FPeople.size())) return std::nullopt;
        dates.Person = FPeople[size_t(picked)];
    }
    if (FDefinition.Period == rpRange && !RangeDatesValid(dates)) return std::nullopt;
    if (SettingBox) dates.Ticked = SettingBox->isChecked();
    dates.View = ChosenView();
    return dates;
}

// No value means the calculator gave no table, and the callers then leave what they have. A
// definition without Calc gets an empty table instead, so its outputs still run.
std::optional<TReportTable> TReportForm::Calc(const TReportDates& dates)
{
    if (!FDefinition.Calc) return TReportTable();
    TWaitCursor wait;
    return FDefinition.Calc(dates);
}

// Returns false only when the fields make no dates. If the calculation gives no table, the former
// listing stays with its dates, so grid, FTable and FListed keep matching.
bool TReportForm::List()
{
    const std::optional<TReportDates> dates = Dates();
    if (!dates) return false;
    std::optional<TReportTable> table = Calc(*dates);
    if (!table) return true;
    DBGrid1->SetTable(*table);
    FTable = std::move(*table);
    // Set before the first row is made current: that change signals UpdateButtons, and SelectedRow
    // answers -1 as long as FListed is empty.
    FListed = dates;
    if (RowActions() && !FTable.Rows.empty()) DBGrid1->RowsView()->setCurrentIndex(DBGrid1->RowsModel()->index(0, 0));
    // Only the first view's table decides whether there are details to offer; a listing made in a
    // detail view leaves the choice as it is.
    if (dates->View == 0) OfferDetails(Filled());
    return true;
}

int TReportForm::SelectedRow() const
{
    const QModelIndex index = DBGrid1 ? DBGrid1->RowsView()->currentIndex() : QModelIndex();
    // A current row counts only while a listing stands, so the columns shown by Unlist give -1.
    return FListed && index.isValid() ? index.row() : -1;
}

bool TReportForm::RowActions() const
{
    return std::ranges::any_of(FDefinition.Actions, [](const TReportAction& a) { return bool(a.ForRow); });
}

void TReportForm::ChoosePerson(int code)
{
    const auto found = std::ranges::find(FPeople, code, &TReportPerson::Code);
    if (!PersonBox || found == FPeople.end()) return;
    const int index = int(found - FPeople.begin());
    // The combo box signals only a change of index, so the person already chosen has to be listed
    // directly.
    if (index == PersonBox->currentIndex()) List();
    else PersonBox->setCurrentIndex(index);   // lists
}

void TReportForm::UnlistSetting() { Unlist(FDefinition.SettingBox->Unlisted(SettingBox->isChecked())); }

void TReportForm::RowDoubleClicked(int row)
{
    // The handler's true asks for a new listing. That replaces the table and may move the current
    // row, hence the selection of the same row afterwards.
    if (!FListed || !FDefinition.RowDoubleClick(*this, *FListed, row)) return;
    Run([this] { List(); });
    DBGrid1->RowsView()->selectRow(row);
}

int TReportForm::ChosenView() const
{
    // A tab bar without a current tab answers -1, which counts as the first view.
    if (ViewTabs) return std::max(ViewTabs->currentIndex(), 0);
    for (size_t i = 0; i < ViewButtons.size(); ++i)
        if (ViewButtons[i]->isChecked()) return int(i);
    return 0;
}

void TReportForm::SetView(int view)
{
    if (ViewTabs) {
        // Without the blocker the change would reach ViewChosen and list again; callers of SetView
        // decide for themselves whether to call ShowListing.
        const QSignalBlocker quiet(ViewTabs);
        ViewTabs->setCurrentIndex(view);
    } else {
        ViewButtons[size_t(view)]->setChecked(true);   // a button group signals clicks alone
    }
    ViewShownNow();
}

void TReportForm::ViewShownNow()
{
    if (PersonBox && FDefinition.DetailViews) PersonBox->setVisible(ChosenView() != 0);
    if (FDefinition.ViewShown) FDefinition.ViewShown(*this, ChosenView());
}

void TReportForm::OfferDetails(bool offered)
{
    if (!FDefinition.DetailViews) return;
    // The form leaves a detail view before its tab or button is hidden, so the chosen view is
    // always one that can be seen.
    if (!offered && ChosenView() != 0) SetView(0);
    // Hiding tabs can move the current one, which must not count as the user's choice. With radio
    // buttons ViewTabs is null and the blocker does nothing.
    const QSignalBlocker quiet(ViewTabs);
    for (int i = 1; i < FDefinition.Views.size(); ++i) {
        if (ViewTabs) ViewTabs->setTabVisible(i, offered);
        else ViewButtons[size_t(i)]->setVisible(offered);
    }
}

void TReportForm::Unlist(const TReportTable& columns)
{
    // Cleared first, so that row changes caused by the new table find no listing and enable no row
    // action or output.
    FListed.reset();
    FTable = columns;
    if (!FDefinition.Views.isEmpty() && ChosenView() != 0) SetView(0);
    OfferDetails(false);
    DBGrid1->SetTable(columns);
    UpdateButtons();
}

void TReportForm::ViewChosen()
{
    ViewShownNow();
    ShowListing();
}

void TReportForm::ShowListing()
{
    Guard([this] {
        if (!FListed) {
            List();
            return;
        }
        // Only the view changes; the listing keeps its own dates, person and tick even if the
        // fields have been altered since.
        FListed->View = ChosenView();
        FTable = FDefinition.Retabulate(*FListed);
        DBGrid1->SetTable(FTable);
    });
}

// Runs action with the form's buttons disabled, so a slow action or an open message cannot be
// joined by a second one. The result is false when a std::exception was caught and shown.
bool TReportForm::Guard(const std::function<void()>& action)
{
    std::vector<QPushButton*> buttons = FButtons;
    buttons.push_back(CloseButton());
    for (QPushButton* b : buttons) b->setEnabled(false);
    bool done = false;
    try {
        action();
        done = true;
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // All are enabled first and UpdateButtons then disables those whose conditions fail; the other
    // order would undo its work.
    for (QPushButton* b : buttons) b->setEnabled(true);
    UpdateButtons();
    return done;
}

void TReportForm::Run(const std::function<void()>& action)
{
    // The result is ignored: the focus returns to the date fields after a failure too.
    Guard(action);
    (FDefinition.Period == rpDay ? FFrom.Day : FFrom.Year)->setFocus();
}

void TReportForm::RunAction(const TReportAction& action)
{
    if (action.PrintsReceipt && !Sinks.ReceiptsPrint) return;
    // DoDates is looked at first and gets the checked dates of the fields. A row action gets the
    // listed From date; its button is enabled only while SelectedRow finds a row, which requires
    // FListed to be set. The rest get the day in the from fields.
    if (action.DoDates)
        PerformOnDates([this, &action](const TReportDates& d) { action.DoDates(*this, d); }, action.FocusDay, action.Hourglass);
    else if (action.ForRow)   // on the row listed, whatever the fields say since
        Act([this, &action] { action.Do(*this, FListed->From); }, action.FocusDay ? FFrom.Day : nullptr, action.Hourglass);
    else Perform([this, &action](const QDate& day) { action.Do(*this, day); }, action.FocusDay, action.Hourglass);
}

bool TReportForm::Perform(const std::function<void(const QDate& day)>& action, bool focusDay, bool hourglass)
{
    const QDate day = FFrom.Date();
    if (!day.isValid()) return false;   // the date fields have told the user
    return Act([&] { action(day); }, focusDay ? FFrom.Day : nullptr, hourglass);
}

bool TReportForm::PerformOnDates(const std::function<void(const TReportDates& dates)>& action, bool focusDay,
                                 bool hourglass)
{
    const std::optional<TReportDates> dates = Dates();
    if (!dates) return false;
    // In a range the focus goes to the last day, in a day report to the only one.
    return Act([&] { action(*dates); }, focusDay ? (FTo.Day ? FTo.Day : FFrom.Day) : nullptr, hourglass);
}

bool TReportForm::Act(const std::function<void()>& action, QWidget* focus, bool hourglass)
{
    const bool done = Guard([&] {
        // Created inside the guarded function, so unwinding ends the wait cursor before Guard
        // shows an error message.
        std::optional<TWaitCursor> wait;
        if (hourglass) wait.emplace();
        action();
    });
    // Only after Guard has enabled the buttons again, and not after an error.
    if (done && focus) focus->setFocus();
    return done;
}

void TReportForm::UpdateButtons()
{
    // Without a grid the outputs compute their own table and are open at once. With one they need
    // a listing, and rows in it unless OutputsWhenEmpty is set.
    const bool outputs = !DBGrid1 || (FListed && (FDefinition.OutputsWhenEmpty || Filled()));
    for (QPushButton* b : {CSVButton, PrintButton})
        if (b) b->setEnabled(outputs);
    for (size_t i = 0; i < FActionButtons.size(); ++i) {
        const TReportAction& action = FDefinition.Actions[i];
        const bool rowTaken = !action.ForRow || (SelectedRow() >= 0 && action.ForRow(SelectedRow()));
        const bool printable = !action.PrintsReceipt || Sinks.ReceiptsPrint;
        // Actions without a condition are left alone, as Guard has enabled them already. For the
        // others each condition must hold: a row action whose row is accepted stays disabled if it
        // prints a receipt and Sinks.ReceiptsPrint is false.
        if (action.ForRow || action.Enabled || action.PrintsReceipt)
            FActionButtons[i]->setEnabled(rowTaken && printable && (!action.Enabled || action.Enabled()));
    }
}

// A definition may judge its table itself, for example where rows are present but hold nothing
// worth an output.
bool TReportForm::Filled() const { return FDefinition.Filled ? FDefinition.Filled(FTable) : !FTable.Rows.empty(); }

// The dates and the table an output takes: those the grid lists, or those of the fields
// computed afresh.
std::optional<std::pair<TReportDates, TReportTable>> TReportForm::Subject()
{
    // Both are copied out together, so an output's dates always match its rows even when the
    // fields have changed since.
    if (DBGrid1) {
        if (!FListed) return std::nullopt;
        return std::pair{*FListed, FTable};
    }
    const std::optional<TReportDates> dates = Dates();
    if (!dates) return std::nullopt;
    std::optional<TReportTable> table = Calc(*dates);
    if (!table) return std::nullopt;
    return std::pair{*dates, std::move(*table)};
}

void TReportForm::Print()
{
    const auto subject = Subject();
    if (!subject) return;
    TReportPage page;
    {
        // The inner block ends the wait cursor once the page is made, before ShowPage takes over.
        TWaitCursor wait;
        page = FDefinition.Page(subject->first, subject->second, Sinks.StoreLine());
    }
    if (page.Band()) Sinks.ShowPage(*page.Band());
}

void TReportForm::WriteCsvFile()
{
    // Computed before the path is asked: dates the calculator refuses ask for no file.
    const auto subject = Subject();
    // A listing that is not filled writes no file even where OutputsWhenEmpty leaves the button
    // enabled; without a grid an empty table is still written.
    if (!subject || (DBGrid1 && !Filled())) return;
    // The callback refers to the local subject and may therefore run only while this method does.
    SaveReportCsv(this, Sinks, FDefinition.CsvFileName(subject->first), [this, &subject](TCsvWriter& csv) {
        if (FDefinition.Csv) FDefinition.Csv(csv, subject->second);
        else WriteCsv(csv, subject->second);
        return true;
    });
}
