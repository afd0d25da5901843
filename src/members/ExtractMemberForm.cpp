/*
 * Searches members by conditions the user switches on, then shows the result one member at a time
 * and passes it on to list, CSV, direct mail and e-mail. BuildConditions creates a TConditionRow
 * per condition; SearchClicked collects them through Conditions, runs the search and stores the
 * outcome in FFound, with FCurrent as the member on show or -1 for none. The result page moves
 * FCurrent and reads that member's columns when needed, while the output buttons work on the whole
 * of FFound. Direct mail, e-mail, the mail check and opening a member are callbacks in FServices,
 * and the first three leave their button disabled when absent.
 */
#include "members/ExtractMemberForm.h"

#include "app/AuthorityDataModule.h"
#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "floor/ScreenAction.h"
#include "members/MemberCsv.h"
#include "members/MemberEntry.h"
#include "members/DMReport.h"
#include "members/MailSendRun.h"
#include "members/MemberListBRForm.h"
#include "model/MemberDataModule.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "reports/ReportOutput.h"
#include "schema/ColumnLimit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Decides the wording of the range modes, whether a row has a mode box at all, and whether it is
// one or two lines high.
enum TConditionKind { ckNumeric, ckDate, ckText, ckCode, ckEqual, ckFlag, ckBirthday, ckPeriod };

constexpr int RowHeight = 32, ToggleWidth = 124, ModeLeft = 130, ModeWidth = 84, ValueLeft = 220;

// The position in the list is what the search receives: 0 is the range with both values, 1 and 2
// use the first value alone. The wording may change, the order may not.
QStringList ModeNames(TConditionKind kind)
{
    switch (kind) {
    case ckDate: case ckBirthday: case ckPeriod: return {u"から"_s, u"以降"_s, u"以前"_s};
    case ckText: return {u"から"_s, u"で始まる"_s, u"を含む"_s};
    default: return {u"から"_s, u"以上"_s, u"以下"_s};
    }
}

// Takes up to the given number of digits; an empty field is allowed and NumberOf reads it as 0.
// The input method is switched off so that digits go in directly.
QLineEdit* NumberEdit(QWidget* parent, int digits, qint64 value)
{
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digits)), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

QDateEdit* DateEdit(QWidget* parent, const QDate& value)
{
    auto* edit = new QDateEdit(value, parent);
    edit->setDisplayFormat(u"yyyy/MM/dd"_s);
    edit->setCalendarPopup(true);
    return edit;
}

// Month and day of a birthday: two spin boxes.
QWidget* MonthDay(QWidget* parent, int month, int day)
{
    auto* box = new QWidget(parent);
    auto* m = new QSpinBox(box);
    m->setObjectName(u"Month"_s);
    m->setRange(1, 12);
    m->setValue(month);
    m->setGeometry(0, 0, 44, RowHeight - 4);
    (new QLabel(u"月"_s, box))->setGeometry(46, 0, 16, RowHeight - 4);
    auto* d = new QSpinBox(box);
    // SpinOf finds the two boxes by their object names, so "Month" and "Day" must stay as they
    // are. The day goes up to 31 whatever the month.
    d->setObjectName(u"Day"_s);
    d->setRange(1, 31);
    d->setValue(day);
    d->setGeometry(62, 0, 44, RowHeight - 4);
    (new QLabel(u"日"_s, box))->setGeometry(108, 0, 16, RowHeight - 4);
    return box;
}

// These readers do not check the cast: each may be called only for a widget of the matching type,
// so a row must be read with the method that fits the editors it was given.
qint64 NumberOf(const QWidget* w) { return qobject_cast<const QLineEdit*>(w)->text().toLongLong(); }
QDate DateOf(const QWidget* w) { return qobject_cast<const QDateEdit*>(w)->date(); }
QString TextOf(const QWidget* w) { return qobject_cast<const QLineEdit*>(w)->text(); }
int SpinOf(const QWidget* w, const QString& name) { return w->findChild<QSpinBox*>(name)->value(); }

} // namespace

// One condition: its toggle (down = in use) and the controls of its values, shown only while
// the toggle is down; the second value and "まで" only in the range mode "から". A period
// condition has a second line for the figure and its own range mode.
class TConditionRow : public QWidget {
public:
    // Creates the toggle and, where the kind has ranges, the mode box. The value controls come
    // later through SetValues or SetChoices, so until then Apply has to cope with null pointers.
    TConditionRow(QWidget* parent, const QString& name, const QString& caption, TConditionKind kind, int x, int y)
        : QWidget(parent)
    {
        setObjectName(name);
        setGeometry(x, y, kind == ckPeriod ? 800 : 520, kind == ckPeriod ? 2 * RowHeight + 6 : RowHeight);
        Toggle = new QPushButton(caption, this);
        Toggle->setObjectName(u"Toggle"_s);
        Toggle->setCheckable(true);
        Toggle->setGeometry(0, 0, ToggleWidth, RowHeight - 2);
        // A flag is just its toggle and an equality has a list of choices, so neither gets a mode
        // box; ModeIndex then answers 0.
        if (kind != ckFlag && kind != ckEqual) {
            Mode = new QComboBox(this);
            Mode->setObjectName(u"Mode"_s);
            Mode->addItems(ModeNames(kind));
            Mode->setGeometry(ModeLeft, 1, ModeWidth, RowHeight - 4);
            connect(Mode, &QComboBox::currentIndexChanged, this, [this] { Apply(); });
        }
        // toggled also fires when code calls setChecked, so a row that starts switched on shows
        // its values without an extra call.
        connect(Toggle, &QPushButton::toggled, this, [this] { Apply(); });
    }

