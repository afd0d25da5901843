/*
 * Shows the member register on one screen and moves a member between its widgets and the row that
 * TMemberEntry reads and writes. A number entered at the top goes through OpenMember into FRow,
 * ShowRow spreads the row over the fields, CollectRow gathers them again and Save hands the row to
 * FEntry. FEditing tells whether a member is open, and BackToNumber ends that state by clearing
 * FRow, the grids and the buttons. FMemberNoList is the way back from a companion to the member
 * looked at before, and FEditOnly marks a screen started through Execute for one given member.
 * Companions and accompanying visits are written at once through FEntry, apart from the save of
 * the row.
 */
#include "members/MemberEntryForm.h"

#include "app/AuthorityDataModule.h"
#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/controls/DBDateEditJP.h"
#include "app/controls/EditNumX.h"
#include "app/forms/CompoString.h"
#include "floor/ScreenAction.h"
#include "model/MemberDataModule.h"
#include "platform/JapaneseText.h"
#include "schema/ColumnLimit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// ShowRow writes dates with this pattern and DateValue parses them with it, so a date that was
// shown reads back unchanged.
const QString DateFormat = u"yyyy/MM/dd"_s;
// The legend under the visit history repeats this colour as #C0DCC0 in its style sheet; change
// both together, or the legend no longer matches the rows.
const QColor AccompanyColor(0xC0, 0xDC, 0xC0);

QLabel* Caption(const QString& text, QWidget* parent, int x, int y, int w = 110)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 30);
    return label;
}

QLineEdit* Edit(const char* name, QWidget* parent, int x, int y, int w, int maxLength = 32)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, w, 30);
    edit->setMaxLength(maxLength);
    return edit;
}

// The input method per field: on for names, the reading, addresses and memos (Qt names no
// kana modes: the input method keeps the mode the staff chose), off for numbers, codes, dates,
// telephone numbers and the mail address.
void Hiragana(QWidget* w) { w->setAttribute(Qt::WA_InputMethodEnabled, true); }
void NoInputMethod(QWidget* w)
{
    w->setAttribute(Qt::WA_InputMethodEnabled, false);
    w->setInputMethodHints(Qt::ImhPreferLatin);
}

TEditNumX* Number(const char* name, QWidget* parent, int x, int y, int w, int fig)
{
    auto* edit = new TEditNumX(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetFig(fig);
    edit->setGeometry(x, y, w, 30);
    return edit;
}

QPushButton* EntryButton(const QString& text, const char* name, QWidget* parent, int x, int y, int w = 120, int h = 36)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    return button;
}

// Text that is not a real date in DateFormat becomes a null value: "2024/02/30" gives null just as
// an empty field does, so both are kept as no date.
QVariant DateValue(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), DateFormat);
    return date.isValid() ? QVariant(date) : QVariant();
}

QString NullText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QColor SexColor(int sex) { return sex == 1 ? Qt::blue : sex == 2 ? Qt::red : Qt::black; }

// The palette is changed as a copy and set back as a whole, so only the text role differs from
// what the widget had.
void SetTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

} // namespace

// The build steps depend on their order: BuildTabs and BuildButtons name fields made in
// BuildParticulars, and BackToNumber touches the grids and buttons of all of them, so it has to
// come last. Called here it finds no member open and only puts the screen into its starting state.
TMemberEntryForm::TMemberEntryForm(TMemberEntry& entry, TAuthorityDataModule& authority,
                                   TMemberEntryServices services, QWidget* parent)
    : TBaseForm(u"MemberEntryForm"_s, parent), FEntry(entry), FAuthority(authority), FServices(std::move(services))
{
    setWindowTitle(u"会員登録"_s);
    resize(1366, 768);
    BuildTop();
    BuildParticulars();
    BuildTabs();
    BuildButtons();
    BackToNumber();
}

TMemberEntryForm::~TMemberEntryForm() = default;

void TMemberEntryForm::BuildTop()
{
    Caption(u"会員番号"_s, this, 16, 12, 90);
    FNumber = Number("FNumber", this, 110, 12, 150, 8);
    NoInputMethod(FNumber);
    SearchButton = EntryButton(u"検索(F12)"_s, "SearchButton", this, 276, 10, 130, 34);
    NewNumberButton = EntryButton(u"新規番号"_s, "NewNumberButton", this, 414, 10, 130, 34);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(u"StatusLabel"_s);
    StatusLabel->setGeometry(560, 10, 180, 34);
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setFrameShape(QFrame::Panel);
    connect(SearchButton, &QPushButton::clicked, this, [this] { SearchClicked(); });
    connect(NewNumberButton, &QPushButton::clicked, this, [this] { NewNumberClicked(); });
}

