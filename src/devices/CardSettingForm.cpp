/*
 * Edits the card templates held in the point-card module and writes them to the database on
 * request. A change of text or width goes through RefillSlots, which puts the visible editor's
 * lines, with formats added, into the template slots; Redraw then fills both previews from those
 * slots and the test values. LoadClass goes the other way, from slots to widgets. FLoading mutes
 * the handlers while code sets widgets, and FChanged marks edits not yet stored. Leaving a class
 * or closing passes through OfferSave while FRow still names the old row, because Save and
 * ReloadTemplates work on that row.
 */
#include "devices/CardSettingForm.h"

#include "app/PromptService.h"
#include "app/SocketDataModule.h"
#include "app/controls/DateEditEx.h"
#include "app/controls/EditNumX.h"
#include "devices/CardIssueForm.h"
#include "devices/CardPreviewBox.h"
#include "devices/CardUpdateForm.h"
#include "devices/PointCardModule.h"
#include "devices/SelectCopyRankForm.h"
#include "model/PointDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// One text line here stands for one line on the card, so wrapping is off and the fixed-pitch font
// keeps the columns aligned. Tab moves the focus on instead of entering a tab character.
QPlainTextEdit* Editor(QWidget* parent, const char* name)
{
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(QString::fromLatin1(name));
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(16);
    editor->setFont(f);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setTabChangesFocus(true);
    return editor;
}

QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // An auto-default button in a dialog could be pressed by Enter in one of the input fields.
    button->setAutoDefault(false);
    button->setGeometry(x, y, 150, 52);
    return button;
}

} // namespace

// The order matters: the preview boxes exist before BuildTestFields connects the fields to Redraw,
// and the templates are loaded and the signals connected before the first row is chosen, since
// that choice runs SelectClass and LoadClass at once.
TCardSettingForm::TCardSettingForm(TPointCardModule& Cards, TPointDataModule& Points, TMemberDataModule& Members,
                                   TSocketDataModule& Sockets, TDatabase& Db, QWidget* Parent)
    : TBaseForm(u"CardSettingForm"_s, Parent)
    , FCards(Cards)
    , FPoints(Points)
    , FMembers(Members)
    , FSockets(Sockets)
    , FTable(Db)
{
    setWindowTitle(u"カードイメージ設定"_s);

    auto* classCaption = new QLabel(u"会員区分"_s, this);
    classCaption->setGeometry(16, 12, 240, 24);
    ClassList = new QListWidget(this);
    ClassList->setObjectName(u"ClassList"_s);
    ClassList->setGeometry(16, 40, 240, 620);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setGeometry(272, 12, 700, 648);
    // Created without a parent; addTab hands the page, with its editor and preview, to the tab
    // widget.
    auto* vertical = new QWidget;
    FormatMemo = Editor(vertical, "FormatMemo");
    FormatMemo->setGeometry(8, 8, 300, 580);
    PaintBox1 = new TCardPreviewBox(vertical);
    PaintBox1->setObjectName(u"PaintBox1"_s);
    PaintBox1->setGeometry(324, 8, 360, 576);
    PageControl1->addTab(vertical, u"縦方向"_s);
    auto* horizontal = new QWidget;
    FormatMemo2 = Editor(horizontal, "FormatMemo2");
    FormatMemo2->setGeometry(8, 8, 676, 250);
    PaintBox2 = new TCardPreviewBox(horizontal);
    PaintBox2->setObjectName(u"PaintBox2"_s);
    PaintBox2->setGeometry(8, 272, 500, 316);
    PageControl1->addTab(horizontal, u"横方向"_s);

    auto* test = new QGroupBox(u"テスト印字データ"_s, this);
    test->setGeometry(988, 12, 362, 420);
    BuildTestFields(test);

    CleaningLabel = new QLabel(this);
    CleaningLabel->setObjectName(u"CleaningLabel"_s);
    CleaningLabel->setGeometry(988, 444, 362, 60);
    CleaningLabel->setWordWrap(true);
    QFont big = CleaningLabel->font();
    big.setPixelSize(20);
    CleaningLabel->setFont(big);
    CleaningLabel->hide();

    RegistButton = CommandButton(this, "RegistButton", u"登録"_s, 272, 690);
    CopyButton = CommandButton(this, "CopyButton", u"設定コピー"_s, 432, 690);
    TestPrintButton = CommandButton(this, "TestPrintButton", u"テスト印字"_s, 652, 690);
    EraseButton = CommandButton(this, "EraseButton", u"カード初期化"_s, 812, 690);
    CleaningButton = CommandButton(this, "CleaningButton", u"クリーニング"_s, 972, 690);
    CloseButton()->setGeometry(1200, 690, 150, 52);

    connect(ClassList, &QListWidget::currentRowChanged, this, &TCardSettingForm::SelectClass);
    connect(FormatMemo, &QPlainTextEdit::textChanged, this, &TCardSettingForm::EditorChanged);
    connect(FormatMemo2, &QPlainTextEdit::textChanged, this, &TCardSettingForm::EditorChanged);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TCardSettingForm::PageChanged);
    connect(RegistButton, &QPushButton::clicked, this, &TCardSettingForm::Save);
    connect(CopyButton, &QPushButton::clicked, this, &TCardSettingForm::CopyTemplate);
    connect(TestPrintButton, &QPushButton::clicked, this, &TCardSettingForm::TestPrint);
    connect(EraseButton, &QPushButton::clicked, this, &TCardSettingForm::EraseCard);
    connect(CleaningButton, &QPushButton::clicked, this, &TCardSettingForm::Cleaning);

    // The stored templates, the test expiry today, the classes with the first one chosen.
    FPoints.LoadCardImagePreset();
    DImageEdit6->SetD_Date(TClock::Today());
    FClasses = FTable.MemberClasses();
    // The rows keep the order of FClasses, so a row number indexes both. Code 3 gives " 3:" and
    // the name; LoadClass takes the name back from behind the colon.
    for (const TCardImageClass& c : FClasses)
        ClassList->addItem(QString::number(c.ClassCode).rightJustified(2, u' ') + u':' + c.Name);
    // FRow is still -1 here, so SelectClass asks nothing and goes straight to LoadClass. With no
    // classes FRow stays -1 and CurrentClass answers -1.
    if (!FClasses.empty()) ClassList->setCurrentRow(0);
}