    // The two values of a range, "まで" between them.
    void SetValues(QWidget* a, QWidget* b, int width)
    {
        // Both widgets must already be children of this row, since they are only placed here. With
        // a width of 110, the first value runs from 220 to 330, the label starts at 334 and the
        // second value runs from 370 to 480.
        A = a;
        B = b;
        A->setObjectName(u"A"_s);
        B->setObjectName(u"B"_s);
        A->setGeometry(ValueLeft, 1, width, RowHeight - 4);
        Made = new QLabel(u"まで"_s, this);
        Made->setGeometry(ValueLeft + width + 4, 1, 34, RowHeight - 4);
        B->setGeometry(ValueLeft + width + 40, 1, width, RowHeight - 4);
        Apply();
    }
    void SetChoices(const TCategoryChoices& choices)
    {
        Choice = new QComboBox(this);
        Choice->setObjectName(u"Choice"_s);
        // The code travels as the item's data, so Equal returns the code and not the position in
        // the list.
        for (const auto& [code, name] : choices) Choice->addItem(name, code);
        Choice->setGeometry(ModeLeft, 1, 260, RowHeight - 4);
        Apply();
    }
    // The figure of a period: count, amount or days, in its range.
    void SetFigure(const QString& caption, const QString& unit, int digits, qint64 a, qint64 b)
    {
        // Builds the second line of a period row, which has a range mode of its own: the dates can
        // be a range while the figure is "以上", for instance.
        const int y = RowHeight + 4;
        auto* label = new QLabel(caption, this);
        label->setGeometry(16, y, ToggleWidth - 16, RowHeight - 4);
        FigureMode = new QComboBox(this);
        FigureMode->setObjectName(u"FigureMode"_s);
        FigureMode->addItems(ModeNames(ckNumeric));
        FigureMode->setGeometry(ModeLeft, y, ModeWidth, RowHeight - 4);
        FigureA = NumberEdit(this, digits, a);
        FigureA->setObjectName(u"FigureA"_s);
        FigureA->setGeometry(ValueLeft, y, 120, RowHeight - 4);
        FigureMade = new QLabel(u"まで"_s, this);
        FigureMade->setGeometry(ValueLeft + 124, y, 34, RowHeight - 4);
        FigureB = NumberEdit(this, digits, b);
        FigureB->setObjectName(u"FigureB"_s);
        FigureB->setGeometry(ValueLeft + 160, y, 120, RowHeight - 4);
        auto* unitLabel = new QLabel(unit, this);
        unitLabel->setGeometry(ValueLeft + 286, y, 200, RowHeight - 4);
        // This assigns the list instead of adding to it, so a label put there by an earlier
        // SetUnit would no longer follow the toggle. Call SetFigure first if a row ever needs
        // both.
        FigureLine = {label, FigureMode, FigureA, FigureMade, FigureB, unitLabel};
        connect(FigureMode, &QComboBox::currentIndexChanged, this, [this] { Apply(); });
        Apply();
    }

    // A unit after the values ("分"), shown with them.
    void SetUnit(const QString& unit)
    {
        auto* label = new QLabel(unit, this);
        label->setGeometry(width() - 30, 1, 30, RowHeight - 4);
        // The list serves rows without a figure too: whatever is in it shows and hides with the
        // toggle.
        FigureLine.push_back(label);
        Apply();
    }

    bool Down() const { return Toggle->isChecked(); }
    int ModeIndex() const { return Mode ? Mode->currentIndex() : 0; }

    // The values are read even while the toggle is up; the leading flag tells the search whether
    // the condition counts. The same holds for the readers below.
    TNumericCondition Numeric() const { return {Down(), ModeIndex(), NumberOf(A), NumberOf(B)}; }
    TDateCondition Date() const { return {Down(), ModeIndex(), DateOf(A), DateOf(B)}; }
    TTextCondition Text() const { return {Down(), ModeIndex(), TextOf(A), TextOf(B)}; }
    // An empty list of choices has no current item, and the code is 0 then.
    TEqualCondition Equal() const { return {Down(), Choice->currentIndex() < 0 ? 0 : Choice->currentData().toInt()}; }
    TBirthdayCondition Birthday() const
    {
        return {Down(), ModeIndex(), SpinOf(A, u"Month"_s), SpinOf(A, u"Day"_s), SpinOf(B, u"Month"_s), SpinOf(B, u"Day"_s)};
    }
    TPeriodCondition Period() const
    {
        // The figure's own flag is constantly true, because the row has one toggle and the outer
        // flag already covers both lines.
        return {Down(), ModeIndex(), DateOf(A), DateOf(B),
                {true, FigureMode->currentIndex(), NumberOf(FigureA), NumberOf(FigureB)}};
    }