void TMemberEntryForm::BuildParticulars()
{
    constexpr int L = 16, E = 130, R = 700, RE = 830;
    Caption(u"氏名"_s, this, L, 56);
    NameEdit = Edit("NameEdit", this, E, 56, 300);
    Hiragana(NameEdit);
    Caption(u"ﾌﾘｶﾞﾅ"_s, this, L, 92);
    KanaEdit = Edit("KanaEdit", this, E, 92, 300);
    Hiragana(KanaEdit);
    CompoString1 = new TCompoString(this);
    CompoString1->SetControl(NameEdit);
    // Each finished composition is appended, so a name entered in parts builds its reading in
    // parts: "やま" and then "だ" give "ﾔﾏ" followed by "ﾀﾞ". Nothing is taken out here when the name
    // itself is corrected.
    CompoString1->OnCompositionStr = [this](const QString& kana) {
        KanaEdit->setText(KanaEdit->text() + TMemberEntry::ReadingOf(kana));
    };

    Caption(u"生年月日"_s, this, L, 128);
    BirthEdit = Edit("BirthEdit", this, E, 128, 130, 10);
    NoInputMethod(BirthEdit);
    BirthJP = new TDBDateEditJP(this);
    BirthJP->setObjectName(u"BirthJP"_s);
    // As wide as its era box, its three fields and their captions need, so that the era's arrow
    // shows, with room for their margins, which a smaller screen does not scale down (down to
    // 800 pixels wide).
    const int birthWidth = std::max(200, BirthJP->sizeHint().width() + 60);
    BirthJP->setGeometry(E + 140, 128, birthWidth, 30);
    TDBFieldLink link;
    // The birth date has two editors, BirthEdit for the western date and BirthJP for the era, and
    // FRow.Values["Birth"] is the one value between them. BirthJP reads it through this function
    // whenever DataChange asks for it.
    link.Value = [this] { return FRow.Values.value(u"Birth"_s); };
    // A date chosen in BirthJP goes to the row first, then to BirthEdit, then to the age. Setting
    // the text does not raise editingFinished, so the change does not come back round through
    // BirthEdit.
    link.SetValue = [this](const QVariant& v) {
        FRow.Values[u"Birth"_s] = v;
        BirthEdit->setText(v.isNull() ? QString() : v.toDate().toString(DateFormat));
        UpdateAge();
    };
    // The three answers are all FEditing, so the link offers no change of the birth date while no
    // member is open.
    link.CanModify = [this] { return FEditing; };
    link.Editing = [this] { return FEditing; };
    link.Edit = [this] { return FEditing; };
    BirthJP->SetDataLink(std::move(link));
    // The opposite direction: the row must hold the new date before DataChange and UpdateAge,
    // because both read it from there and not from BirthEdit.
    connect(BirthEdit, &QLineEdit::editingFinished, this, [this] {
        FRow.Values[u"Birth"_s] = DateValue(BirthEdit->text());
        BirthJP->DataChange();
        UpdateAge();
    });
    // The age stands right of BirthJP, whatever width that needed: at the least width of 200 the
    // caption starts at 130 + 140 + 200 + 8 = 478 and the label at 518.
    const int age = E + 140 + birthWidth + 8;
    Caption(u"年齢"_s, this, age, 128, 40);
    AgeLabel = new QLabel(this);
    AgeLabel->setObjectName(u"AgeLabel"_s);
    AgeLabel->setGeometry(age + 40, 128, 56, 30);

    Caption(u"性別"_s, this, L, 164);
    SexCombo = new QComboBox(this);
    SexCombo->setObjectName(u"SexCombo"_s);
    SexCombo->setGeometry(E, 164, 120, 30);
    // The item's index is the stored code itself. ShowRow selects by it and CollectRow saves
    // currentIndex, so the items must stay in the order 0, 1, 2 with nothing put between them.
    for (int sex = 0; sex <= 2; ++sex) SexCombo->addItem(TMemberDataModule::SexName(sex));
    // Connected after the items are in, so filling the box does not run it. It also follows
    // setCurrentIndex in ShowRow, which is how an opened member's name and reading get their
    // colour.
    connect(SexCombo, &QComboBox::currentIndexChanged, this, [this](int sex) {
        SetTextColor(NameEdit, SexColor(sex));
        SetTextColor(KanaEdit, SexColor(sex));
    });
    Caption(u"会員区分"_s, this, E + 140, 164, 80);
    ClassCombo = new QComboBox(this);
    ClassCombo->setObjectName(u"ClassCombo"_s);
    ClassCombo->setGeometry(E + 220, 164, 210, 30);
    // The classes are read once, when the screen is built. Each item shows the class name and
    // carries its ClassCode as data, and the code is what the row keeps.
    const TQueryRows classes = FEntry.Members().MemberClassQuery();
    for (int r = 0; r < classes.Count(); ++r)
        ClassCombo->addItem(classes.Field(r, u"Name"_s).AsString(), int(classes.Field(r, u"ClassCode"_s).AsInteger()));
    // The signal is activated, which comes only from a choice by the user. With
    // currentIndexChanged, ShowRow's own selection of the class would run ChangeClass on each
    // opened member and disturb the points just loaded.
    connect(ClassCombo, &QComboBox::activated, this, [this] {
        if (FEditing) {
            FEntry.ChangeClass(FRow, ClassCombo->currentData().toInt());
            // ChangeClass works on the row alone, so the two point fields are filled again from
            // it. Without this CollectRow would write the old settlement points back from
            // PointEdit.
            PointEdit->Setnum(FRow.Values.value(u"SeisanPoint"_s).toInt());
            RaitenPointEdit->Setnum(FRow.Values.value(u"RaitenPoint"_s).toInt());
        }
    });

    Caption(u"電話番号1"_s, this, L, 200);
    Tel1Edit = Edit("Tel1Edit", this, E, 200, 200, 16);
    Caption(u"電話番号2"_s, this, L, 236);
    Tel2Edit = Edit("Tel2Edit", this, E, 236, 200, 16);
    Caption(u"担当"_s, this, L, 272);
    TantoEdit = Edit("TantoEdit", this, E, 272, 300);
    Hiragana(TantoEdit);
    for (QWidget* w : {static_cast<QWidget*>(Tel1Edit), static_cast<QWidget*>(Tel2Edit)}) NoInputMethod(w);

    Caption(u"登録年月日"_s, this, 460, 200, 100);
    TourokuEdit = Edit("TourokuEdit", this, 560, 200, 130, 10);
    NoInputMethod(TourokuEdit);
    AdmissionCheck = new QCheckBox(u"登録手数料"_s, this);
    AdmissionCheck->setObjectName(u"AdmissionCheck"_s);
    AdmissionCheck->setGeometry(460, 236, 130, 30);
    MembershipCheck = new QCheckBox(u"会費"_s, this);
    MembershipCheck->setObjectName(u"MembershipCheck"_s);
    MembershipCheck->setGeometry(600, 236, 90, 30);

    PointCaption = Caption(u"精算ポイント"_s, this, R, 56, 120);
    PointEdit = Number("PointEdit", this, RE, 56, 150, 9);
    Caption(u"来店ポイント"_s, this, R, 92, 120);
    RaitenPointEdit = Number("RaitenPointEdit", this, RE, 92, 150, 9);
    RaitenCaption = Caption(u"来店回数"_s, this, R, 128, 120);
    RaitenEdit = Number("RaitenEdit", this, RE, 128, 150, 6);
    // The figures start locked. PointEdit and RaitenEdit can be opened through Unlock;
    // RaitenPointEdit has no such way and CollectRow does not read it, so the visit points follow
    // only what the row already holds.
    for (TEditNumX* figure : {PointEdit, RaitenPointEdit, RaitenEdit}) {
        figure->SetCommaDsp(true);
        figure->setReadOnly(true);
    }
    Caption(u"最終来店日"_s, this, R, 164, 120);
    LastComeEdit = Edit("LastComeEdit", this, RE, 164, 150);
    Caption(u"売掛金額"_s, this, R, 200, 120);
    UrikakeEdit = Edit("UrikakeEdit", this, RE, 200, 150);
    // These two are for looking at: they take no focus, and CollectRow leaves "LastCome" and
    // "Urikake" in the row as they were read.
    for (QLineEdit* e : {LastComeEdit, UrikakeEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    UrikakeEdit->setAlignment(Qt::AlignRight);

    SendMailCheck = new QCheckBox(u"メール送信可"_s, this);
    SendMailCheck->setObjectName(u"SendMailCheck"_s);
    SendMailCheck->setGeometry(1000, 56, 160, 30);
    SendDMCheck = new QCheckBox(u"ＤＭ送付可"_s, this);
    SendDMCheck->setObjectName(u"SendDMCheck"_s);
    SendDMCheck->setGeometry(1170, 56, 160, 30);
    Caption(u"eメール"_s, this, 1000, 92, 100);
    // The mail address is split over two fields, the part before the at sign here and the domain
    // with its at sign in DomainCombo. ShowRow divides it and CollectRow joins it again.
    MailEdit = Edit("MailEdit", this, 1000, 128, 160, 40);
    MailEdit->setPlaceholderText(u"＠より前の部分を入力"_s);
    NoInputMethod(MailEdit);
    DomainCombo = new QComboBox(this);
    DomainCombo->setObjectName(u"DomainCombo"_s);
    DomainCombo->setEditable(true);
    DomainCombo->addItems(TMemberEntry::CarrierDomains());
    DomainCombo->lineEdit()->setPlaceholderText(u"＠以降を入力"_s);
    DomainCombo->setGeometry(1166, 128, 184, 30);
    NoInputMethod(DomainCombo);
    connect(MailEdit, &QLineEdit::returnPressed, DomainCombo, [this] { DomainCombo->setFocus(); });
}

void TMemberEntryForm::BuildTabs()
{
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(u"Tabs"_s);
    Tabs->setGeometry(10, 312, 1346, 390);

    auto* address = new QWidget;
    Caption(u"郵便番号"_s, address, 10, 10, 100);
    PostEdit = Edit("PostEdit", address, 110, 10, 120, 8);
    NoInputMethod(PostEdit);
    AddressSearchButton = EntryButton(u"住所検索"_s, "AddressSearchButton", address, 240, 8, 110, 34);
    ZipSearchButton = EntryButton(u"番号検索"_s, "ZipSearchButton", address, 356, 8, 110, 34);
    Caption(u"住所１"_s, address, 10, 48, 100);
    Addr1Edit = Edit("Addr1Edit", address, 110, 48, 420);
    Caption(u"住所２"_s, address, 10, 84, 100);
    Addr2Edit = Edit("Addr2Edit", address, 110, 84, 420);
    Caption(u"住所３"_s, address, 10, 120, 100);
    Addr3Edit = Edit("Addr3Edit", address, 110, 120, 420);
    for (QLineEdit* e : {Addr1Edit, Addr2Edit, Addr3Edit}) Hiragana(e);
    Caption(u"地域ｺｰﾄﾞ"_s, address, 10, 156, 100);
    AreaCodeEdit = Number("AreaCodeEdit", address, 110, 156, 90, 4);
    Caption(u"住所ｺｰﾄﾞ"_s, address, 220, 156, 100);
    AddrCodeEdit = Number("AddrCodeEdit", address, 320, 156, 90, 4);
    Caption(u"備考"_s, address, 10, 192, 100);
    MemoEdit = new QPlainTextEdit(address);
    MemoEdit->setObjectName(u"MemoEdit"_s);
    MemoEdit->setGeometry(110, 192, 420, 150);
    Hiragana(MemoEdit);
    // Typing in either field, or a search filling it in, judges both lookup buttons anew.
    connect(PostEdit, &QLineEdit::textChanged, this, [this] { UpdateLookupButtons(); });
    connect(Addr1Edit, &QLineEdit::textChanged, this, [this] { UpdateLookupButtons(); });
    connect(AddressSearchButton, &QPushButton::clicked, this, [this] { AddressSearch(); });
    connect(ZipSearchButton, &QPushButton::clicked, this, [this] { ZipSearch(); });

    Caption(u"お連れ様情報"_s, address, 560, 10, 200);
    FriendGrid = new QTableWidget(0, 2, address);
    FriendGrid->setObjectName(u"FriendGrid"_s);
    FriendGrid->setHorizontalHeaderLabels({u"会員番号"_s, u"氏名"_s});
    FriendGrid->setGeometry(560, 44, 620, 298);
    FriendGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FriendGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FriendGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FriendGrid->verticalHeader()->hide();
    // Wide enough for the eight digits ShowFriends pads each number to, plus 24 pixels for the
    // cell's margins.
    FriendGrid->setColumnWidth(0, FriendGrid->fontMetrics().horizontalAdvance(u"00000000"_s) + 24);
    FriendGrid->horizontalHeader()->setStretchLastSection(true);
    FriendAddButton = EntryButton(u"追加"_s, "FriendAddButton", address, 1196, 44, 120);
    FriendDeleteButton = EntryButton(u"削除"_s, "FriendDeleteButton", address, 1196, 88, 120);
    FriendShowButton = EntryButton(u"表示"_s, "FriendShowButton", address, 1196, 132, 120);
    connect(FriendAddButton, &QPushButton::clicked, this, [this] { AddFriend(); });
    connect(FriendDeleteButton, &QPushButton::clicked, this, [this] { DeleteFriend(); });
    connect(FriendShowButton, &QPushButton::clicked, this, [this] { ShowFriend(); });
    Tabs->addTab(address, u"住所情報"_s);

    auto* categories = new QWidget;
    const std::array<QString, 20> labels = FEntry.CategoryLabels();
    const std::array<TCategoryChoices, 20> choices = FEntry.CategoryChoices();
    // Twenty categories in two columns of ten. For i = 12 the place is x = 680 and y = 10 + 2 * 34
    // = 78, the box is called "Category13" and it belongs to the column "Category13"; the names
    // count from 1, the vector from 0.
    for (int i = 0; i < 20; ++i) {
        const int x = i < 10 ? 10 : 680, y = 10 + (i % 10) * 34;
        Caption(labels[size_t(i)], categories, x, y, 200);
        auto* combo = new QComboBox(categories);
        combo->setObjectName(u"Category%1"_s.arg(i + 1));
        combo->setGeometry(x + 210, y, 400, 30);
        // The blank entry must stay first: ShowRow falls back to index 0 when the stored number is
        // not among the choices, and CollectRow then writes its -1 for "nothing chosen".
        combo->addItem(QString(), -1);
        for (const auto& [detail, name] : choices[size_t(i)]) combo->addItem(name, detail);
        CategoryCombos.push_back(combo);
    }
    Tabs->addTab(categories, u"会員分類"_s);

    auto* memo = new QWidget;
    Memo2Edit = new QTextEdit(memo);
    Memo2Edit->setObjectName(u"Memo2Edit"_s);
    Memo2Edit->setGeometry(10, 10, 1180, 336);
    Hiragana(Memo2Edit);
    auto* colour = EntryButton(u"文字色"_s, "ColorButton", memo, 1200, 10, 120);
    auto* font = EntryButton(u"フォント"_s, "FontButton", memo, 1200, 54, 120);
    // The colour applies to the selected text, or to what is typed next when nothing is selected.
    // A cancelled dialog returns an invalid colour and changes nothing.
    connect(colour, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Memo2Edit->textColor(), this);
        if (c.isValid()) Memo2Edit->setTextColor(c);
    });
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, Memo2Edit->currentFont(), this);
        if (ok) Memo2Edit->setCurrentFont(f);
    });
    Tabs->addTab(memo, u"メモ"_s);

    auto* career = new QWidget;
    CareerGrid = new QTableWidget(0, 3, career);
    CareerGrid->setObjectName(u"CareerGrid"_s);
    CareerGrid->setHorizontalHeaderLabels({u"精算日時"_s, u"利用人数"_s, u"利用金額"_s});
    CareerGrid->setGeometry(10, 10, 900, 336);
    CareerGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CareerGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CareerGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CareerGrid->verticalHeader()->hide();
    CareerGrid->setColumnWidth(0, 440);
    CareerGrid->setColumnWidth(1, 220);
    CareerGrid->horizontalHeader()->setStretchLastSection(true);
    auto* legendColour = new QLabel(career);
    legendColour->setGeometry(930, 300, 30, 30);
    legendColour->setAutoFillBackground(true);
    legendColour->setStyleSheet(u"background-color: #C0DCC0"_s);
    auto* legend = new QLabel(u"←この色の表示は精算していない来店です"_s, career);
    legend->setGeometry(966, 300, 370, 30);
    CareerAddButton = EntryButton(u"追加"_s, "CareerAddButton", career, 930, 10, 120);
    CareerDeleteButton = EntryButton(u"削除"_s, "CareerDeleteButton", career, 930, 54, 120);
    connect(CareerAddButton, &QPushButton::clicked, this, [this] { AddAccompany(); });
    connect(CareerDeleteButton, &QPushButton::clicked, this, [this] { DeleteAccompany(); });
    // The button is on only for accompanying visits, since the member's own visits carry receipt 0
    // in FCareerReceipts: with {0, 512} row 0 turns it off and row 1 turns it on. The row is -1
    // when no cell is current, and it can lie outside the list while ShowCareer rebuilds the grid,
    // so both bounds are checked before the index is used.
    connect(CareerGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        CareerDeleteButton->setEnabled(row >= 0 && row < int(FCareerReceipts.size()) && FCareerReceipts[size_t(row)] != 0);
    });
    Tabs->addTab(career, u"来店履歴"_s);

    QList<QWidget*> numbers = {AreaCodeEdit, AddrCodeEdit, SexCombo, ClassCombo};
    for (QWidget* w : numbers) NoInputMethod(w);
}