// Lays the fields out from top to bottom with y as the running position; row places a caption and
// its field and moves y down by 40. $1 sits at 32 and $2 at 72, so the name's width and alignment
// come at 112 and $3 at 152.
void TCardSettingForm::BuildTestFields(QWidget* box)
{
    int y = 32;
    auto row = [&](const QString& caption, QWidget* field, int width) {
        auto* label = new QLabel(caption, box);
        label->setGeometry(12, y, 128, 28);
        // The fields are created without a parent; this makes the box their owner.
        field->setParent(box);
        field->setGeometry(140, y, width, 28);
        y += 40;
    };
    auto number = [](const char* name, int fig) {
        auto* edit = new TEditNumX;
        edit->setObjectName(QString::fromLatin1(name));
        edit->SetFig(fig);
        return edit;
    };
    auto width = [box](const char* name, int value, int x, int y) {
        auto* spin = new QSpinBox(box);
        spin->setObjectName(QString::fromLatin1(name));
        // A width of 0 cannot be chosen, and setValue pulls a stored width outside the range to
        // its nearest end. 38 is also the width CardLayout gives a horizontal line.
        spin->setRange(1, 38);
        spin->setValue(value);
        spin->setSuffix(u"桁"_s);
        spin->setGeometry(x, y, 90, 28);
        return spin;
    };
    auto right = [box](const char* name, bool value, int x, int y) {
        auto* check = new QCheckBox(u"右詰"_s, box);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(value);
        check->setGeometry(x, y, 70, 28);
        return check;
    };
    const TCardTokenFormats defaults;
    DImageEdit1 = number("DImageEdit1", 8);
    DImageEdit1->SetZeroDsp(true);
    row(u"会員番号 $1"_s, DImageEdit1, 110);
    DImageEdit2 = new QLineEdit;
    DImageEdit2->setObjectName(u"DImageEdit2"_s);
    row(u"氏名 $2"_s, DImageEdit2, 208);
    NameWidthEdit = width("NameWidthEdit", defaults.NameWidth, 140, y);
    NameRightBox = right("NameRightBox", defaults.NameRight, 244, y);
    y += 40;
    DImageEdit3 = new QLineEdit;
    DImageEdit3->setObjectName(u"DImageEdit3"_s);
    row(u"会員区分 $3"_s, DImageEdit3, 208);
    ClassNameWidthEdit = width("ClassNameWidthEdit", defaults.ClassNameWidth, 140, y);
    ClassNameRightBox = right("ClassNameRightBox", defaults.ClassNameRight, 244, y);
    y += 40;
    DImageEdit4 = number("DImageEdit4", 6);
    row(u"今回ポイント $4"_s, DImageEdit4, 96);
    // row has already moved y on, so y - 40 puts the width beside the field just added: $4 is at
    // 232 while y is 272.
    ThisPointWidthEdit = width("ThisPointWidthEdit", defaults.ThisPointWidth, 246, y - 40);
    DImageEdit5 = number("DImageEdit5", 10);
    row(u"有効ポイント $5"_s, DImageEdit5, 96);
    ValidPointWidthEdit = width("ValidPointWidthEdit", defaults.ValidPointWidth, 246, y - 40);
    DImageEdit6 = new TDateEditEx;
    DImageEdit6->setObjectName(u"DImageEdit6"_s);
    row(u"有効期限 $6"_s, DImageEdit6, 196);

    // Connected last: Redraw reads the six test fields through TestData, and a signal sent before
    // the sixth exists would use an unset pointer.
    for (TEditNumX* edit : {DImageEdit1, DImageEdit4, DImageEdit5})
        connect(edit, &TEditNumX::Change, this, &TCardSettingForm::Redraw);
    for (QLineEdit* edit : {DImageEdit2, DImageEdit3})
        connect(edit, &QLineEdit::textChanged, this, &TCardSettingForm::Redraw);
    connect(DImageEdit6, &TDateEditEx::ChangeDate, this, &TCardSettingForm::Redraw);
    // Widths and alignment become part of the template text, so changing them counts as an edit;
    // the test values above merely redraw the previews.
    for (QSpinBox* spin : {NameWidthEdit, ClassNameWidthEdit, ThisPointWidthEdit, ValidPointWidthEdit})
        connect(spin, &QSpinBox::valueChanged, this, &TCardSettingForm::FormatsChanged);
    for (QCheckBox* check : {NameRightBox, ClassNameRightBox})
        connect(check, &QCheckBox::toggled, this, &TCardSettingForm::FormatsChanged);
}