    QPushButton* Toggle;
    QComboBox* Mode = nullptr;

private:
    // The single place that decides what is visible. It runs after each toggle, each mode change
    // and each setter, so it must give the right result from the current state alone.
    void Apply()
    {
        const bool down = Down();
        for (QWidget* w : {static_cast<QWidget*>(Mode), A, static_cast<QWidget*>(Choice)})
            if (w) w->setVisible(down);
        if (B) {
            B->setVisible(down && ModeIndex() == 0);
            // isVisibleTo asks whether the control would show if this row did. isVisible would be
            // false while the row's tab or the window is hidden, and the label would then stay
            // hidden next to a visible second value.
            Made->setVisible(B->isVisibleTo(this));
        }
        for (QWidget* w : FigureLine) w->setVisible(down);
        if (FigureB) {
            // Must follow the loop above: the second figure and its label are in FigureLine as
            // well, so the loop shows them in every mode and this hides them again outside the
            // range mode.
            FigureB->setVisible(down && FigureMode->currentIndex() == 0);
            FigureMade->setVisible(FigureB->isVisibleTo(this));
        }
    }

    // Null in flag and equality rows, which is what Apply tests before touching them.
    QWidget *A = nullptr, *B = nullptr;
    QLabel* Made = nullptr;
    QComboBox* Choice = nullptr;
    QComboBox* FigureMode = nullptr;
    QLineEdit *FigureA = nullptr, *FigureB = nullptr;
    QLabel* FigureMade = nullptr;
    std::vector<QWidget*> FigureLine;   // what shows with the values besides them
};

namespace {

QPushButton* ExtractButton(const QString& text, const char* name, QWidget* parent, int x, int y, int w = 150, int h = 40)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    return button;
}

TConditionRow* NumericRow(QWidget* page, const char* name, const QString& caption, int x, int y, int digits,
                          qint64 a, qint64 b, bool down = false)
{
    auto* row = new TConditionRow(page, QString::fromLatin1(name), caption, ckNumeric, x, y);
    row->SetValues(NumberEdit(row, digits, a), NumberEdit(row, digits, b), 110);
    // Comes after SetValues, so the toggle's signal finds the values in place and shows them.
    row->Toggle->setChecked(down);
    return row;
}
TConditionRow* DateRow(QWidget* page, const char* name, const QString& caption, int x, int y, const QDate& a,
                       const QDate& b, TConditionKind kind = ckDate)
{
    auto* row = new TConditionRow(page, QString::fromLatin1(name), caption, kind, x, y);
    row->SetValues(DateEdit(row, a), DateEdit(row, b), 116);
    return row;
}
// A range of a text column of the members (limit: shorter than the column).
TConditionRow* TextRow(QWidget* page, const char* name, const QString& caption, int x, int y, const QString& column,
                       int limit, const QString& a, const QString& b, TConditionKind kind = ckText)
{
    auto* row = new TConditionRow(page, QString::fromLatin1(name), caption, kind, x, y);
    QLineEdit* edits[2];
    for (int i = 0; i < 2; ++i) {
        edits[i] = new QLineEdit(row);
        // The mask and the column limit are put on before the text, so the starting value is
        // subject to them as well.
        if (kind == ckCode) edits[i]->setInputMask(u"999-9999"_s);
        LimitToColumn(edits[i], u"Member"_s, column, limit);
        edits[i]->setText(i == 0 ? a : b);
    }
    row->SetValues(edits[0], edits[1], 116);
    return row;
}
TConditionRow* EqualRow(QWidget* page, const QString& name, const QString& caption, int x, int y,
                        const TCategoryChoices& choices)
{
    auto* row = new TConditionRow(page, name, caption, ckEqual, x, y);
    row->SetChoices(choices);
    return row;
}

// The result panel's fields: caption and column ("Addr" the three address lines).
const std::pair<const char16_t*, const char16_t*> PanelColumns[] = {
    {u"会員番号", u"MemberNo"}, {u"氏名", u"Name"}, {u"フリガナ", u"Kana"}, {u"性別", u"SexName"},
    {u"生年月日", u"Birth"}, {u"電話番号１", u"HomeTel1"}, {u"電話番号２", u"HomeTel2"}, {u"ランク", u"ClassName"},
    {u"郵便番号", u"HomePost"}, {u"住所", u"Addr"}, {u"精算ポイント", u"SeisanPoint"},
    {u"来店ポイント", u"RaitenPoint"}, {u"来店回数", u"Raiten"}, {u"登録年月日", u"Touroku"},
    {u"最終来店日", u"LastCome"}, {u"メールアドレス", u"MailAddress"}, {u"担当者", u"CompanyName"}, {u"備考", u"Memo"},
};