void TMemberEntryForm::BuildButtons()
{
    constexpr int Y = 712;
    DeleteButton = EntryButton(u"削除(F8)"_s, "DeleteButton", this, 16, Y, 150, 44);
    IssueButton = EntryButton(u"発行(F9)"_s, "IssueButton", this, 176, Y, 150, 44);
    SaveButton = EntryButton(u"登録(F12)"_s, "SaveButton", this, 880, Y, 150, 44);
    CancelButton = EntryButton(u"ｷｬﾝｾﾙ"_s, "CancelButton", this, 1040, Y, 150, 44);
    CloseButton()->setGeometry(1200, Y, 150, 44);
    // "閉じる" closes whatever is shown; Esc (reject) gives up the member first.
    disconnect(CloseButton(), &QPushButton::clicked, this, nullptr);
    connect(CloseButton(), &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClicked(); });
    connect(IssueButton, &QPushButton::clicked, this, [this] { IssueClicked(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClicked(); });
    BindFieldKeys({NameEdit, KanaEdit, BirthEdit, SexCombo, ClassCombo, Tel1Edit, Tel2Edit, TantoEdit, TourokuEdit,
                   PostEdit, Addr1Edit, Addr2Edit, Addr3Edit});
    // What the register stores fits its column. The address and its domain share one: the
    // domain is not cut where it loads, an address too long as a whole is refused on saving.
    const std::pair<QLineEdit*, QString> stored[] = {
        {NameEdit, u"Name"_s},       {KanaEdit, u"Kana"_s},        {Tel1Edit, u"HomeTel1"_s},  {Tel2Edit, u"HomeTel2"_s},
        {TantoEdit, u"CompanyName"_s}, {PostEdit, u"HomePost"_s}, {Addr1Edit, u"HomeAddr1"_s}, {Addr2Edit, u"HomeAddr2"_s},
        {Addr3Edit, u"HomeAddr3"_s}};
    for (const auto& [edit, column] : stored) LimitToColumn(edit, u"Member"_s, column);
    LimitToColumn(MailEdit, u"Member"_s, u"MailAddress"_s, 40);
    LimitToColumn(DomainCombo->lineEdit(), u"Member"_s, u"MailAddress"_s);
}