int TCardSettingForm::Execute()
{
    return exec();
}

// Turns the list row into the class code by which the templates and the table are addressed; -1
// when FRow lies outside FClasses.
int TCardSettingForm::CurrentClass() const
{
    return FRow >= 0 && FRow < int(FClasses.size()) ? FClasses[size_t(FRow)].ClassCode : -1;
}

TCardTokenFormats TCardSettingForm::Formats() const
{
    TCardTokenFormats f;
    f.NameWidth = NameWidthEdit->value();
    f.NameRight = NameRightBox->isChecked();
    f.ClassNameWidth = ClassNameWidthEdit->value();
    f.ClassNameRight = ClassNameRightBox->isChecked();
    f.ThisPointWidth = ThisPointWidthEdit->value();
    f.ValidPointWidth = ValidPointWidthEdit->value();
    return f;
}

void TCardSettingForm::SelectClass(int Row)
{
    // Setting the row back below re-enters here through the signal, and FLoading stops that second
    // call.
    if (FLoading || Row == FRow) return;
    if (FRow >= 0 && !OfferSave()) {
        // The changes could not be stored: the class stays chosen.
        FLoading = true;
        ClassList->setCurrentRow(FRow);
        FLoading = false;
        return;
    }
    FRow = Row;
    LoadClass();
}

// Fills the widgets without writing to the slots, so a class that is just looked at keeps its
// lines exactly as they were loaded; they are rebuilt on the first edit.
void TCardSettingForm::LoadClass()
{
    const int rank = CurrentClass();
    if (rank < 0) return;
    const TCardTemplates& templates = FCards.Templates();
    // Without this the first setPlainText would run RefillSlots, which would overwrite the slots
    // from half-loaded widgets and leave the class marked as changed.
    FLoading = true;
    // Starts from the values on the screen, and each format found in the lines overwrites its own.
    // A template with "$2%-20s" and no $3 sets the name to 20, left-aligned, and keeps the
    // class-name width shown before.
    TCardTokenFormats formats = Formats();
    QStringList vertical, horizontal;
    // The vertical editor receives every slot and the horizontal one the first 11, so both start
    // from the same lines.
    for (int n = 1; n <= TCardTemplates::SlotCount; ++n) {
        const QString line = WithoutTokenFormats(templates.Line(rank, n), formats);
        vertical << line;
        if (n <= CardLayout(coHorizontal).Lines) horizontal << line;
    }
    FormatMemo->setPlainText(vertical.join(u'\n'));
    FormatMemo2->setPlainText(horizontal.join(u'\n'));
    NameWidthEdit->setValue(formats.NameWidth);
    NameRightBox->setChecked(formats.NameRight);
    ClassNameWidthEdit->setValue(formats.ClassNameWidth);
    ClassNameRightBox->setChecked(formats.ClassNameRight);
    ThisPointWidthEdit->setValue(formats.ThisPointWidth);
    ValidPointWidthEdit->setValue(formats.ValidPointWidth);
    const QString entry = ClassList->item(FRow)->text();
    // The first colon ends the code, so a colon within the name survives.
    DImageEdit3->setText(entry.mid(entry.indexOf(u':') + 1));
    PageControl1->setCurrentIndex(templates.Orientation(rank) == coVertical ? 0 : 1);
    // Has to be cleared before Redraw, which returns at once while it is set.
    FLoading = false;
    FChanged = false;
    Redraw();
}