// The columns the panel shows, read for the member it shows.
const QStringList PanelReads = {u"MemberNo"_s,    u"Name"_s,        u"Kana"_s,        u"Sex"_s,
                                u"Birth"_s,       u"HomeTel1"_s,    u"HomeTel2"_s,    u"ClassName"_s,   u"HomePost"_s,
                                u"HomeAddr1"_s,   u"HomeAddr2"_s,   u"HomeAddr3"_s,   u"SeisanPoint"_s, u"RaitenPoint"_s,
                                u"Raiten"_s,      u"Touroku"_s,     u"LastCome"_s,    u"MailAddress"_s, u"CompanyName"_s,
                                u"Memo"_s};

QString PanelText(const TQueryRows& rows, const QString& column)
{
    // Before the first hit and after a failed read there is no row, and the panel fields are
    // simply cleared.
    if (rows.Count() == 0) return {};
    const auto text = [&](const QString& c) { return rows.Field(0, c).IsNull() ? QString() : rows.Field(0, c).AsString(); };
    // "SexName" and "Addr" are names of the panel only. They are resolved here, before the general
    // lookup, because PanelReads requests the columns behind them and not these names.
    if (column == u"SexName"_s) return TMemberDataModule::SexName(int(rows.Field(0, u"Sex"_s).AsInteger()));
    if (column == u"Addr"_s)
        return QStringList{text(u"HomeAddr1"_s), text(u"HomeAddr2"_s), text(u"HomeAddr3"_s)}.join(u' ').trimmed();
    const TField& f = rows.Field(0, column);
    if (f.IsNull()) return {};
    if (column == u"LastCome"_s) return f.AsDateTime().toString(u"yyyy/MM/dd hh:mm"_s);
    if (column == u"Birth"_s || column == u"Touroku"_s) return f.AsDate().toString(u"yyyy/MM/dd"_s);
    return f.AsString();
}

} // namespace

TExtractMemberForm::TExtractMemberForm(TDatabase& db, const TMemberEntry& entry, TAuthorityDataModule& authority,
                                       TExtractMemberServices services, QWidget* parent)
    : TBaseForm(u"ExtractMemberForm"_s, parent), FDb(db), FAuthority(authority), FServices(std::move(services))
{
    setWindowTitle(u"会員検索"_s);
    resize(1366, 768);
    Pages = new QTabWidget(this);
    Pages->setObjectName(u"Pages"_s);
    Pages->setGeometry(4, 4, 1358, 700);
    // The order fixes the tab numbers: the conditions become page 0 and the result page 1, and the
    // search and "再検索" switch between them by number.
    BuildConditions(entry);
    BuildResult();
    CloseButton()->setGeometry(1196, 712, 160, 48);
}

TExtractMemberForm::~TExtractMemberForm() = default;