// Wraps an action that may find the member held by another terminal. That one exception is caught
// inside, so RunScreenAction does not see it as an error; any other passes on to RunScreenAction.
// After a busy result the form is back at the number with FRow cleared, so callers must look at
// FEditing or their own result flag before going on.
void TMemberEntryForm::Run(const QString& operation, const std::function<void()>& action)
{
    bool busy = false;
    RunScreenAction(operation, [&] {
        try {
            action();
        } catch (const EMemberEntryBusy&) {
            busy = true;
        }
    });
    // The warning and the way back wait until RunScreenAction has returned, so no message box is
    // open while the action still runs.
    if (busy) {
        WarningMessage(EMemberEntryBusy::Text);
        BackToNumber();
    }
}

// Runs the screen for one member only. The number is set before exec because showEvent opens the
// member from it. The result is mrOk once BackToNumber ends the editing, by saving or by
// cancelling, and mrCancel from the close button.
int TMemberEntryForm::Execute(qint64 storeNo, qint64 memberNo)
{
    Q_UNUSED(storeNo);
    FEditOnly = true;
    FNumber->Setnum(memberNo);
    SearchButton->hide();
    NewNumberButton->hide();
    return exec();
}

void TMemberEntryForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Handling it would open the member again and lose what has been typed.
    if (e->spontaneous())
        return;
    QString line = u"会員登録画面表示"_s;
    if (FEditOnly)
        line += u" 会員検索よりNo."_s + QString::number(FNumber->num());
    OperationLog().WriteLogFile(line);
    if (FEditOnly)
        OpenMember();
    else
        FNumber->setFocus();
}

// CancelButton is shown by OpenMember and hidden by BackToNumber, so its visibility stands for an
// open member. Clicking it keeps Esc on the same path as the button, including the return from a
// companion.
void TMemberEntryForm::reject()
{
    // Esc: "ｷｬﾝｾﾙ" while a member is open, otherwise the screen closes.
    if (CancelButton->isVisible())
        CancelButton->click();
    else
        TBaseForm::reject();
}

void TMemberEntryForm::keyPressEvent(QKeyEvent* e)
{
    // The key is accepted even when its button is hidden or disabled, so a function key without
    // effect at the moment does not travel on to other handlers.
    const auto press = [e](QPushButton* b) {
        if (b->isVisible() && b->isEnabled()) b->click();
        e->accept();
    };
    switch (e->key()) {
    case Qt::Key_F8: return press(DeleteButton);
    case Qt::Key_F9:
        // With the cursor in the number field, Ctrl+F9 calls the card service with -1 in place of
        // a member number, and no save comes before it. Plain F9 goes through IssueButton and so
        // saves the member first.
        if (FNumber->hasFocus() && e->modifiers().testFlag(Qt::ControlModifier)) {
            if (FServices.IssueCard) FServices.IssueCard(this, -1);
            return e->accept();
        }
        return press(IssueButton);
    // F12 has two meanings that never meet: it saves while SaveButton is shown, and searches
    // otherwise.
    case Qt::Key_F12: return press(SaveButton->isVisible() ? SaveButton : SearchButton);
    default: break;
    }
    TBaseForm::keyPressEvent(e);
}