void TCardSettingForm::EditorChanged()
{
    if (FLoading) return;
    FChanged = true;
    RefillSlots();
}

void TCardSettingForm::FormatsChanged()
{
    if (FLoading) return;
    FChanged = true;
    RefillSlots();
}

// Rewrites the class's slots from the page shown. The editors hold bare tokens and the formats are
// added here: "$2" with a name width of 20, left-aligned, goes into its slot as "$2%-20s".
void TCardSettingForm::RefillSlots()
{
    const int rank = CurrentClass();
    if (rank < 0) return;
    const bool vertical = PageControl1->currentIndex() == 0;
    const QPlainTextEdit* editor = vertical ? FormatMemo : FormatMemo2;
    const QStringList lines = editor->toPlainText().split(u'\n');
    const TCardTokenFormats formats = Formats();
    QStringList filled;
    // Lines past the card's 17 or 11 stay in the editor but do not reach the slots, and SetLines
    // empties the slots that get no line.
    for (int i = 0; i < lines.size() && i < CardLayout(vertical ? coVertical : coHorizontal).Lines; ++i)
        filled << WithTokenFormats(lines[i], formats);
    FCards.Templates().SetLines(rank, filled);
    Redraw();
}

void TCardSettingForm::PageChanged(int Page)
{
    const int rank = CurrentClass();
    if (FLoading || rank < 0) return;
    const int orientation = Page == 0 ? coVertical : coHorizontal;
    // Compared before the new orientation is set, since afterwards the two would be equal. Turning
    // the page back leaves FChanged set.
    if (FCards.Templates().Orientation(rank) != orientation) FChanged = true;
    FCards.Templates().SetOrientation(rank, orientation);
    Redraw();
}

// The previews pass true, so the date shows for whichever class is chosen. The test print passes
// false, and the date is then set just for a class whose AdmissionLimitUnit is not 0; a Kigen that
// is no valid date prints as なし.
TCardPrintData TCardSettingForm::TestData(bool ExpiryAlways) const
{
    TCardPrintData data;
    data.MemberNumber = int(DImageEdit1->num());
    data.MemberName = DImageEdit2->text();
    data.MemberClass = std::max(CurrentClass(), 0);
    data.MemberClassName = DImageEdit3->text();
    data.ThisPoint = int(DImageEdit4->num());
    data.ValidPoint = int(DImageEdit5->num());
    const bool expires = FRow >= 0 && FClasses[size_t(FRow)].AdmissionLimitUnit != 0;
    if (ExpiryAlways || expires) data.Kigen = DImageEdit6->D_Date();
    return data;
}

// Each preview has its own fixed orientation but reads the same slots, so edits not yet stored
// show in both.
void TCardSettingForm::Redraw()
{
    if (FLoading) return;
    const TCardPrintData data = TestData(true);
    PaintBox1->SetFace(FCards.Templates().Face(data, coVertical));
    PaintBox2->SetFace(FCards.Templates().Face(data, coHorizontal));
}

// Stores the slots, not the editor's text. With no class chosen, typing still sets FChanged;
// returning true then lets the screen close.
bool TCardSettingForm::Save()
{
    const int rank = CurrentClass();
    if (rank < 0) return true;
    // Lines the card cannot hold are not dropped silently: the staff shorten the template.
    const int orientation = PageControl1->currentIndex() == 0 ? coVertical : coHorizontal;
    const QPlainTextEdit* editor = orientation == coVertical ? FormatMemo : FormatMemo2;
    if (const int beyond = FirstLineBeyondCard(editor->toPlainText().split(u'\n'), orientation)) {
        const int lines = CardLayout(orientation).Lines;
        Prompt().Warning(u"カードに印字できるのは%1行までです。\r%2行目から後を消してから登録してください。"_s.arg(lines).arg(beyond));
        return false;
    }
    const TCardTemplates& templates = FCards.Templates();
    try {
        FTable.Save(rank, templates.PrintFmt1(rank), templates.Orientation(rank));
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"カードイメージの登録"_s));
        return false;
    }
    // After a failed write this is not reached, so FChanged stays set and the question comes again
    // on leaving.
    FChanged = false;
    return true;
}