void TExtractMemberForm::BuildConditions(const TMemberEntry& entry)
{
    // Created without a parent; the tab widget takes ownership in addTab, as it does for the three
    // condition tabs below.
    auto* page = new QWidget;
    Pages->addTab(page, u"検索条件"_s);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(u"ConditionTabs"_s);
    tabs->setGeometry(6, 6, 1072, 650);
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* third = new QWidget;
    tabs->addTab(first, u"条件１"_s);
    tabs->addTab(second, u"条件２"_s);
    tabs->addTab(third, u"条件３"_s);

    const QDate today = TClock::Today();
    const QDate since(1990, 1, 1);
    constexpr int L = 10, R = 540, P = 42;
    // Each following row advances y by P inside its own call, so rows are at 10, 52, 94 and so on.
    // Inserting or removing a line shifts those under it, and y starts again at 10 for the right
    // column.
    int y = 10;
    // The one condition that starts switched on, with its full range of 1 to 99999999; the eight
    // digits allowed match that upper value.
    MemberNo = NumericRow(first, "MemberNo", u"会員番号"_s, L, y, 8, 1, 99999999, true);
    TCategoryChoices classes;
    const TQueryRows classRows = entry.Members().MemberClassQuery();
    // The classes come from the database at construction, so ranks changed while the form is open
    // do not appear in the list.
    for (int r = 0; r < classRows.Count(); ++r)
        classes.emplace_back(int(classRows.Field(r, u"ClassCode"_s).AsInteger()), classRows.Field(r, u"Name"_s).AsString());
    MemberClass = EqualRow(first, u"MemberClass"_s, u"会員ランク"_s, L, y += P, classes);
    Touroku = DateRow(first, "Touroku", u"登録年月日"_s, L, y += P, since, today);
    Renew = DateRow(first, "Renew", u"更新年月日"_s, L, y += P, since, today);
    Kana = TextRow(first, "Kana", u"フリガナ"_s, L, y += P, u"Kana"_s, 0, u"ｱ"_s, u"ﾝ"_s);
    Sex = EqualRow(first, u"Sex"_s, u"性別"_s, L, y += P, {{0, u"法人"_s}, {1, u"男性"_s}, {2, u"女性"_s}});
    Birth = DateRow(first, "Birth", u"生年月日"_s, L, y += P, QDate(1920, 1, 1), today);
    Birthday = new TConditionRow(first, u"Birthday"_s, u"誕生日"_s, ckBirthday, L, y += P);
    // The defaults span the whole year, from 1 January to 31 December, so switching the condition
    // on does not narrow the dates until they are edited.
    Birthday->SetValues(MonthDay(Birthday, 1, 1), MonthDay(Birthday, 12, 31), 124);
    HomePost = TextRow(first, "HomePost", u"郵便番号"_s, L, y += P, u"HomePost"_s, 0, u"000-0000"_s, u"999-9999"_s, ckCode);
    HomeTel1 = TextRow(first, "HomeTel1", u"電話番号１"_s, L, y += P, u"HomeTel1"_s, 0, {}, {});
    HomeTel2 = TextRow(first, "HomeTel2", u"電話番号２"_s, L, y += P, u"HomeTel2"_s, 0, {}, {});
    y = 10;
    RaitenPoint = NumericRow(first, "RaitenPoint", u"来店ポイント"_s, R, y, 6, 1, 999999);
    SeisanPoint = NumericRow(first, "SeisanPoint", u"精算ポイント"_s, R, y += P, 6, 1, 999999);
    Raiten = NumericRow(first, "Raiten", u"累計来店回数"_s, R, y += P, 6, 1, 999999);
    LastCome = DateRow(first, "LastCome", u"最終来店日"_s, R, y += P, since, today);
    MailAddress = TextRow(first, "MailAddress", u"メールアドレス"_s, R, y += P, u"MailAddress"_s, 20, u"a"_s, u"z"_s);
    SendMail = new TConditionRow(first, u"SendMail"_s, u"e-mail送信可"_s, ckFlag, R, y += P);
    SendDM = new TConditionRow(first, u"SendDM"_s, u"DMl送付可"_s, ckFlag, R, y += P);
    AveragePersons = NumericRow(first, "AveragePersons", u"平均来店人数"_s, R, y += P, 6, 1, 999999);
    AverageStay = NumericRow(first, "AverageStay", u"平均滞在時間"_s, R, y += P, 4, 1, 9999);
    AverageStay->SetUnit(u"分"_s);
    Tanto = TextRow(first, "Tanto", u"担当者"_s, R, y += P, u"CompanyName"_s, 0, u"あ"_s, u"ん"_s);

    // The visit count and the amount start with the current month to date; the interval further
    // down starts six months back.
    const QDate monthStart(today.year(), today.month(), 1);
    auto* periodCaption = new QLabel(u"期間指定"_s, second);
    periodCaption->setGeometry(L, 10, 300, 28);
    PeriodCount = new TConditionRow(second, u"PeriodCount"_s, u"来店回数"_s, ckPeriod, L, 50);
    PeriodCount->SetValues(DateEdit(PeriodCount, monthStart), DateEdit(PeriodCount, today), 116);
    PeriodCount->SetFigure(u"回数"_s, u"回"_s, 6, 1, 999999);
    PeriodAmount = new TConditionRow(second, u"PeriodAmount"_s, u"利用金額"_s, ckPeriod, L, 160);
    PeriodAmount->SetValues(DateEdit(PeriodAmount, monthStart), DateEdit(PeriodAmount, today), 116);
    PeriodAmount->SetFigure(u"金額"_s, u"円"_s, 7, 1, 9999999);
    PeriodGap = new TConditionRow(second, u"PeriodGap"_s, u"来店間隔"_s, ckPeriod, L, 270);
    // Taking out the last entry leaves positions 0 and 1 with their usual meaning, so Period can
    // read this row like the others.
    PeriodGap->Mode->removeItem(2);   // an interval runs from its first day: "から" or "以降" only
    PeriodGap->SetValues(DateEdit(PeriodGap, today.addMonths(-6)), DateEdit(PeriodGap, today), 116);
    PeriodGap->SetFigure(u"間隔"_s, u"日（単位は日数）"_s, 5, 1, 99999);

    const std::array<QString, 20> labels = entry.CategoryLabels();
    const std::array<TCategoryChoices, 20> choices = entry.CategoryChoices();
    // Numbers 1 to 10 fill the left column and 11 to 20 the right: index 10 goes to the top right
    // at y = 10, index 19 to y = 388. Conditions copies them by position, so the order must follow
    // the categories.
    for (int i = 0; i < 20; ++i)
        Categories.push_back(EqualRow(third, u"Category%1"_s.arg(i + 1), labels[size_t(i)], i < 10 ? L : R,
                                      10 + P * (i % 10), choices[size_t(i)]));

    auto* match = new QGroupBox(u"検索方法"_s, page);
    match->setGeometry(1088, 30, 262, 140);
    MatchGroup = new QButtonGroup(this);
    const QStringList matchTexts{u"この条件全てに合致する"_s, u"この条件全てに合致しない"_s, u"会員番号以外全てに合致しない"_s};
    // The button id is cast to TMatchMode when the conditions are read, so these texts must stay
    // in the order of that enum.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(matchTexts[i], match);
        radio->setObjectName(u"Match%1"_s.arg(i));
        radio->setGeometry(8, 28 + 36 * i, 250, 30);
        radio->setChecked(i == 0);
        MatchGroup->addButton(radio, i);
    }
    auto* order = new QGroupBox(u"並び順"_s, page);
    order->setGeometry(1088, 190, 262, 104);
    OrderGroup = new QButtonGroup(this);
    const QStringList orderTexts{u"会員番号順にならべる"_s, u"五十音順にならべる"_s};
    // Id 1, the second button, is the one Conditions takes as sorting by kana.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(orderTexts[i], order);
        radio->setObjectName(u"Order%1"_s.arg(i));
        radio->setGeometry(8, 28 + 36 * i, 250, 30);
        radio->setChecked(i == 0);
        OrderGroup->addButton(radio, i);
    }
    SearchButton = ExtractButton(u"検索開始"_s, "SearchButton", page, 1100, 330, 230, 60);
    SearchingLabel = new QLabel(u"検索中"_s, page);
    SearchingLabel->setObjectName(u"SearchingLabel"_s);
    SearchingLabel->setGeometry(1100, 400, 230, 30);
    SearchingLabel->setAlignment(Qt::AlignCenter);
    SearchingLabel->hide();
    connect(SearchButton, &QPushButton::clicked, this, [this] { SearchClicked(); });
}