bool TMemberEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    // Return in the number field opens the member. The key is consumed here, so it does not also
    // reach the dialog's default handling.
    if (watched == FNumber && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenMember();
            return true;
        }
    }
    // Going back to the number field gives up the open member. BackToNumber clears FEditing before
    // it moves the focus, so the focus event it causes does not lead here a second time.
    if (watched == FNumber && e->type() == QEvent::FocusIn && FEditing)
        BackToNumber();
    if (watched == MailEdit && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == u"@"_s) {
        WarningMessage(u"ここには＠より前の部分だけ入力してください"_s);
        return true;
    }
    // Ctrl and a left click on a protected figure, or on its caption, asks to unlock it, and only
    // while a member is open. The event is not consumed, so the click still reaches the widget.
    if (e->type() == QEvent::MouseButtonPress && FEditing) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier)) {
            // The names passed on are the keys for the authority check, not widget names: the
            // visit count is checked as "ComeCountEdit" although its field is called "RaitenEdit".
            if (watched == PointEdit || watched == PointCaption)
                Unlock(PointEdit, PointCaption, u"PointEdit"_s);
            else if (watched == RaitenEdit || watched == RaitenCaption)
                Unlock(RaitenEdit, RaitenCaption, u"ComeCountEdit"_s);
        }
    }
    // An unlock lasts for one stay in the field. Leaving it locks the field again but keeps the
    // figure typed, which CollectRow picks up on saving.
    if (e->type() == QEvent::FocusOut) {
        if (watched == PointEdit) Relock(PointEdit, PointCaption);
        if (watched == RaitenEdit) Relock(RaitenEdit, RaitenCaption);
    }
    return TBaseForm::eventFilter(watched, e);
}

// A field that is already open returns before the authority check, so a second Ctrl+click does not
// ask again.
void TMemberEntryForm::Unlock(TEditNumX* field, QLabel* caption, const QString& name)
{
    if (!field->isReadOnly() || !FAuthority.AuthorityLevelCheck(name))
        return;
    field->setReadOnly(false);
    field->setStyleSheet(u"background-color: navy; color: yellow"_s);
    caption->setStyleSheet(u"color: red"_s);
    // Needed when the caption was clicked, which does not focus the field. It also makes sure that
    // a focus loss follows later, and that is what locks the field again.
    field->setFocus();
}

void TMemberEntryForm::Relock(TEditNumX* field, QLabel* caption)
{
    if (field->isReadOnly())
        return;
    field->setReadOnly(true);
    field->setStyleSheet(QString());
    caption->setStyleSheet(QString());
}

// Reads the number from FNumber and turns the screen into one of three states: a new member, a
// companion being looked at, or an existing member to update. It also serves the ways back from a
// companion, which set FNumber and call it.
void TMemberEntryForm::OpenMember()
{
    const int number = int(FNumber->num());
    if (number == 0) {
        InfoMessage(u"会員番号に０は使えません。"_s);
        return;
    }
    TMemberEntry::TOpenResult result = TMemberEntry::orZero;
    // A busy row comes back as a result here and not as an exception, so RunScreenAction is enough
    // and Run is not needed. If the reading fails, the method stops before any button or field has
    // changed.
    if (!RunScreenAction(u"会員登録"_s, [&] { result = FEntry.Open(number, FRow); }))
        return;
    if (result == TMemberEntry::orBusy) {
        WarningMessage(EMemberEntryBusy::Text);
        FNumber->setFocus();
        return;
    }
    // Must be set before ShowFriends and ShowCareer below, which show nothing while it is false.
    FEditing = true;
    // Numbers waiting in FMemberNoList mean that this member was reached from another. SaveButton
    // then reads "もどる", and SaveClicked goes back instead of saving.
    const bool companion = !FMemberNoList.empty();
    if (result == TMemberEntry::orNew) {
        StatusLabel->setText(u"新規登録"_s);
        StatusLabel->setStyleSheet(u"color: purple"_s);
        SaveButton->setText(u"登録(F12)"_s);
        DeleteButton->hide();
    } else if (companion) {
        StatusLabel->setText(u"お連れ様表示"_s);
        StatusLabel->setStyleSheet(u"color: blue"_s);
        SaveButton->setText(u"もどる"_s);
        DeleteButton->hide();
    } else {
        StatusLabel->setText(u"更新"_s);
        StatusLabel->setStyleSheet(u"color: green"_s);
        SaveButton->setText(u"更新(F12)"_s);
        DeleteButton->show();
    }
    SaveButton->show();
    CancelButton->show();
    // A card can be issued only for a member that already has a row, and only where the service
    // was supplied.
    IssueButton->setVisible(result == TMemberEntry::orOpened && bool(FServices.IssueCard));
    SearchButton->hide();
    NewNumberButton->hide();
    AddressSearchButton->show();
    ZipSearchButton->show();
    ShowRow();
    const bool existing = result == TMemberEntry::orOpened;
    // Companions and visits hang on the member's number, so they can be added only after a new
    // member has been saved and opened again.
    for (QWidget* w : {static_cast<QWidget*>(CareerGrid), static_cast<QWidget*>(CareerAddButton),
                       static_cast<QWidget*>(FriendAddButton)})
        w->setEnabled(existing);
    ShowFriends();
    ShowCareer();
    NameEdit->setFocus();
}