// Yes hands on the result of Save, so a template that is too long or a failed write stops the
// caller. No has to restore the templates in memory, because the edits were already written into
// the slots.
bool TCardSettingForm::OfferSave()
{
    if (!FChanged) return true;
    if (Prompt().Confirm(u"変更を保存しますか？"_s, mbYesNo) == idYes) return Save();
    ReloadTemplates();
    FChanged = false;
    return true;
}

// The editors are not refreshed here: SelectClass goes on to load the new class, and done goes on
// to close. A failed read is reported and does not hold either of them up.
void TCardSettingForm::ReloadTemplates()
{
    // A class without a stored row keeps nothing of what was typed for it.
    const int rank = CurrentClass();
    if (rank >= 0) {
        FCards.Templates().SetLines(rank, {});
        FCards.Templates().SetOrientation(rank, coVertical);
    }
    try {
        FPoints.LoadCardImagePreset();
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"カードイメージの読み込み"_s));
    }
}

// The dialog's accept and reject both end here, so either way of closing meets the question. A
// call while the screen is hidden skips it.
void TCardSettingForm::done(int r)
{
    if (isVisible()) {
        // Returning without the base class's done keeps the screen open.
        if (!OfferSave()) return;
        ReloadTemplates();
        FSockets.SendFileEdit(scCardImage);
    }
    TBaseForm::done(r);
}

void TCardSettingForm::CopyTemplate()
{
    const int from = CurrentClass();
    if (from < 0) return;
    QStringList entries;
    QList<int> codes;
    // Entries and codes are taken by the same index, so the picker gets two parallel lists.
    for (int i = 0; i < ClassList->count(); ++i) {
        entries << ClassList->item(i)->text();
        codes << FClasses[size_t(i)].ClassCode;
    }
    TSelectCopyRankForm picker(entries, codes, this);
    // Starts equal to from, so a picker that leaves it alone leads to no copy.
    int to = from;
    if (picker.Execute(from, to) != mrOk || to == from) return;
    TCardTemplates& templates = FCards.Templates();
    // Copies the slots in memory, so edits of the source not yet stored go along. The target is
    // written to the table at once, while the source stays unsaved with FChanged as it was.
    templates.Copy(from, to);
    try {
        FTable.Save(to, templates.PrintFmt1(to), templates.Orientation(to));
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"カードイメージの登録"_s));
    }
}

void TCardSettingForm::TestPrint()
{
    // The update form is handed just the module, so the test data must be in place there before it
    // runs.
    FCards.CardPrintData() = TestData(false);
    TCardUpdateForm update(FCards, this);
    update.ExecuteCardUpdate(0);
}

void TCardSettingForm::EraseCard()
{
    TCardIssueForm issue(FCards, FMembers, this);
    issue.ExecuteCardIssue(-1);
}

// Runs in steps by callbacks: green text asks for the cleaning card, CleaningCardUnit reports
// back, blue text asks to take the card out, and WaitEject ends with finish. The button stays
// disabled meanwhile, so it cannot start a second run.
void TCardSettingForm::Cleaning()
{
    CleaningButton->setEnabled(false);
    CleaningLabel->setStyleSheet(u"color: green"_s);
    CleaningLabel->setText(u"クリーニングカードを入れてください。"_s);
    CleaningLabel->show();
    // The common end of success and failure; an empty text means success. The callbacks hold a
    // copy, because this local is gone once Cleaning returns.
    auto finish = [this](const QString& error) {
        CleaningLabel->hide();
        CleaningButton->setEnabled(true);
        if (!error.isEmpty()) Prompt().Warning(error);
    };
    FCards.CleaningCardUnit(this, [this, finish](const QString& error) {
        if (!error.isEmpty()) {
            finish(error);
            return;
        }
        CleaningLabel->setStyleSheet(u"color: blue"_s);
        CleaningLabel->setText(u"クリーニングカードを抜いてください。"_s);
        FCards.WaitEject(this, finish);
    });
}