void TExtractMemberForm::BuildResult()
{
    auto* page = new QWidget;
    Pages->addTab(page, u"検索結果"_s);
    (new QLabel(u" 検索結果"_s, page))->setGeometry(10, 10, 90, 32);
    CountLabel = new QLabel(u"0"_s, page);
    CountLabel->setObjectName(u"CountLabel"_s);
    CountLabel->setGeometry(100, 10, 90, 32);
    CountLabel->setFrameShape(QFrame::Panel);
    CountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QLabel(u"人"_s, page))->setGeometry(196, 10, 30, 32);

    Panel = new QFrame(page);
    Panel->setObjectName(u"Panel"_s);
    qobject_cast<QFrame*>(Panel)->setFrameShape(QFrame::StyledPanel);
    Panel->setGeometry(10, 52, 1060, 500);
    // The filter goes on the frame and on each field, because a double click on a field is
    // delivered to that field and not to the frame.
    Panel->installEventFilter(this);
    int i = 0;
    for (const auto& [caption, column] : PanelColumns) {
        // Nine fields a column: entry 8 ends the left one at y = 444, entry 9 opens the right one
        // at y = 12. More than 18 entries would land on top of the right column.
        const int x = i < 9 ? 12 : 536, y = 12 + 54 * (i % 9);
        (new QLabel(QString::fromUtf16(caption), Panel))->setGeometry(x, y, 120, 32);
        auto* field = new QLineEdit(Panel);
        field->setObjectName(u"Panel"_s + QString::fromUtf16(column));
        field->setReadOnly(true);
        field->setGeometry(x + 124, y, 384, 32);
        field->installEventFilter(this);
        PanelFields.emplace_back(QString::fromUtf16(column), field);
        ++i;
    }
    const QStringList moves{u"|◀"_s, u"◀"_s, u"▶"_s, u"▶|"_s};
    for (int m = 0; m < 4; ++m) {
        auto* button = ExtractButton(moves[m], "", page, 10 + 70 * m, 562, 64, 40);
        button->setObjectName(u"Move%1"_s.arg(m));
        connect(button, &QPushButton::clicked, this, [this, m] {
            // The steps may ask for -1 or for one past the end; MoveTo brings such a row back into
            // range, so the buttons need no enabling or disabling.
            MoveTo(m == 0 ? 0 : m == 1 ? FCurrent - 1 : m == 2 ? FCurrent + 1 : FFound.Count() - 1);
        });
    }
    PositionLabel = new QLabel(page);
    PositionLabel->setObjectName(u"PositionLabel"_s);
    PositionLabel->setGeometry(300, 562, 200, 40);

    auto* again = ExtractButton(u"再検索"_s, "AgainButton", page, 1110, 52, 220, 48);
    connect(again, &QPushButton::clicked, this, [this] { Pages->setCurrentIndex(0); });
    ListButton = ExtractButton(u"リスト印刷"_s, "ListButton", page, 1110, 130, 220, 48);
    CsvButton = ExtractButton(u"CSV出力"_s, "CsvButton", page, 1110, 190, 220, 48);
    // Stays hidden until UnlockClicked has passed the authority check.
    CsvButton->hide();
    DMButton = ExtractButton(u"ＤＭ印刷"_s, "DMButton", page, 1110, 270, 220, 48);
    MailButton = ExtractButton(u"eMail送信"_s, "MailButton", page, 1110, 350, 220, 48);
    MailCheckButton = ExtractButton(u"eMail確認"_s, "MailCheckButton", page, 1110, 410, 220, 48);
    MailCheckButton->setToolTip(u"宛先不明で戻ってきたメールをチェックします"_s);
    // The unlock spot: flat and without a caption.
    UnlockButton = ExtractButton(QString(), "UnlockButton", page, 1300, 600, 40, 40);
    UnlockButton->setFlat(true);
    DMButton->setEnabled(bool(FServices.DMPrint));
    // Even with a mail service the button waits for a search that asked for members who accept
    // mail; SearchClicked enables it.
    MailButton->setEnabled(false);
    MailCheckButton->setEnabled(bool(FServices.MailErrorCheck));
    connect(ListButton, &QPushButton::clicked, this, [this] { ListClicked(); });
    connect(CsvButton, &QPushButton::clicked, this, [this] { CsvClicked(); });
    connect(UnlockButton, &QPushButton::clicked, this, [this] { UnlockClicked(); });
    connect(MailButton, &QPushButton::clicked, this, [this] { MailClicked(); });
    connect(DMButton, &QPushButton::clicked, this, [this] {
        DMButton->setEnabled(false);
        // The rows live on this stack frame while the callback runs. TDMPrintForm keeps only a
        // reference to its rows, so a service that opens it has to finish with it before
        // returning.
        TQueryRows members;
        // The service is called only if the read succeeded, so it never gets a half-filled or
        // empty set because of a failure.
        if (RunScreenAction(u"ＤＭ印刷"_s, [&] { members = FFound.Read(DMAddressColumns()); }))
            FServices.DMPrint(this, members);
        DMButton->setEnabled(true);
    });
    connect(MailCheckButton, &QPushButton::clicked, this, [this] {
        MailCheckButton->setEnabled(false);
        FServices.MailErrorCheck(this);
        MailCheckButton->setEnabled(true);
    });
    ShowCurrent();
}

void TExtractMemberForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // The field is found by the name "A" that SetValues gave it. The base class handles the event
    // first, then the focus goes to the first member number, whose row starts switched on.
    MemberNo->findChild<QLineEdit*>(u"A"_s)->setFocus();
}

bool TExtractMemberForm::eventFilter(QObject* watched, QEvent* e)
{
    // Acts only with a current member and a service to open it; other events go to the base class.
    // Returning true keeps the double click from the field, which would otherwise select a word.
    if (e->type() == QEvent::MouseButtonDblClick && FCurrent >= 0 && FServices.OpenMember
        && (watched == Panel || Panel->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        FServices.OpenMember(this, FFound.Key(FCurrent).StoreNo, FFound.Key(FCurrent).MemberNo);
        return true;
    }
    return TBaseForm::eventFilter(watched, e);
}

// Copies the state of every row, switched on or not. Each reader must match the editors its row
// was built with in BuildConditions; a new condition needs a line in both places.
TMemberConditions TExtractMemberForm::Conditions() const
{
    TMemberConditions c;
    c.MemberNo = MemberNo->Numeric();
    c.MemberClass = MemberClass->Equal();
    c.Touroku = Touroku->Date();
    c.Renew = Renew->Date();
    c.Kana = Kana->Text();
    c.Sex = Sex->Equal();
    c.Birth = Birth->Date();
    c.Birthday = Birthday->Birthday();
    c.HomePost = HomePost->Text();
    c.HomeTel1 = HomeTel1->Text();
    c.HomeTel2 = HomeTel2->Text();
    // Counts by the size of the target array, so Categories must hold at least as many rows.
    for (size_t i = 0; i < c.Category.size(); ++i) c.Category[i] = Categories[i]->Equal();
    c.RaitenPoint = RaitenPoint->Numeric();
    c.SeisanPoint = SeisanPoint->Numeric();
    c.Raiten = Raiten->Numeric();
    c.LastCome = LastCome->Date();
    c.MailAddress = MailAddress->Text();
    c.SendMail = SendMail->Down();
    c.SendDM = SendDM->Down();
    c.AveragePersons = AveragePersons->Numeric();
    c.AverageStay = AverageStay->Numeric();
    c.Tanto = Tanto->Text();
    c.PeriodCount = PeriodCount->Period();
    c.PeriodAmount = PeriodAmount->Period();
    c.PeriodGap = PeriodGap->Period();
    c.Match = TMatchMode(MatchGroup->checkedId());
    c.ByKana = OrderGroup->checkedId() == 1;
    return c;
}

void TExtractMemberForm::SearchClicked()
{
    SearchButton->setEnabled(false);
    SearchingLabel->show();
    // The search keeps this thread busy until it returns, so a normal update would not be drawn in
    // time; repaint draws the label at once.
    SearchingLabel->repaint();
    const TMemberConditions conditions = Conditions();
    // The search fills a local result first. If it fails, the method returns before touching
    // FFound, and the previous result stays usable with its position and count.
    TFoundMembers found;
    const bool done = RunScreenAction(u"会員検索"_s, [&] { found = TMemberExtract(FDb).Search(conditions); });
    SearchingLabel->hide();
    SearchButton->setEnabled(true);
    if (!done) return;
    FFound = std::move(found);
    // FCurrent has to change together with FFound: an old position could lie beyond the end of the
    // new result.
    FCurrent = FFound.Count() > 0 ? 0 : -1;
    // The mail goes to the members of this search only when this search asked for them.
    FMailSearched = conditions.SendMail;
    MailButton->setEnabled(FMailSearched && bool(FServices.SendMail));
    CountLabel->setText(QString::number(FFound.Count()));
    ShowCurrent();
    Pages->setCurrentIndex(1);
}

void TExtractMemberForm::ShowCurrent()
{
    TQueryRows member;
    // Reads just the member on show, so moving costs one small read whatever the size of the
    // result. Without a current member, member stays empty and PanelText clears the fields.
    if (FCurrent >= 0) RunScreenAction(u"会員検索"_s, [&] { member = FFound.Member(FCurrent, PanelReads); });
    for (const auto& [column, field] : PanelFields) field->setText(PanelText(member, column));
    // Positions count from 1 for the user: FCurrent 0 of 25 members reads "1 / 25".
    PositionLabel->setText(FCurrent >= 0 ? u"%1 / %2"_s.arg(FCurrent + 1).arg(FFound.Count()) : QString());
}

void TExtractMemberForm::MoveTo(int row)
{
    // Needed before the clamp: with no members the upper bound would be -1, below the lower bound
    // of 0, which std::clamp does not allow.
    if (FFound.Count() == 0) return;
    FCurrent = std::clamp(row, 0, FFound.Count() - 1);
    ShowCurrent();
}

void TExtractMemberForm::ListClicked()
{
    // "いいえ" is the default button, so pressing Enter by reflex prints nothing.
    if (Prompt().Confirm(u"会員リストを印刷しますか？"_s, mbYesNo | mbDefButton2) != idYes) return;
    ListButton->setEnabled(false);
    RunScreenAction(u"リスト印刷"_s, [&] {
        // The report is built inside the action as well, so an error while it is being set up is
        // handled like one during the preview.
        TMemberListBRForm list(FFound);
        list.Preview();
    });
    ListButton->setEnabled(true);
}

void TExtractMemberForm::CsvClicked()
{
    CsvButton->setEnabled(false);
    // An empty path means that no file was chosen; nothing is written then, and the button is
    // enabled again below.
    if (const QString path = CsvPathFromDialog(this, QString(), u"CSV出力"_s); !path.isEmpty()) {
        RunScreenAction(u"CSV出力"_s, [&] {
            TCsvWriter csv(path);
            WriteMemberCsv(csv, FFound);
            // Reached only when all members have been written: an exception in WriteMemberCsv
            // leaves the block before the commit.
            csv.Commit();
        });
    }
    CsvButton->setEnabled(true);
}

void TExtractMemberForm::UnlockClicked()
{
    // The button is only ever shown here and hidden in BuildResult, so one successful check lasts
    // until the form is destroyed.
    if (FAuthority.AuthorityLevelCheck(u"PasswordLevel3"_s)) CsvButton->show();
}

void TExtractMemberForm::MailClicked()
{
    const QString from = MailPreset.MailAddress.trimmed();
    // The first reason that applies is the one reported: no members, then no server, then a
    // missing or malformed sender. The sender check just looks for "@" and ".", so "shop@example"
    // is refused for its missing dot.
    QString refusal;
    if (FCurrent < 0)
        refusal = u"該当者がいません"_s;
    else if (MailPreset.SMTPServer.trimmed().isEmpty())
        refusal = u"SMTPサーバーの設定がされていません"_s;
    else if (from.isEmpty())
        refusal = u"送信元アドレスが設定されていません"_s;
    else if (!from.contains(u'@') || !from.contains(u'.'))
        refusal = u"送信元アドレスが正しくありません"_s;
    if (!refusal.isEmpty()) {
        Prompt().Error(refusal);
        return;
    }
    MailButton->setEnabled(false);
    TQueryRows members;
    // Reads the recipients' columns for the whole result, not just the member on show, and sends
    // only if that read succeeded.
    if (RunScreenAction(u"eMail送信"_s, [&] { members = FFound.Read(MailRecipientColumns()); }))
        FServices.SendMail(this, members);
    MailButton->setEnabled(true);
}