// Fills the widgets from FRow and changes nothing in the row. A null text becomes an empty field,
// and CollectRow turns an empty field back into null.
void TMemberEntryForm::ShowRow()
{
    const QVariantMap& v = FRow.Values;
    const auto text = [&v](const QString& c) { return NullText(v.value(c)); };
    const auto date = [&v](const QString& c) {
        const QVariant d = v.value(c);
        return d.isNull() ? QString() : d.toDate().toString(DateFormat);
    };
    NameEdit->setText(text(u"Name"_s));
    KanaEdit->setText(text(u"Kana"_s));
    BirthEdit->setText(date(u"Birth"_s));
    BirthJP->DataChange();
    // A code outside the list is brought to its nearest end: 9 selects 2, -1 selects 0, and a
    // missing value counts as 0.
    SexCombo->setCurrentIndex(std::clamp(v.value(u"Sex"_s).toInt(), 0, 2));
    ClassCombo->setCurrentIndex(ClassCombo->findData(v.value(u"MemberClass"_s).toInt()));
    Tel1Edit->setText(text(u"HomeTel1"_s));
    Tel2Edit->setText(text(u"HomeTel2"_s));
    TantoEdit->setText(text(u"CompanyName"_s));
    TourokuEdit->setText(date(u"Touroku"_s));
    AdmissionCheck->setChecked(v.value(u"AdmissionFee"_s).toInt() == 1);
    MembershipCheck->setChecked(v.value(u"MembershipFee"_s).toInt() == 1);
    PointEdit->Setnum(v.value(u"SeisanPoint"_s).toInt());
    RaitenPointEdit->Setnum(v.value(u"RaitenPoint"_s).toInt());
    RaitenEdit->Setnum(v.value(u"Raiten"_s).toInt());
    const QDateTime last = v.value(u"LastCome"_s).toDateTime();
    LastComeEdit->setText(last.isValid() ? last.toString(DateFormat) : QString());
    // The amount is cut to whole units and grouped in the manner of the default locale.
    UrikakeEdit->setText(QLocale().toString(qint64(v.value(u"Urikake"_s).toDouble())));
    SendMailCheck->setChecked(v.value(u"SendMail"_s).toInt() == 1);
    SendDMCheck->setChecked(v.value(u"SendDM"_s).toInt() == 1);
    const auto [local, domain] = TMemberEntry::SplitMailAddress(text(u"MailAddress"_s));
    MailEdit->setText(local);
    DomainCombo->setEditText(domain);
    PostEdit->setText(text(u"HomePost"_s));
    Addr1Edit->setText(text(u"HomeAddr1"_s));
    Addr2Edit->setText(text(u"HomeAddr2"_s));
    Addr3Edit->setText(text(u"HomeAddr3"_s));
    AreaCodeEdit->Setnum(v.value(u"HomeAreaCode"_s).toInt());
    AddrCodeEdit->Setnum(v.value(u"HomeAddrCode"_s).toInt());
    MemoEdit->setPlainText(text(u"Memo"_s));
    for (int i = 0; i < 20; ++i) {
        QComboBox* combo = CategoryCombos[size_t(i)];
        // findData gives -1 for a number the category does not offer, and std::max turns that into
        // the blank entry at index 0.
        const int at = combo->findData(v.value(u"Category%1"_s.arg(i + 1)).toInt());
        combo->setCurrentIndex(std::max(at, 0));
    }
    const QString memo2 = text(u"Memo2"_s);
    // CollectRow stores this memo as HTML, but plain text is accepted too. Plain text given to
    // setHtml would lose its line breaks, so the content decides which call is used.
    if (Qt::mightBeRichText(memo2))
        Memo2Edit->setHtml(memo2);
    else
        Memo2Edit->setPlainText(memo2);
    // Setting BirthEdit's text does not raise editingFinished, so the age has to be worked out
    // here.
    UpdateAge();
    // textChanged stays silent when the new member's postcode and address equal the ones shown
    // before, so the buttons are judged once more directly.
    UpdateLookupButtons();
}

// Gathers the fields into FRow. False means that the user chose to go back to the mail domain; the
// row then already holds the other new values, but nothing has been written, and the next call
// gathers them all again.
bool TMemberEntryForm::CollectRow()
{
    QVariantMap& v = FRow.Values;
    const auto text = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    v[u"Name"_s] = text(NameEdit->text());
    v[u"Kana"_s] = text(KanaEdit->text());
    // Read from BirthEdit and not left to its editingFinished: F12 can save while the cursor is
    // still in the field, before that signal has come.
    v[u"Birth"_s] = DateValue(BirthEdit->text());
    v[u"Sex"_s] = SexCombo->currentIndex();
    v[u"MemberClass"_s] = ClassCombo->currentData().toInt();
    v[u"HomeTel1"_s] = text(Tel1Edit->text());
    v[u"HomeTel2"_s] = text(Tel2Edit->text());
    v[u"CompanyName"_s] = text(TantoEdit->text());
    v[u"Touroku"_s] = DateValue(TourokuEdit->text());
    v[u"AdmissionFee"_s] = AdmissionCheck->isChecked() ? 1 : 0;
    v[u"MembershipFee"_s] = MembershipCheck->isChecked() ? 1 : 0;
    // Both figures are taken whether or not they were unlocked. FEntry.Save compares them with the
    // figures kept at opening, so a locked field that still shows the old value causes no point
    // log or audit.
    v[u"SeisanPoint"_s] = int(PointEdit->num());
    v[u"Raiten"_s] = int(RaitenEdit->num());
    v[u"SendMail"_s] = SendMailCheck->isChecked() ? 1 : 0;
    v[u"SendDM"_s] = SendDMCheck->isChecked() ? 1 : 0;
    v[u"HomePost"_s] = text(PostEdit->text());
    v[u"HomeAddr1"_s] = text(Addr1Edit->text());
    v[u"HomeAddr2"_s] = text(Addr2Edit->text());
    v[u"HomeAddr3"_s] = text(Addr3Edit->text());
    v[u"HomeAreaCode"_s] = int(AreaCodeEdit->num());
    v[u"HomeAddrCode"_s] = int(AddrCodeEdit->num());
    v[u"Memo"_s] = text(MemoEdit->toPlainText());
    // toHtml returns a whole document even for an empty editor, so emptiness is tested on the
    // plain text; otherwise an empty memo would be stored as markup instead of null.
    v[u"Memo2"_s] = Memo2Edit->toPlainText().isEmpty() ? QVariant() : QVariant(Memo2Edit->toHtml());
    for (int i = 0; i < 20; ++i)
        v[u"Category%1"_s.arg(i + 1)] = CategoryCombos[size_t(i)]->currentData().toInt();

    // The question about a missing at sign is asked only when the member may be sent mail, and
    // also when the domain is empty. "No" is the default button, so a hasty Return leads back to
    // the domain field and stops the save.
    QString domain = DomainCombo->currentText();
    if (!domain.contains(u'@') && SendMailCheck->isChecked()
        && WarningMessage(u"メールアドレスに＠が入力されていません。\rよろしいですか？"_s, mbYesNo | mbDefButton2) != idYes) {
        DomainCombo->setFocus();
        return false;
    }
    // Offers to correct a known slip in the domain. "Yes" changes the first place it occurs and
    // shows the result in DomainCombo; "no" keeps the text as typed, and the save goes on in both
    // cases.
    if (const auto slip = TMemberEntry::CarrierMisspelling(domain)) {
        const QString question = u"\"%1\"は携帯電話会社のアドレスではありません。\r\"%2\"に修正しますか？"_s
                                     .arg(slip->first, slip->second);
        if (WarningMessage(question, mbYesNo) == idYes) {
            domain.replace(domain.indexOf(slip->first), slip->first.size(), slip->second);
            DomainCombo->setEditText(domain);
        }
    }
    // The domain brings its own at sign, so "a" and "@b" join to "a@b". When both parts are empty,
    // the column becomes null.
    v[u"MailAddress"_s] = text(MailEdit->text() + domain);
    return true;
}

// True only when the row was gathered and FEntry.Save returned without an exception, since saved
// is set after that call. Callers go on only with true: after a busy member Run has already gone
// back to the number.
bool TMemberEntryForm::Save()
{
    if (!CollectRow())
        return false;
    bool saved = false;
    Run(u"会員登録"_s, [&] {
        FEntry.Save(FRow);
        saved = true;
    });
    return saved;
}

void TMemberEntryForm::SaveClicked()
{
    if (!FMemberNoList.empty()) {
        // "もどる": the member looked at before the companion, unsaved changes dropped.
        FNumber->Setnum(FMemberNoList.back());
        // The number must leave the list before OpenMember, which takes a list that is not empty
        // as a sign of a companion. Coming back to the first member empties the list, and the
        // normal update state returns.
        FMemberNoList.pop_back();
        OpenMember();
        return;
    }
    if (Save())
        BackToNumber();
}

