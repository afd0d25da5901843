/*
 * Collects the data of a provisional member in a small dialog and, through
 * RegisterMemberOnTheSpot, stores it after a confirmation. ExecNewMemberEntry sets the member
 * number, runs the dialog and turns the fields into plain values. While it is open, eventFilter
 * drives the keyboard: it shows a hint for the focused field and leads Enter through date, sex and
 * class to the register button. The static birth date rules decide whether Enter may leave a date
 * field.
 */
#include "floor/NewMemberEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "model/MemberDataModule.h"
#include "schema/ColumnLimit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
constexpr int NewMemberEntryWidth = 520, NewMemberEntryHeight = 380;

QLabel* EntryCaption(const QString& text, QWidget* parent, int left, int top, int width = 90)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 32);
    return label;
}

// A part of the birth date: empty while it is 0 (no date), not "0".
class TBirthDatePart : public TEditNumX {
public:
    using TEditNumX::TEditNumX;

protected:
    // Only the display changes; num() still returns 0, which the entry rules and the date
    // conversion rely on.
    QString DisplayText() const override { return num() == 0 ? QString() : TEditNumX::DisplayText(); }
};

TEditNumX* EntryNumberField(const QString& name, int digits, QWidget* parent, bool birthDatePart = false)
{
    TEditNumX* field = birthDatePart ? new TBirthDatePart(parent) : new TEditNumX(parent);
    field->setObjectName(name);
    field->SetFig(digits);
    return field;
}
} // namespace

// Zero passes so that the date can be left out. A half-typed year such as 198 is refused, as is
// 1879.
bool TNewMemberEntryForm::BirthYearAccepted(int year)
{
    return year == 0 || year >= 1880;
}

bool TNewMemberEntryForm::BirthMonthAccepted(int month)
{
    return month >= 0 && month <= 12;
}

// The first of the month serves to find the month's length. For 2023 and 2 it gives 28, so day 29
// is refused, while 2024 allows it. With year or month 0 there is no valid date, and days up to 31
// pass.
bool TNewMemberEntryForm::BirthDayAccepted(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return day >= 0 && day <= (first.isValid() ? first.daysInMonth() : 31);
}

// The member module is used only here, to read the classes, and is not kept.
TNewMemberEntryForm::TNewMemberEntryForm(const TMemberDataModule& members, QWidget* parent)
    : TBaseForm(u"NewMemberEntryForm"_s, parent)
{
    setWindowTitle(u"新規登録"_s);
    resize(NewMemberEntryWidth, NewMemberEntryHeight);

    EntryCaption(u"氏名"_s, this, 16, 16);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(u"NameEdit"_s);
    LimitToColumn(NameEdit, u"Member"_s, u"Name"_s);
    NameEdit->setGeometry(110, 16, 300, 32);

    EntryCaption(u"生年月日"_s, this, 16, 60);
    YearEdit = EntryNumberField(u"YearEdit"_s, 4, this, true);
    YearEdit->setGeometry(110, 60, 70, 32);
    EntryCaption(u"年"_s, this, 184, 60, 24);
    MonthEdit = EntryNumberField(u"MonthEdit"_s, 2, this, true);
    MonthEdit->setGeometry(212, 60, 44, 32);
    EntryCaption(u"月"_s, this, 260, 60, 24);
    DayEdit = EntryNumberField(u"DayEdit"_s, 2, this, true);
    DayEdit->setGeometry(288, 60, 44, 32);
    EntryCaption(u"日"_s, this, 336, 60, 24);

    RadioButton1 = new QRadioButton(u"法人"_s, this);
    RadioButton2 = new QRadioButton(u"男性"_s, this);
    RadioButton3 = new QRadioButton(u"女性"_s, this);
    int left = 110;
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) {
        // The names follow from the position: 110, 200 and 290 give RadioButton1, 2 and 3.
        // ShowHint looks its texts up by these names.
        b->setObjectName(u"RadioButton%1"_s.arg((left - 110) / 90 + 1));
        b->setGeometry(left, 104, 80, 32);
        left += 90;
    }
    RadioButton1->setChecked(true);

    EntryCaption(u"会員区分"_s, this, 16, 148);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setGeometry(110, 148, 220, 32);
    const TQueryRows classes = members.MemberClassQuery();
    for (int r = 0; r < classes.Count(); ++r)
        ComboBox1->addItem(classes.Field(r, u"Name"_s).AsString(), int(classes.Field(r, u"ClassCode"_s).AsInteger()));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);

    EntryCaption(u"会員番号"_s, this, 16, 192);
    MemberNoEdit = EntryNumberField(u"MemberNoEdit"_s, 8, this);
    // The number is the caller's choice, so the field can be neither edited nor focused.
    MemberNoEdit->setReadOnly(true);
    MemberNoEdit->setFocusPolicy(Qt::NoFocus);
    MemberNoEdit->setGeometry(110, 192, 140, 32);

    BitBtn1 = new QPushButton(u"登録"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(NewMemberEntryWidth - 264, 250, 120, 48);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
    CloseButton()->setGeometry(NewMemberEntryWidth - 136, 250, 120, 48);
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(u"StatusBar"_s);
    StatusBar->setFrameShape(QFrame::Panel);
    StatusBar->setFrameShadow(QFrame::Sunken);
    StatusBar->setGeometry(0, NewMemberEntryHeight - 28, NewMemberEntryWidth, 28);

    // Tab follows the same path as Enter. The sex buttons appear once, since the arrow keys move
    // among them.
    setTabOrder(NameEdit, YearEdit);
    setTabOrder(YearEdit, MonthEdit);
    setTabOrder(MonthEdit, DayEdit);
    setTabOrder(DayEdit, RadioButton1);
    setTabOrder(RadioButton1, ComboBox1);
    setTabOrder(ComboBox1, BitBtn1);
    // Only the name is bound here; eventFilter below handles Enter for the date, sex and class
    // fields.
    BindFieldKeys({NameEdit});
}

void TNewMemberEntryForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

// The outputs are written whatever the result, so a caller must look at the return value before
// using them.
int TNewMemberEntryForm::ExecNewMemberEntry(int mno, QString& name, QDate& birth, int& sex, int& memberClass)
{
    MemberNoEdit->Setnum(mno);
    NameEdit->setFocus();
    const int result = exec();
    name = NameEdit->text();
    const QDate date(int(YearEdit->num()), int(MonthEdit->num()), int(DayEdit->num()));
    // Catches what the field rules let through, for example a day accepted before the month was
    // changed: 1985, 2, 30 becomes a null date.
    birth = date.isValid() ? date : QDate();
    sex = RadioButton3->isChecked() ? 2 : RadioButton2->isChecked() ? 1 : 0;
    memberClass = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentData().toInt() : 0;
    return result;
}

// Finds the text by object name, so renaming a field in the constructor loses its hint. A widget
// without an entry clears the status bar.
void TNewMemberEntryForm::ShowHint(QWidget* field)
{
    static const std::vector<std::pair<QString, QString>> hints{
        {u"NameEdit"_s, u"会員の名前を入力してください"_s},
        {u"YearEdit"_s, u"生年月日（年）を入力してください"_s},
        {u"MonthEdit"_s, u"生年月日（月）を入力してください"_s},
        {u"DayEdit"_s, u"生年月日（日）を入力してください"_s},
        {u"RadioButton1"_s, u"←・→で性別を選択してください"_s},
        {u"RadioButton2"_s, u"←・→で性別を選択してください"_s},
        {u"RadioButton3"_s, u"←・→で性別を選択してください"_s},
        {u"ComboBox1"_s, u"会員区分を入力してください"_s},
    };
    for (const auto& [name, hint] : hints)
        if (field->objectName() == name) {
            StatusBar->setText(hint);
            return;
        }
    StatusBar->clear();
}

// Judges the field with the current values of all three. It returns true in both cases, so the
// Enter is consumed and does not go on to the dialog.
bool TNewMemberEntryForm::DateFieldEnter(TEditNumX* field)
{
    const int year = int(YearEdit->num()), month = int(MonthEdit->num()), day = int(DayEdit->num());
    const bool accepted = field == YearEdit    ? BirthYearAccepted(year)
                          : field == MonthEdit ? BirthMonthAccepted(month)
                                               : BirthDayAccepted(year, month, day);
    if (!accepted) {
        // The focus stays, so the user can type the cleared part again.
        field->Setnum(0);
        return true;
    }
    // After the day the focus goes to the button that is checked, so the arrow keys start from the
    // current choice.
    QRadioButton* checked = RadioButton3->isChecked() ? RadioButton3 : RadioButton2->isChecked() ? RadioButton2 : RadioButton1;
    QWidget* next = field == YearEdit ? static_cast<QWidget*>(MonthEdit) : field == MonthEdit ? static_cast<QWidget*>(DayEdit) : checked;
    next->setFocus();
    return true;
}

bool TNewMemberEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Events of widgets outside this dialog also pass through here and must go to the base form
    // untouched.
    const bool here = w && isAncestorOf(w);
    if (here && e->type() == QEvent::FocusIn) ShowHint(w);
    if (here && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The cast is valid because w has just been compared with the three number fields.
        if (enter && (w == YearEdit || w == MonthEdit || w == DayEdit)) return DateFieldEnter(static_cast<TEditNumX*>(w));
        auto* radio = qobject_cast<QRadioButton*>(w);
        if (radio && (radio == RadioButton1 || radio == RadioButton2 || radio == RadioButton3)) {
            const std::array<QRadioButton*, 3> sexes{RadioButton1, RadioButton2, RadioButton3};
            const int at = radio == RadioButton1 ? 0 : radio == RadioButton2 ? 1 : 2;
            if (key == Qt::Key_Right || key == Qt::Key_Left) {
                // The clamp stops at the ends instead of wrapping: Right on the third button gives
                // 3, cut back to 2, and Left on the first stays at 0.
                QRadioButton* to = sexes[size_t(std::clamp(at + (key == Qt::Key_Right ? 1 : -1), 0, 2))];
                to->setChecked(true);
                to->setFocus();
                // Consumed, otherwise the radio button's own arrow handling would act on the same
                // key.
                return true;
            }
            if (enter) {
                ComboBox1->setFocus();
                return true;
            }
        }
        if (enter && w == ComboBox1) {
            // Enter here only moves to the button; registering takes a further key or touch.
            BitBtn1->setFocus();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

// Stops with false when the question or the dialog is declined, before anything is written. True
// is reached only after NewMemberRegist has returned.
bool RegisterMemberOnTheSpot(TMemberDataModule& members, int mno, QWidget* parent)
{
    if (Prompt().Confirm(u"その会員番号は未登録です。この場で登録しますか？"_s, mbYesNo) != idYes) return false;
    QString name;
    QDate birth;
    int sex = 0, memberClass = 0;
    if (TNewMemberEntryForm(members, parent).ExecNewMemberEntry(mno, name, birth, sex, memberClass) != mrOk)
        return false;
    members.NewMemberRegist(mno, name, birth, sex, memberClass);
    return true;
}