void TMemberEntryForm::CancelClicked()
{
    // Cancelling a companion goes one step back, as "もどる" does; only without a waiting number does
    // it leave the member.
    if (!FMemberNoList.empty()) {
        FNumber->Setnum(FMemberNoList.back());
        FMemberNoList.pop_back();
        OpenMember();
        return;
    }
    BackToNumber();
}

void TMemberEntryForm::DeleteClicked()
{
    if (ConfirmMessage(u"この会員を削除しますか？"_s, mbYesNo) != idYes)
        return;
    Run(u"会員削除"_s, [&] { FEntry.Delete(FRow.Number); });
    // If Run met a busy member, it has gone back already. This second call then finds FEditing
    // false, so it neither closes the screen nor moves the focus again.
    BackToNumber();
}

// Leaves the open member without saving and returns the screen to waiting for a number. A screen
// started through Execute is closed instead.
void TMemberEntryForm::BackToNumber()
{
    // The old state is kept for the two decisions below, and FEditing is cleared before anything
    // can move the focus, because the event filter would otherwise call this method again.
    const bool wasEditing = FEditing;
    FEditing = false;
    FRow = TMemberEntryRow();
    StatusLabel->clear();
    StatusLabel->setStyleSheet(QString());
    Relock(PointEdit, PointCaption);
    Relock(RaitenEdit, RaitenCaption);
    for (QPushButton* b : {DeleteButton, SaveButton, CancelButton, IssueButton}) b->hide();
    FriendGrid->setRowCount(0);
    CareerGrid->setRowCount(0);
    FFriendNumbers.clear();
    FCareerReceipts.clear();
    for (QPushButton* b : {FriendAddButton, FriendDeleteButton, FriendShowButton, CareerAddButton, CareerDeleteButton})
        b->setEnabled(false);
    // Closes only if a member was really open, so a call that finds none leaves the screen up.
    if (FEditOnly && wasEditing) {
        done(mrOk);
        return;
    }
    if (!FEditOnly) {
        SearchButton->show();
        NewNumberButton->show();
    }
    AddressSearchButton->hide();
    ZipSearchButton->hide();
    // When the user clicked into the number field to get here, the focus is there already and is
    // left alone.
    if (wasEditing && !FNumber->hasFocus())
        FNumber->setFocus();
}

void TMemberEntryForm::NewNumberClicked()
{
    int number = 0;
    if (!RunScreenAction(u"新規番号"_s, [&] { number = FEntry.Members().GetNewNumber(); }))
        return;
    FNumber->Setnum(number);
    // With 0 there is no number to open, so the field just shows it and OpenMember's message about
    // zero does not appear.
    if (number != 0)
        OpenMember();
}

void TMemberEntryForm::SearchClicked()
{
    if (!FServices.MemberSearch)
        return;
    // The search gets the number now in the field and may replace it. A negative value is not
    // taken over, so the field keeps what it had.
    int number = int(FNumber->num());
    FServices.MemberSearch(this, number);
    if (number >= 0)
        FNumber->Setnum(number);
    FNumber->setFocus();
}

void TMemberEntryForm::IssueClicked()
{
    if (!FServices.IssueCard || !FEditing)
        return;
    // F9 clicks the button without moving the focus. Taking the focus away here finishes the field
    // being edited, so a birth date is taken over and an unlocked figure locked before the row is
    // gathered.
    CloseButton()->setFocus();
    IssueButton->setEnabled(false);
    // The full save first: an unlocked change of the points or the visits is audited too.
    const int number = FRow.Number;
    if (Save()) {
        // The card is issued only after the save has succeeded, so the service finds the member as
        // it was on the screen.
        FServices.IssueCard(this, number);
        BackToNumber();
    }
    IssueButton->setEnabled(true);
}

// The address search needs a postcode of at least three characters without its first hyphen:
// "123-4567" counts 7 and is enough, "12-" counts 2 and is not. The postcode search needs some
// text in the first address line. Without its service each button stays off.
void TMemberEntryForm::UpdateLookupButtons()
{
    QString zip = PostEdit->text();
    // Without a hyphen indexOf gives -1, but the count is then 0, so nothing is removed.
    zip.remove(zip.indexOf(u'-'), zip.contains(u'-') ? 1 : 0);
    AddressSearchButton->setEnabled(bool(FServices.GetAddress) && zip.trimmed().size() > 2);
    ZipSearchButton->setEnabled(bool(FServices.GetZipCode) && !Addr1Edit->text().trimmed().isEmpty());
}

void TMemberEntryForm::AddressSearch()
{
    QString zip = PostEdit->text();
    if (zip.contains(u'-')) zip.remove(zip.indexOf(u'-'), 1);
    // Off while the search runs, so it cannot be started twice; UpdateLookupButtons restores it
    // afterwards. The service is called without a check because its button is enabled only when
    // the service exists.
    AddressSearchButton->setEnabled(false);
    QString address;
    int result = 0;
    RunScreenAction(u"住所検索"_s, [&] { result = FServices.GetAddress(this, zip.trimmed(), address); });
    UpdateLookupButtons();
    // Only 1 is taken as a found address. If the action fails, result keeps its 0 and the address
    // line stays as it was.
    if (result == 1) {
        Addr1Edit->setText(AnsiTruncate(address, 26));
        Addr1Edit->setFocus();
    }
}

// The reverse of AddressSearch: the first address line goes out and a postcode comes back, with
// the same rule that only a result of 1 changes the field.
void TMemberEntryForm::ZipSearch()
{
    ZipSearchButton->setEnabled(false);
    QString zip;
    int result = 0;
    RunScreenAction(u"番号検索"_s, [&] { result = FServices.GetZipCode(this, Addr1Edit->text().trimmed(), zip); });
    UpdateLookupButtons();
    if (result == 1) {
        PostEdit->setText(zip);
        Addr1Edit->setFocus();
    }
}

// Works from the row's birth date and not from the field, so callers store the date first. Without
// a date the label is empty.
void TMemberEntryForm::UpdateAge()
{
    const QVariant birth = FRow.Values.value(u"Birth"_s);
    if (birth.isNull()) {
        AgeLabel->clear();
        return;
    }
    const int age = CalcAge(birth.toDate());
    // An age below 0 or above 120 points to a mistyped date and is shown as "？才" instead of a
    // number.
    AgeLabel->setText(age >= 0 && age <= 120 ? QString::number(age) + u"才"_s : u"？才"_s);
}

// Fills the grid and FFriendNumbers side by side: entry r is the number behind grid row r, and
// DeleteFriend and ShowFriend rely on it. The rows must therefore stay in the order they are
// added.
void TMemberEntryForm::ShowFriends()
{
    FriendGrid->setRowCount(0);
    FFriendNumbers.clear();
    // A new member has no companions yet. FEditing is also false after Run has met a busy member,
    // and the grid then stays empty.
    if (FRow.New || !FEditing)
        return;
    TQueryRows rows;
    if (!RunScreenAction(u"お連れ様情報"_s, [&] { rows = FEntry.Friends(FRow.Number); }))
        return;
    FriendGrid->setRowCount(rows.Count());
    for (int r = 0; r < rows.Count(); ++r) {
        const int number = int(rows.Field(r, u"FriendNo"_s).AsInteger());
        FFriendNumbers.push_back(number);
        // Padded with zeros to eight digits: 15 is shown as "00000015".
        FriendGrid->setItem(r, 0, new QTableWidgetItem(u"%1"_s.arg(number, 8, 10, QChar(u'0'))));
        FriendGrid->setItem(r, 1, new QTableWidgetItem(rows.Field(r, u"Name"_s).AsString()));
    }
    if (rows.Count() > 0)
        FriendGrid->selectRow(0);
    FriendDeleteButton->setEnabled(rows.Count() > 0);
    FriendShowButton->setEnabled(rows.Count() > 0);
}

// Fills the grid and FCareerReceipts in step, in the order the history arrives. The delete button
// goes off first and comes on again only when an accompanying visit is picked.
void TMemberEntryForm::ShowCareer()
{
    CareerGrid->setRowCount(0);
    FCareerReceipts.clear();
    CareerDeleteButton->setEnabled(false);
    if (FRow.New || !FEditing)
        return;
    TQueryRows rows;
    if (!RunScreenAction(u"来店履歴"_s, [&] { rows = FEntry.Career(FRow.Number); }))
        return;
    CareerGrid->setRowCount(rows.Count());
    for (int r = 0; r < rows.Count(); ++r) {
        const bool accompany = rows.Field(r, u"Flag"_s).AsInteger() == 1;
        // Only accompanying visits keep their receipt number. The 0 of the member's own visits
        // tells the delete button and DeleteAccompany that they cannot be taken off here.
        FCareerReceipts.push_back(accompany ? rows.Field(r, u"ReceiptNo"_s).AsInteger() : 0);
        const QStringList cells = {rows.Field(r, u"CheckOutTime"_s).AsDateTime().toString(u"yyyy/MM/dd hh:mm"_s),
                                   QString::number(rows.Field(r, u"Persons"_s).AsInteger()),
                                   QLocale().toString(qint64(rows.Field(r, u"Amount"_s).AsDouble()))};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (accompany) item->setBackground(AccompanyColor);
            CareerGrid->setItem(r, c, item);
        }
    }
}

void TMemberEntryForm::AddFriend()
{
    if (!FServices.MemberSearch || !FEditing)
        return;
    FriendAddButton->setEnabled(false);
    // Starts at -1, so a search left without a choice adds nobody.
    int picked = -1;
    FServices.MemberSearch(this, picked);
    if (picked >= 0) {
        QString name, kana, tanto;
        FEntry.Members().GetMemberName(picked, name, kana, tanto);
        if (ConfirmMessage(u"お連れ様情報に「"_s + name + u"」様を追加しますか？"_s, mbYesNo) == idYes)
            Run(u"お連れ様追加"_s, [&] { FEntry.AddFriend(FRow.Number, picked); });
        ShowFriends();
    }
    // Judged by the present state and not simply turned on: after a busy member FEditing is false,
    // and the button has to stay off.
    FriendAddButton->setEnabled(FEditing && !FRow.New);
}

void TMemberEntryForm::DeleteFriend()
{
    const int row = FriendGrid->currentRow();
    if (row < 0 || row >= int(FFriendNumbers.size()))
        return;
    // The name is only for the question; the deletion goes by the number in FFriendNumbers.
    const QString name = FriendGrid->item(row, 1) ? FriendGrid->item(row, 1)->text() : QString();
    if (ConfirmMessage(u"お連れ様情報から「"_s + name + u"」様を削除しますか？"_s, mbYesNo) != idYes)
        return;
    Run(u"お連れ様削除"_s, [&] { FEntry.DeleteFriend(FRow.Number, FFriendNumbers[size_t(row)]); });
    ShowFriends();
}

void TMemberEntryForm::ShowFriend()
{
    const int row = FriendGrid->currentRow();
    if (row < 0 || row >= int(FFriendNumbers.size()))
        return;
    // Pushed before OpenMember replaces FRow. From member 15 to 27 and on to 33 the list grows to
    // 15, 27; one step back shows 27 with 15 still waiting, the next shows 15 with the list empty.
    FMemberNoList.push_back(FRow.Number);
    FNumber->Setnum(FFriendNumbers[size_t(row)]);
    OpenMember();
}

// A change of the visit history is written at once, so the open member must take over its count
// and last visit. RaitenEdit has to be set along with the row, because CollectRow reads the count
// back from the field. An invalid last visit means that none is left and becomes null.
void TMemberEntryForm::TakeFigures(const TMemberVisitFigures& figures)
{
    FRow.Values[u"Raiten"_s] = figures.Raiten;
    FRow.Values[u"LastCome"_s] = figures.LastCome.isValid() ? QVariant(figures.LastCome) : QVariant();
    RaitenEdit->Setnum(figures.Raiten);
    LastComeEdit->setText(figures.LastCome.isValid() ? figures.LastCome.toString(DateFormat) : QString());
}

void TMemberEntryForm::AddAccompany()
{
    if (!FServices.SelectReceipt || !FEditing || FRow.New)
        return;
    CareerAddButton->setEnabled(false);
    qint64 receipt = 0;
    if (FServices.SelectReceipt(this, receipt) == mrOk) {
        // Starts as arAlreadyThere, the result that needs no further step, so an action that
        // failed or met a busy member takes over no figures and shows no warning.
        TMemberEntry::TAccompanyResult result = TMemberEntry::arAlreadyThere;
        TMemberVisitFigures figures;
        Run(u"来店履歴追加"_s, [&] { result = FEntry.AddAccompany(FRow.Number, receipt, figures); });
        if (result == TMemberEntry::arAdded)
            TakeFigures(figures);
        else if (result == TMemberEntry::arOwnVisit)
            WarningMessage(u"この精算はこの会員本人の来店です。"_s);
        ShowCareer();
    }
    CareerAddButton->setEnabled(FEditing);
}

void TMemberEntryForm::DeleteAccompany()
{
    const int row = CareerGrid->currentRow();
    // The receipt is checked here too and not only by the button's state: a row with 0 is the
    // member's own visit and is left in place.
    if (row < 0 || row >= int(FCareerReceipts.size()) || FCareerReceipts[size_t(row)] == 0)
        return;
    const QString when = CareerGrid->item(row, 0)->text();
    if (ConfirmMessage(when + u"の精算を履歴から削除しますか？"_s, mbYesNo) != idYes)
        return;
    bool deleted = false;
    TMemberVisitFigures figures;
    Run(u"来店履歴削除"_s, [&] { deleted = FEntry.DeleteAccompany(FRow.Number, FCareerReceipts[size_t(row)], figures); });
    // The figures count only if a visit was really taken off. After a failure, or when the visit
    // was no longer there, the screen keeps its count and just reads the history again.
    if (deleted)
        TakeFigures(figures);
    ShowCareer();
}
