/*
 * Builds the tabs of the settings dialog, fills them from a TSystemPresetValues and reads them
 * back when the user registers. The constructor makes the pages, connects the server search and
 * then shows the editor's values; Save collects the fields, hands them to the editor and closes
 * the dialog when the editor reports Saved. FValues is the state the methods share: it is the base
 * of every collection, keeps the rates of the patterns not shown and holds the names a field can
 * go back to. The card port, the style and the download protocol go to the editor at once, outside
 * that path. The widgets of the shared and mail tabs exist only where SharedTabsShown() is true,
 * so code that touches them has to test it first.
 */
#include "masters/SystemPresetForm.h"

#include "app/controls/TimeEdit.h"
#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "app/forms/RegisterRow.h"
#include "masters/AlertColorPresetForm.h"
#include "masters/ServerSearch.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The row of a caption is the index of its flag in TSystemPreset::OptionFlag. ShowValues and
// CollectValues run over rows 0 to 15, so there must be sixteen captions, and moving one would put
// its text on another stored flag.
const QStringList SystemOptionCaptions{
    u"精算レシートを２枚印刷する"_s,
    u"来店時に前受金を処理する"_s,
    u"未収金表示を行う"_s,
    u"精算後の退席待ち状態を使用する"_s,
    u"オーダーが入力された事をマークで表示する"_s,
    u"テーブル変更時に前テーブルの料金セットを引き継ぐ"_s,
    u"来店レシートを２枚印刷する"_s,
    u"精算レシートに「割り勘」を印字しない"_s,
    u"精算画面のオーダーリストを注文順に並べる"_s,
    u"異なるオーダーボタンを押したときは自動的に入力する"_s,
    u"テーブル料をサービス料の対象に加える"_s,
    u"精算レシートに精算時刻を印字しない"_s,
    u"キャスト成績ポイントの小数点以下を日毎に切り捨てる"_s,
    u"セット料金を分割してキャスト毎に集計する"_s,
    u"自動商品追加延長機能を使用する"_s,
    u"対象が１人でもオーダーバック分割画面を表示する"_s,
};
// Rows 0 to 4 stand for KitchenPrintStyle[1] to [5]: the record counts from one and the list from
// zero.
const QStringList KitchenPrintStyleCaptions{u"オーダーレシート"_s, u"パントリーレシート"_s, u"キッチン１レシート"_s,
                                            u"キッチン２レシート"_s, u"キッチン３レシート"_s};
// Rows are the indexes of TLocalPreset::OptionFlag, and loNoReceipt and loNoDrawer are used as row
// numbers too. The rows of asterisks keep the list as long as the loops over LocalOptionFlagCount
// need; they are shown, read and collected like the others. A new option takes over such a row, so
// that no existing caption moves.
const QStringList LocalOptionCaptions{
    u"キッチンプリンタ接続"_s,
    u"オーダー入力画面で割引券も入力する"_s,
    u"レシートプリンタを使用しない"_s,
    u"ドロアを使用しない"_s,
    u"来店レシートを印刷しない"_s,
    u"メイン画面に売上状況を表示する"_s,
    u"１分ごとに全テーブルの料金再計算をしない"_s,
    u"他の端末のフロントオーダーレシートを印刷する"_s,
    u"延長レシートに２セット分の延長料金も印字する"_s,
    u"タスクバーが表示されている場合は常に表示する"_s,
    u"キャスト成績CSV出力で詳細な情報を出力する"_s,
    u"TM-m30M以降の新しいLogoを使う"_s,
    u"来店処理でテーブル選択画面をスキップする"_s,
    u"***********************"_s,
    u"***********************"_s,
    u"***********************"_s,
};
// The index is the stored number, for the service charge and the card fee alike. The order is
// therefore not by size: 五百円単位 stands last with index 4, after 千円単位 with index 3.
const QStringList FractionUnits{u"一円単位"_s, u"十円単位"_s, u"百円単位"_s, u"千円単位"_s, u"五百円単位"_s};
// Stored by index as well: 0 rounds down, 1 rounds up, 2 rounds half up.
const QStringList FractionOmits{u"切り捨て"_s, u"切り上げ"_s, u"四捨五入"_s};
// Both authentication lists use these captions, and CollectValues casts the index to
// TAuthenticationType, so the order has to follow that enumeration.
const QStringList AuthenticationTypes{u"認証なし"_s, u"パスワード"_s, u"指紋認証"_s, u"共通パスワード"_s, u"静脈認証"_s};
// Unlike the other lists, this one is stored and looked up by its text, so the order is free but a
// changed spelling no longer matches a stored style.
const QStringList StyleNames{u"Auric"_s, u"Aqua Light Slate"_s, u"Windows"_s};
// "配信締日": the captions and the numbers they stand for.
const std::pair<const char16_t*, int> MailUpdateDates[] = {
    {u"月末", 0},   {u"10日毎", 10}, {u"15日毎", 15}, {u"月曜日", 1}, {u"火曜日", 2}, {u"水曜日", 3},
    {u"木曜日", 4}, {u"金曜日", 5},  {u"土曜日", 6},  {u"日曜日", 7},
};
// Columns and rows of the table view; the index is what TLocalPreset::RoomLayout stores, for
// example 3 for 8 × 7. ShowValues clamps to 0 to 9, so a longer or shorter table needs that limit
// changed with it.
const std::pair<int, int> RoomLayouts[] = {{6, 5},  {8, 5},   {7, 6},   {8, 7},   {10, 7},
                                           {10, 8}, {13, 7}, {13, 10}, {15, 10}, {20, 12}};
// The index is the protocol number given to StoreDownloadProtocol. ShowValues falls back to 1,
// passive FTP, when the terminal supplies no stored choice.
const QStringList DownloadProtocols{u"FTP(アクティブ)"_s, u"FTP(パッシブ)"_s, u"HTTP"_s};

// "なし" takes index 0, so that COMn stands at index n. The DIO port is stored as this index (COM3
// is 3), while the card port is stored as the text.
QStringList Ports()
{
    QStringList ports{u"なし"_s};
    for (int n = 1; n <= 8; ++n) ports << u"COM%1"_s.arg(n);
    return ports;
}

// The object name is more than a label: ShowProblem finds a refused field by it, so it has to
// equal the name the editor's checks report. The same holds for the other helpers below. A field
// with commas is made wider for amounts.
TEditNumX* NumberEdit(QWidget* parent, const QString& name, int digits, bool commas = false)
{
    auto* edit = new TEditNumX(parent);
    edit->setObjectName(name);
    edit->SetFig(digits);
    edit->SetCommaDsp(commas);
    edit->setFixedWidth(commas ? 140 : 56);
    return edit;
}

// A time field "hh:nn"; "99:99" can be typed where a slot may stay empty.
QLineEdit* TimeEdit(QWidget* parent, const QString& name)
{
    // Returned as a plain QLineEdit because the form just moves text in and out. Whether the text
    // is a time is decided by the editor's check and not here.
    auto* edit = new TTimeEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(64);
    return edit;
}

// The secret flag hides the characters on the screen alone; text() still returns what was typed,
// so collecting a password works as for any other field.
QLineEdit* TextEdit(QWidget* parent, const QString& name, bool secret = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (secret) edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Filling an empty QComboBox selects its first item, so a list has index 0 before ShowValues runs.
// A signal connected after this call does not report that first selection.
QComboBox* List(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a dialog a push button is an auto-default button, and Enter in an edit could press it.
    // Switched off so that Enter in a field starts no test, download or restore.
    button->setAutoDefault(false);
    return button;
}

// A check list whose items toggle on a click anywhere on them.
QListWidget* CheckList(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (const QString& caption : captions) {
        auto* item = new QListWidgetItem(caption, list);
        // Qt::ItemIsUserCheckable is left out on purpose. With it Qt would toggle the box on a
        // click and OptionClicked would toggle it back, so a click on the box itself would change
        // nothing.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // An item draws a check box only once it has a check state, so it is set even though it is
        // the unticked one.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// A tab's page in a frameless scroll area, so that the screen fits a 768-pixel screen whatever
// the font: the page scrolls instead of the dialog growing past the screen.
QScrollArea* Scrolled(QWidget* page)
{
    // Has no parent yet: addTab takes the area over, and setWidget below makes the page a
    // descendant of it. ShowProblem relies on that chain when it looks for the tab that holds a
    // field.
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the area; without it the page would keep its own size and the row
    // and column stretches of the grids would have no effect.
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

// The row has to exist, since item() returns null outside the list and the result is used
// unchecked.
bool Ticked(const QListWidget* list, int row)
{
    return list->item(row)->checkState() == Qt::Checked;
}

// Changes the tick without going through OptionClicked, which answers mouse clicks. A caller that
// changes loNoReceipt this way has to call LockNoDrawer itself. It also works on an item that is
// locked for the user.
void SetTicked(QListWidget* list, int row, bool on)
{
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QLabel* Caption(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

// A label, a control and a unit side by side in one cell of a grid.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes each widget a child of the row, whatever parent it was created with.
    for (QWidget* w : widgets) layout->addWidget(w);
    // Takes the spare width, so the controls stay together at the left and are not spread over the
    // cell.
    layout->addStretch();
    return row;
}

} // namespace

// The order matters: the pages come first, then the connections of the server search, and the
// values last. ShowValues writes to the widgets of the pages, and through ApplyRole it may already
// open the search.
TSystemPresetForm::TSystemPresetForm(TSystemPresetEditor::TModules modules, TTerminalServices terminal,
                                     const TMainScreenServices& screens, QWidget* parent)
    : TBaseForm(u"SystemPresetForm"_s, parent), FEditor(modules, std::move(terminal), screens), FScreens(screens),
      FServerSearch(std::make_unique<TServerSearch>())
{
    setWindowTitle(u"システム制御項目設定"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The terminal's own tab comes first where the shared tabs are hidden.
    if (FEditor.SharedTabsShown()) PageControl1->addTab(Scrolled(BuildSharedTab()), u"システム共通の設定"_s);
    PageControl1->addTab(Scrolled(BuildTerminalTab()), u"端末固有の設定"_s);
    if (FEditor.SharedTabsShown()) PageControl1->addTab(Scrolled(BuildMailTab()), u"メール関係"_s);
    PageControl1->addTab(Scrolled(BuildWebTab()), u"WEBサーバー連携"_s);
    // Index 0 is the shared tab where it is shown and the terminal's tab otherwise. The terminal's
    // tab is thus green in both cases, at index 1 or at index 0.
    PageControl1->tabBar()->setTabTextColor(0, FEditor.SharedTabsShown() ? Qt::blue : Qt::darkGreen);
    if (FEditor.SharedTabsShown()) PageControl1->tabBar()->setTabTextColor(1, Qt::darkGreen);

    const TRegisterRow buttons = RegisterRow(*this);
    ExecButton = buttons.Exec;
    connect(ExecButton, &QPushButton::clicked, this, &TSystemPresetForm::Save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons.Layout);
    resize(1024, 768);

    // Done before ShowValues, because ApplyRole opens the search at once on a client or a pantry.
    FServerSearch->SetOwnAddresses(FEditor.Terminal().OwnAddresses);
    connect(FServerSearch.get(), &TServerSearch::Answered, this, [this](const TServerAnswer& answer) {
        // Constructing the item with the list as its parent appends it, so the count tested below
        // already includes it: 1 means that this is the first answer. Making it current fires
        // currentItemChanged, and that handler copies the text into the database edit.
        auto* item = new QListWidgetItem(answer.ConnectionString(), ServerList);
        ServerSearchMessage->clear();
        // The first server found goes into the edit; with more, the user chooses from the list.
        if (ServerList->count() == 1) ServerList->setCurrentItem(item);
        ServerList->setVisible(true);
        DatabaseNameEdit->setFocus();
    });
    connect(FServerSearch.get(), &TServerSearch::Refused, this,
            [this](const QString& message) { ServerSearchMessage->setText(message); });

    // The copy that the rest of the dialog works on. It is loaded once per dialog, so a change
    // made elsewhere while the dialog is open does not reach the fields.
    FValues = FEditor.Values();
    ShowValues();
}

// Defined here, where ServerSearch.h is included, because destroying the unique_ptr needs the
// complete TServerSearch.
TSystemPresetForm::~TSystemPresetForm() = default;

// The result tells the caller what happened: mrOk after a save, mrDataClear after a restored
// database, mrCancel when the program is ending for its update.
int TSystemPresetForm::Execute()
{
    return exec();
}

// Called only where SharedTabsShown() is true. On other terminals none of the members set here has
// a widget, which is why ShowValues and CollectValues skip them as a block.
QWidget* TSystemPresetForm::BuildSharedTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);

    StoreNoEdit = NumberEdit(tab, u"StoreNoEdit"_s, 4);
    StoreNoEdit->SetZeroDsp(true);
    UpdateTimeEdit = TimeEdit(tab, u"UpdateTimeEdit"_s);
    // The month end takes index 0 and day d takes index d, so the index is the stored UpdateDate
    // without conversion. The list stops at 28, the last day that every month has.
    QStringList days{u"月末"_s};
    for (int d = 1; d <= 28; ++d) days << ToZenkaku(QString::number(d));
    UpdateDateCombo = List(tab, u"UpdateDateCombo"_s, days);
    CheckOutCallTimeEdit = NumberEdit(tab, u"CheckOutCallTimeEdit"_s, 3);
    CheckOutCallTimeEdit->setToolTip(u"警告音が出る時刻です。表示色の詳細設定は詳細ボタンをクリックしてください。"_s);
    AlertDetailButton = Button(tab, u"AlertDetailButton"_s, u"詳細"_s);
    connect(AlertDetailButton, &QPushButton::clicked, this, [this] {
        // Gets the settings module itself and not FValues, so this dialog's unsaved fields play no
        // part in it.
        TAlertColorPresetForm form(FEditor.Settings(), this);
        form.Execute();
    });
    DefaultStayTimeEdit = NumberEdit(tab, u"DefaultStayTimeEdit"_s, 3);
    DefaultRemainTimeEdit = NumberEdit(tab, u"DefaultRemainTimeEdit"_s, 3);
    grid->addWidget(Row(tab, {Caption(tab, u"店舗番号"_s), StoreNoEdit}), 0, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"営業日切替時刻"_s), UpdateTimeEdit}), 1, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"月報締め日"_s), UpdateDateCombo}), 2, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"退室警告時間"_s), CheckOutCallTimeEdit, Caption(tab, u"分"_s),
                              AlertDetailButton}),
                    3, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"初期基本時間"_s), DefaultStayTimeEdit, Caption(tab, u"分"_s)}), 4, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"初期延長時間"_s), DefaultRemainTimeEdit, Caption(tab, u"分"_s)}), 5, 0);

    OptionList = CheckList(tab, u"OptionList"_s, SystemOptionCaptions);
    connect(OptionList, &QListWidget::itemClicked, this, &TSystemPresetForm::OptionClicked);
    grid->addWidget(OptionList, 6, 0, 6, 1);
    auto* printTogether = new QGroupBox(u"メニューをまとめて印刷"_s, tab);
    KitchenPrintStyleList = CheckList(printTogether, u"KitchenPrintStyleList"_s, KitchenPrintStyleCaptions);
    connect(KitchenPrintStyleList, &QListWidget::itemClicked, this, &TSystemPresetForm::OptionClicked);
    (new QVBoxLayout(printTogether))->addWidget(KitchenPrintStyleList);
    grid->addWidget(printTogether, 12, 0, 3, 1);

    // Service rates: five patterns; rounding is common to them.
    auto* rates = new QGroupBox(tab);
    auto* rateGrid = new QGridLayout(rates);
    RatePatternTabs = new QTabBar(rates);
    RatePatternTabs->setObjectName(u"RatePatternTabs"_s);
    for (int p = 1; p <= 5; ++p) RatePatternTabs->addTab(u"設定"_s + ToZenkaku(QString::number(p)));
    // Connected after the tabs are added, since the first addTab makes tab 0 current and emits
    // currentChanged. SelectRatePattern would then read the two rate edits, which are created just
    // below.
    connect(RatePatternTabs, &QTabBar::currentChanged, this, &TSystemPresetForm::SelectRatePattern);
    ServiceChargeRateEdit = NumberEdit(rates, u"ServiceChargeRateEdit"_s, 3);
    CashDiscountRateEdit = NumberEdit(rates, u"CashDiscountRateEdit"_s, 3);
    ServiceChargeFractionUnitCombo = List(rates, u"ServiceChargeFractionUnitCombo"_s, FractionUnits);
    ServiceChargeFractionUnitCombo->setToolTip(u"丸め単位・丸め方法は設定１から設定５まで共通です"_s);
    ServiceChargeFractionOmitCombo = List(rates, u"ServiceChargeFractionOmitCombo"_s, FractionOmits);
    rateGrid->addWidget(RatePatternTabs, 0, 0, 1, 2);
    rateGrid->addWidget(Row(rates, {Caption(rates, u"サービス料率"_s), ServiceChargeRateEdit, Caption(rates, u"％"_s)}),
                        1, 0);
    rateGrid->addWidget(Row(rates, {Caption(rates, u"自動現金割引率"_s), CashDiscountRateEdit, Caption(rates, u"％"_s)}),
                        1, 1);
    rateGrid->addWidget(Row(rates, {Caption(rates, u"丸め単位"_s), ServiceChargeFractionUnitCombo,
                                    Caption(rates, u"丸め方法"_s), ServiceChargeFractionOmitCombo}),
                        2, 0, 1, 2);
    grid->addWidget(rates, 0, 1, 3, 2);

    CardFeeRateEdit = NumberEdit(tab, u"CardFeeRateEdit"_s, 3);
    CardFeeFractionUnitCombo = List(tab, u"CardFeeFractionUnitCombo"_s, FractionUnits);
    CardFeeFractionOmitCombo = List(tab, u"CardFeeFractionOmitCombo"_s, FractionOmits);
    UnPrintCardFeeCheck = Check(tab, u"UnPrintCardFeeCheck"_s, u"レシートではサービス料に合算する"_s);
    grid->addWidget(Row(tab, {Caption(tab, u"Ｃ手数料率"_s), CardFeeRateEdit, Caption(tab, u"％"_s),
                              Caption(tab, u"丸め単位"_s), CardFeeFractionUnitCombo, Caption(tab, u"丸め方法"_s),
                              CardFeeFractionOmitCombo}),
                    3, 1, 1, 2);
    grid->addWidget(UnPrintCardFeeCheck, 4, 1);
    MonthlyCostEdit = NumberEdit(tab, u"MonthlyCostEdit"_s, 10, true);
    grid->addWidget(Row(tab, {Caption(tab, u"月間暫定経費金額"_s), MonthlyCostEdit}), 5, 1);
    GuideEnabledCheck = Check(tab, u"GuideEnabledCheck"_s, u"案内所売上集計機能を使う"_s);
    grid->addWidget(GuideEnabledCheck, 5, 2);
    ReceiptJournalLimitEdit = NumberEdit(tab, u"ReceiptJournalLimitEdit"_s, 3);
    grid->addWidget(Row(tab, {Caption(tab, u"レシートジャーナル保存期間"_s), ReceiptJournalLimitEdit,
                              Caption(tab, u"ヶ月"_s)}),
                    6, 1);
    FillRateBaseEdit = NumberEdit(tab, u"FillRateBaseEdit"_s, 3);
    grid->addWidget(Row(tab, {Caption(tab, u"1回転あたりの人数"_s), FillRateBaseEdit, Caption(tab, u"名"_s),
                              Caption(tab, u"※待ち受け画面に表示される回転数に反映します"_s)}),
                    7, 1, 1, 2);
    SortByCodeRadio = new QRadioButton(u"コード順"_s, tab);
    SortByCodeRadio->setObjectName(u"SortByCodeRadio"_s);
    SortByNameRadio = new QRadioButton(u"五十音順"_s, tab);
    SortByNameRadio->setObjectName(u"SortByNameRadio"_s);
    // Row puts both buttons under one parent widget, and radio buttons exclude each other among
    // siblings. Placed in separate rows they could both be on.
    grid->addWidget(Row(tab, {Caption(tab, u"キャスト選択並び順"_s), SortByCodeRadio, SortByNameRadio}), 8, 1);

    PaymentBaseTimeCastEdit = NumberEdit(tab, u"PaymentBaseTimeCastEdit"_s, 3);
    StartTimeCastEdit = TimeEdit(tab, u"StartTimeCastEdit"_s);
    EndTimeCastEdit = TimeEdit(tab, u"EndTimeCastEdit"_s);
    grid->addWidget(Row(tab, {Caption(tab, u"キャスト給時間給単位"_s), PaymentBaseTimeCastEdit, Caption(tab, u"分"_s),
                              StartTimeCastEdit, Caption(tab, u"から"_s), EndTimeCastEdit,
                              Caption(tab, u"までを給料計算する"_s)}),
                    9, 1, 1, 2);
    PaymentBaseTimeStaffEdit = NumberEdit(tab, u"PaymentBaseTimeStaffEdit"_s, 3);
    StartTimeStaffEdit = TimeEdit(tab, u"StartTimeStaffEdit"_s);
    EndTimeStaffEdit = TimeEdit(tab, u"EndTimeStaffEdit"_s);
    grid->addWidget(Row(tab, {Caption(tab, u"スタッフ給時間給単位"_s), PaymentBaseTimeStaffEdit,
                              Caption(tab, u"分"_s), StartTimeStaffEdit, Caption(tab, u"から"_s), EndTimeStaffEdit,
                              Caption(tab, u"までを給料計算する"_s)}),
                    10, 1, 1, 2);
    // Built from the table in its order, so that a combo index can be used directly as an index of
    // MailUpdateDates in ShowValues and CollectValues.
    QStringList mailDates;
    for (const auto& [caption, number] : MailUpdateDates) mailDates << QString::fromUtf16(caption);
    CompanionMailUpdateDateCombo = List(tab, u"CompanionMailUpdateDateCombo"_s, mailDates);
    grid->addWidget(Row(tab, {Caption(tab, u"配信締日"_s), CompanionMailUpdateDateCombo}), 11, 1);

    AutoTimeAdjustCheck = Check(tab, u"AutoTimeAdjustCheck"_s, u"自動的に１時間おきに時刻を調節する"_s);
    SendCompanionMailCheck = Check(tab, u"SendCompanionMailCheck"_s, u"キャスト成績メールを配信する"_s);
    SendCompanionSalesCheck = Check(tab, u"SendCompanionSalesCheck"_s, u"キャスト成績売上金額を配信する"_s);
    DivideOrderBackBNominateCheck =
        Check(tab, u"DivideOrderBackBNominateCheck"_s, u"B指名のみの場合にはポイント分割する"_s);
    OrderBackIgnoreSetCheck = Check(tab, u"OrderBackIgnoreSetCheck"_s, u"オーダーバックの対象を全てのセットにする"_s);
    TatekaeServiceCheck = Check(tab, u"TatekaeServiceCheck"_s, u"立替金をサービス料の対象にする"_s);
    TatekaeCardFeeCheck = Check(tab, u"TatekaeCardFeeCheck"_s, u"立替金をＣ手数料の対象にする"_s);
    ReportWithDeductionCheck = Check(tab, u"ReportWithDeductionCheck"_s, u"日報・月報の女子給に控除を含む"_s);
    DisableAutoCalcChargeCheck = Check(tab, u"DisableAutoCalcChargeCheck"_s, u"テーブル料金の自動加算をしない"_s);
    QCheckBox* const boxes[] = {AutoTimeAdjustCheck,     SendCompanionMailCheck,      SendCompanionSalesCheck,
                                DivideOrderBackBNominateCheck, OrderBackIgnoreSetCheck, TatekaeServiceCheck,
                                TatekaeCardFeeCheck,     ReportWithDeductionCheck,    DisableAutoCalcChargeCheck};
    // Fills two columns from row 12 down: box 0 goes to row 12, column 1, box 1 to row 12, column
    // 2, and the ninth, box 8, to row 16, column 1. A tenth still fits row 16; an eleventh would
    // reach row 17, where the button below stands.
    for (size_t i = 0; i < std::size(boxes); ++i) grid->addWidget(boxes[i], 12 + int(i) / 2, 1 + int(i) % 2);
    ExtendPatternButton = Button(tab, u"ExtendPatternButton"_s, u"延長パターン設定"_s);
    // The click handler calls the function without testing it, so the button is usable only when
    // the main screen supplies one.
    ExtendPatternButton->setEnabled(bool(FScreens.ExtendPatternPresetForm));
    connect(ExtendPatternButton, &QPushButton::clicked, this, [this] {
        ExtendPatternButton->setEnabled(false);
        // Enables the button again however the call ends, by return or by exception. Disabling it
        // meanwhile keeps a second click from starting the same work twice; the other buttons with
        // such a guard do the same.
        const auto enable = qScopeGuard([this] { ExtendPatternButton->setEnabled(true); });
        FScreens.ExtendPatternPresetForm(this);
    });
    grid->addWidget(ExtendPatternButton, 17, 2);
    grid->setRowStretch(18, 1);
    return tab;
}

// Built on every terminal, since these values belong to the machine and not to the shared
// settings.
QWidget* TSystemPresetForm::BuildTerminalTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);

    // CollectValues casts the index to TDIO_Version, so a new device type has to be added in the
    // order of that enumeration.
    DIO_VersionCombo =
        List(tab, u"DIO_VersionCombo"_s, {u"なし"_s, u"V1.2"_s, u"V2.0"_s, u"V3.0"_s, u"KEYENCE KV-10"_s});
    DIO_PortNoCombo = List(tab, u"DIO_PortNoCombo"_s, Ports());
    CustomerDisplayTypeCombo = List(tab, u"CustomerDisplayTypeCombo"_s, {u"なし"_s, u"あり"_s});
    QStringList layouts;
    for (const auto& [columns, rows] : RoomLayouts) layouts << u"%1 × %2"_s.arg(columns).arg(rows);
    RoomLayoutCombo = List(tab, u"RoomLayoutCombo"_s, layouts);
    SystemTypeCombo = List(tab, u"SystemTypeCombo"_s, {u"単体運用"_s, u"クライアント"_s, u"サーバー"_s, u"パントリー"_s});
    // activated reports choices of the user and not setCurrentIndex, so ShowValues calls ApplyRole
    // itself after setting the list. The index is the TSystemType value. The fields follow the
    // role at once, before anything is saved.
    connect(SystemTypeCombo, &QComboBox::activated, this, [this](int index) {
        ApplyRole(TSystemType(index));
        NoticeTestButton->setEnabled(index != stStandAlone);
    });
    ServerAddressEdit = TextEdit(tab, u"ServerAddressEdit"_s);
    ServerAddressEdit->setMaxLength(15);
    CardPortCombo = List(tab, u"CardPortCombo"_s, Ports());
    // Index 0 is the automatic size and index 1 is size 10, so an index is the size less 9, up to
    // 31 for size 40. ShowValues and CollectValues both use this shift and have to change with the
    // range.
    QStringList sizes{u"自動"_s};
    for (int s = 10; s <= 40; ++s) sizes << QString::number(s);
    CastNameFontSizeCombo = List(tab, u"CastNameFontSizeCombo"_s, sizes);
    CastNameFontSizeLabel = new QLabel(tab);
    CastNameFontSizeLabel->setObjectName(u"CastNameFontSizeLabel"_s);
    // Entering these lists remembers the card port; leaving them asks when it changed.
    for (QWidget* w : {static_cast<QWidget*>(CardPortCombo), static_cast<QWidget*>(DIO_PortNoCombo),
                       static_cast<QWidget*>(CastNameFontSizeCombo)})
        w->installEventFilter(this);

    grid->addWidget(Row(tab, {Caption(tab, u"ＤＩＯシステム"_s), DIO_VersionCombo, Caption(tab, u"DIOポート"_s),
                              DIO_PortNoCombo}),
                    0, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"料金表示器"_s), CustomerDisplayTypeCombo}), 1, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"テーブル表示数"_s), RoomLayoutCombo}), 2, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"システム運用形態"_s), SystemTypeCombo}), 3, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"サーバーアドレス"_s), ServerAddressEdit}), 4, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"カード装置ポート"_s), CardPortCombo}), 5, 0);
    grid->addWidget(Row(tab, {Caption(tab, u"キャスト名表示サイズ"_s), CastNameFontSizeCombo, CastNameFontSizeLabel}),
                    6, 0);

    DatabaseNameEdit = TextEdit(tab, u"DatabaseNameEdit"_s);
    DatabaseFileButton = Button(tab, u"DatabaseFileButton"_s, u"…"_s);
    connect(DatabaseFileButton, &QPushButton::clicked, this, &TSystemPresetForm::ChooseDatabaseFile);
    grid->addWidget(Caption(tab, u"データベースファイル名"_s), 7, 0);
    grid->addWidget(Row(tab, {DatabaseNameEdit, DatabaseFileButton}), 8, 0);
    DatabaseNameEdit->setMinimumWidth(360);
    SearchServerButton = Button(tab, u"SearchServerButton"_s, u"ネットワーク上のサーバを検索"_s);
    connect(SearchServerButton, &QPushButton::clicked, this, &TSystemPresetForm::SearchServer);
    ConnectionTestButton = Button(tab, u"ConnectionTestButton"_s, u"接続テスト"_s);
    connect(ConnectionTestButton, &QPushButton::clicked, this, &TSystemPresetForm::TestConnection);
    NoticeTestButton = Button(tab, u"NoticeTestButton"_s, u"通知テスト"_s);
    connect(NoticeTestButton, &QPushButton::clicked, this, &TSystemPresetForm::TestNotice);
    grid->addWidget(Row(tab, {SearchServerButton, ConnectionTestButton, NoticeTestButton}), 9, 0);
    ServerList = new QListWidget(tab);
    ServerList->setObjectName(u"ServerList"_s);
    ServerList->setMaximumHeight(72);
    ServerList->setVisible(false);
    connect(ServerList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Clearing the list reports a null item. Returning here keeps the name already in the edit
        // when a new search starts or the role changes.
        if (!item) return;
        DatabaseNameEdit->setText(item->text());
        // setText resets the modified flag, so it is set afterwards, to make a name taken from the
        // list count as an edit like a typed one.
        DatabaseNameEdit->setModified(true);
    });
    grid->addWidget(ServerList, 10, 0);
    ServerSearchMessage = new QLabel(tab);
    ServerSearchMessage->setObjectName(u"ServerSearchMessage"_s);
    ServerSearchMessage->setStyleSheet(u"color: red"_s);
    grid->addWidget(ServerSearchMessage, 11, 0);

    BackupPathEdit = TextEdit(tab, u"BackupPathEdit"_s);
    BackupPathEdit->setMinimumWidth(360);
    BackupPathButton = Button(tab, u"BackupPathButton"_s, u"…"_s);
    connect(BackupPathButton, &QPushButton::clicked, this, &TSystemPresetForm::ChooseBackupFolder);
    grid->addWidget(Caption(tab, u"バックアップ先"_s), 12, 0);
    grid->addWidget(Row(tab, {BackupPathEdit, BackupPathButton}), 13, 0);
    RestoreButton = Button(tab, u"RestoreButton"_s, u"データリストア"_s);
    connect(RestoreButton, &QPushButton::clicked, this, &TSystemPresetForm::Restore);
    UpdateButton = Button(tab, u"UpdateButton"_s, u"更新プログラムダウンロード"_s);
    UpdateButton->setToolTip(u"右クリックでダウンロード方法の選択"_s);
    UpdateButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(UpdateButton, &QPushButton::clicked, this, &TSystemPresetForm::UpdateProgram);
    connect(UpdateButton, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        auto* group = new QActionGroup(&menu);
        for (int p = 0; p < DownloadProtocols.size(); ++p) {
            QAction* action = menu.addAction(DownloadProtocols[p]);
            action->setCheckable(true);
            // The mark comes from FDownloadProtocol, which the handler below updates, so the next
            // opening of the menu shows the new choice. The action group lets just one entry be
            // checked.
            action->setChecked(p == FDownloadProtocol);
            group->addAction(action);
            // The loop number is captured by value; each action has to keep its own protocol after
            // the loop has moved on.
            connect(action, &QAction::triggered, this, [this, p] {
                FDownloadProtocol = p;
                FEditor.StoreDownloadProtocol(p);
            });
        }
        // The position arrives relative to the button, while a menu opens at screen coordinates.
        // exec returns when the menu has closed, so the menu and its group can live on the stack.
        menu.exec(UpdateButton->mapToGlobal(at));
    });
    grid->addWidget(Row(tab, {RestoreButton, UpdateButton}), 14, 0);

    LocalOptionList = CheckList(tab, u"LocalOptionList"_s, LocalOptionCaptions);
    connect(LocalOptionList, &QListWidget::itemClicked, this, &TSystemPresetForm::OptionClicked);
    grid->addWidget(LocalOptionList, 0, 1, 7, 1);
    AuthenticationTypeCombo = List(tab, u"AuthenticationTypeCombo"_s, AuthenticationTypes);
    StaffAuthenticationTypeCombo = List(tab, u"StaffAuthenticationTypeCombo"_s, AuthenticationTypes);
    CommonPasswordEdit = TextEdit(tab, u"CommonPasswordEdit"_s, true);
    grid->addWidget(Row(tab, {Caption(tab, u"キャスト出退勤認証方式"_s), AuthenticationTypeCombo}), 7, 1);
    grid->addWidget(Row(tab, {Caption(tab, u"スタッフ出退勤認証方式"_s), StaffAuthenticationTypeCombo}), 8, 1);
    grid->addWidget(Row(tab, {Caption(tab, u"出退勤共通パスワード"_s), CommonPasswordEdit}), 9, 1);
    QStringList printers;
    // Printer n stands in row n - 1 and is stored in KitchenPrinterEnable[n], so "KITCHEN1" is row
    // 0 and element 1.
    for (int n = 1; n <= 5; ++n) printers << u"OPOS設定で\"KITCHEN%1\"に設定されたプリンタ"_s.arg(n);
    grid->addWidget(Caption(tab, u"このPCに接続されているプリンタ"_s), 10, 1);
    KitchenPrinterList = CheckList(tab, u"KitchenPrinterList"_s, printers);
    connect(KitchenPrinterList, &QListWidget::itemClicked, this, &TSystemPresetForm::OptionClicked);
    grid->addWidget(KitchenPrinterList, 11, 1, 3, 1);
    StyleNameCombo = List(tab, u"StyleNameCombo"_s, StyleNames);
    // Stored as soon as the user picks it, so closing the dialog without registering does not take
    // it back. Being activated, the signal stays silent when ShowValues selects the stored style.
    connect(StyleNameCombo, &QComboBox::activated, this,
            [this](int index) { FEditor.StoreStyleName(StyleNameCombo->itemText(index)); });
    grid->addWidget(Row(tab, {Caption(tab, u"表示スタイル"_s), StyleNameCombo}), 14, 1);
    grid->setRowStretch(15, 1);
    return tab;
}

// Like the shared tab, made only where SharedTabsShown() is true.
QWidget* TSystemPresetForm::BuildMailTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    SMTPServerEdit = TextEdit(tab, u"SMTPServerEdit"_s);
    SMTPAuthenticationCombo = List(tab, u"SMTPAuthenticationCombo"_s, {u"不要"_s, u"ＩＤ認証"_s, u"ＰＯＰ認証"_s});
    UseSubmissionPortCheck = Check(tab, u"UseSubmissionPortCheck"_s, u"サブミッションポートを使う"_s);
    SMTPUserIDLabel = Caption(tab, u"ＳＭＴＰ ＩＤ"_s);
    SMTPUserIDEdit = TextEdit(tab, u"SMTPUserIDEdit"_s);
    SMTPPasswordLabel = Caption(tab, u"ＳＭＴＰ パスワード"_s);
    SMTPPasswordEdit = TextEdit(tab, u"SMTPPasswordEdit"_s, true);
    // The ID and password of the sending server apply to ID authentication alone, index 1. The
    // combo was filled before this connection, so the state at the start has to be brought about
    // by ShowValues.
    connect(SMTPAuthenticationCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        for (QWidget* w : {static_cast<QWidget*>(SMTPUserIDLabel), static_cast<QWidget*>(SMTPUserIDEdit),
                           static_cast<QWidget*>(SMTPPasswordLabel), static_cast<QWidget*>(SMTPPasswordEdit)})
            w->setEnabled(index == 1);
    });
    POP3ServerEdit = TextEdit(tab, u"POP3ServerEdit"_s);
    POP3UserIDEdit = TextEdit(tab, u"POP3UserIDEdit"_s);
    POP3PasswordEdit = TextEdit(tab, u"POP3PasswordEdit"_s, true);
    MailAddressEdit = TextEdit(tab, u"MailAddressEdit"_s);
    // The position in the table is the grid row. The two empty entries keep rows 2 and 3 free for
    // the SMTP ID and password, whose labels are members because they are enabled and disabled
    // with their edits.
    const std::pair<QString, QWidget*> account[] = {
        {u"ＳＭＴＰ（送信）サーバー名"_s, SMTPServerEdit},
        {u"ＳＭＴＰ認証"_s, Row(tab, {SMTPAuthenticationCombo, UseSubmissionPortCheck})},
        {QString(), nullptr},
        {QString(), nullptr},
        {u"ＰＯＰ３（受信）サーバー名"_s, POP3ServerEdit},
        {u"ユーザーＩＤ（メールアカウント）"_s, POP3UserIDEdit},
        {u"パスワード"_s, POP3PasswordEdit},
        {u"メールアドレス"_s, MailAddressEdit},
    };
    for (int r = 0; r < 8; ++r) {
        if (r == 2 || r == 3) continue;
        grid->addWidget(Caption(tab, account[r].first), r, 0);
        grid->addWidget(account[r].second, r, 1);
    }
    grid->addWidget(SMTPUserIDLabel, 2, 0);
    grid->addWidget(SMTPUserIDEdit, 2, 1);
    grid->addWidget(SMTPPasswordLabel, 3, 0);
    grid->addWidget(SMTPPasswordEdit, 3, 1);
    // Six recipients, counted from 0 in the widget arrays and from 1 in the object names, the
    // captions and the records. The fourth is ReportRecipientEdit[3], named "ReportRecipientEdit4"
    // and stored in element 4.
    for (int i = 0; i < 6; ++i) {
        const QString n = ToZenkaku(QString::number(i + 1));
        ReportRecipientEdit[size_t(i)] = TextEdit(tab, u"ReportRecipientEdit%1"_s.arg(i + 1));
        ReportRecipientUTF8Check[size_t(i)] = Check(tab, u"ReportRecipientUTF8Check%1"_s.arg(i + 1), u"iPhoneへの送信"_s);
        grid->addWidget(Caption(tab, u"売上報告送信先アドレス"_s + n), i, 2);
        grid->addWidget(ReportRecipientEdit[size_t(i)], i, 3);
        grid->addWidget(ReportRecipientUTF8Check[size_t(i)], i, 4);
    }
    auto* times = new QWidget(tab);
    auto* timesLayout = new QHBoxLayout(times);
    timesLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        ReportSendTimeEdit[size_t(i)] = TimeEdit(times, u"ReportSendTimeEdit%1"_s.arg(i + 1));
        timesLayout->addWidget(ReportSendTimeEdit[size_t(i)]);
    }
    timesLayout->addStretch();
    grid->addWidget(Caption(tab, u"売上報告送信時刻"_s), 6, 2);
    grid->addWidget(times, 6, 3, 1, 2);
    grid->addWidget(Caption(tab, u"送信時刻に99:99を指定すると売上報告を送信しません。"_s), 7, 3, 1, 2);
    SendReportWhenTerminateCheck =
        Check(tab, u"SendReportWhenTerminateCheck"_s, u"ORVAN終了時に最終売上を配信する"_s);
    grid->addWidget(SendReportWhenTerminateCheck, 8, 3, 1, 2);
    ReportTestButton = Button(tab, u"ReportTestButton"_s, u"売上報告送信テスト"_s);
    connect(ReportTestButton, &QPushButton::clicked, this, &TSystemPresetForm::TestReportMail);
    grid->addWidget(ReportTestButton, 9, 3);
    // Rows 9 to 11 of the left columns, below the account fields that end in row 7.
    for (int i = 0; i < 3; ++i) {
        SendToAddressEdit[size_t(i)] = TextEdit(tab, u"SendToAddressEdit%1"_s.arg(i + 1));
        grid->addWidget(Caption(tab, u"売上データ送信先アドレス"_s + ToZenkaku(QString::number(i + 1))), 9 + i, 0);
        grid->addWidget(SendToAddressEdit[size_t(i)], 9 + i, 1);
    }
    grid->setRowStretch(12, 1);
    return tab;
}

// Shown on every terminal, although the address of the interface is kept in the mail record.
// ShowValues and CollectValues therefore handle it outside their shared block.
QWidget* TSystemPresetForm::BuildWebTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    ServerApiUrlEdit = TextEdit(tab, u"ServerApiUrlEdit"_s);
    ServerApiUrlEdit->setMinimumWidth(480);
    grid->addWidget(Caption(tab, u"サーバーAPI"_s), 0, 0);
    grid->addWidget(ServerApiUrlEdit, 0, 1);
    auto* times = new QWidget(tab);
    auto* timesLayout = new QHBoxLayout(times);
    timesLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        ServerSendTimeEdit[size_t(i)] = TimeEdit(times, u"ServerSendTimeEdit%1"_s.arg(i + 1));
        timesLayout->addWidget(ServerSendTimeEdit[size_t(i)]);
    }
    timesLayout->addStretch();
    grid->addWidget(Caption(tab, u"集計時間帯"_s), 1, 0);
    grid->addWidget(times, 1, 1);
    PostDateEdit = new QDateEdit(tab);
    PostDateEdit->setObjectName(u"PostDateEdit"_s);
    PostDateEdit->setCalendarPopup(true);
    PostDateEdit->setDisplayFormat(u"yyyy/MM/dd"_s);
    PostDateEdit->setMinimumWidth(130);
    PostButton = Button(tab, u"PostButton"_s, u"データ送信"_s);
    connect(PostButton, &QPushButton::clicked, this, &TSystemPresetForm::PostDay);
    grid->addWidget(Row(tab, {PostDateEdit, PostButton}), 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    return tab;
}

// Fills every existing widget from FValues. Most setters used here do not fire the user's signals,
// so what depends on a value (the rate pattern, the drawer lock, the role, the notice button) is
// brought into line by explicit calls after the value is set.
void TSystemPresetForm::ShowValues()
{
    const TSystemPresetValues& v = FValues;
    const bool shared = FEditor.SharedTabsShown();
    if (shared) {
        const TSystemPreset& s = v.System;
        StoreNoEdit->Setnum(s.StoreNo);
        UpdateTimeEdit->setText(v.UpdateTime);
        // A stored day outside the list is moved to the nearest end, for example 31 to 28, and a
        // later save then collects the day shown.
        UpdateDateCombo->setCurrentIndex(std::clamp(s.UpdateDate, 0, 28));
        CheckOutCallTimeEdit->Setnum(s.CheckOutCallTime);
        DefaultStayTimeEdit->Setnum(s.DefaultStayTime);
        DefaultRemainTimeEdit->Setnum(s.DefaultRemainTime);
        for (int i = 0; i < 16; ++i) SetTicked(OptionList, i, s.OptionFlag[size_t(i)]);
        for (int i = 1; i <= 5; ++i) SetTicked(KitchenPrintStyleList, i - 1, s.KitchenPrintStyle[i]);
        // The edits below are loaded with the first pattern, element 1 of the rates, so the
        // current pattern has to be 0 as well. Otherwise SelectRatePattern and CollectValues would
        // put these figures into another pattern.
        FRatePattern = 0;
        ServiceChargeRateEdit->Setnum(s.ServiceChargeRate[1]);
        CashDiscountRateEdit->Setnum(s.CashDiscountRate[1]);
        ServiceChargeFractionUnitCombo->setCurrentIndex(s.ServiceChargeFractionUnit);
        ServiceChargeFractionOmitCombo->setCurrentIndex(s.ServiceChargeFractionOmit);
        CardFeeRateEdit->Setnum(s.CardFeeRate);
        CardFeeFractionUnitCombo->setCurrentIndex(s.CardFeeFractionUnit);
        CardFeeFractionOmitCombo->setCurrentIndex(s.CardFeeFractionOmit);
        UnPrintCardFeeCheck->setChecked(s.UnPrintCardFee);
        MonthlyCostEdit->Setnum(s.MonthlyCost);
        GuideEnabledCheck->setChecked(s.GuideEnabled);
        ReceiptJournalLimitEdit->Setnum(s.ReceiptJournalLimit);
        FillRateBaseEdit->Setnum(s.FillRateBase);
        (s.CompanionSortOrder == csoName ? SortByNameRadio : SortByCodeRadio)->setChecked(true);
        PaymentBaseTimeCastEdit->Setnum(s.PaymentBaseTimeCast);
        StartTimeCastEdit->setText(v.StartTimeCast);
        EndTimeCastEdit->setText(v.EndTimeCast);
        PaymentBaseTimeStaffEdit->Setnum(s.PaymentBaseTimeStaff);
        StartTimeStaffEdit->setText(v.StartTimeStaff);
        EndTimeStaffEdit->setText(v.EndTimeStaff);
        // Looks for the caption of the stored number, for example 15 at index 2. A number that is
        // not in the table leaves the list on its first entry, the month end.
        for (size_t i = 0; i < std::size(MailUpdateDates); ++i)
            if (MailUpdateDates[i].second == s.CompanionMailUpdateDate) CompanionMailUpdateDateCombo->setCurrentIndex(int(i));
        AutoTimeAdjustCheck->setChecked(v.AutoTimeAdjust);
        SendCompanionMailCheck->setChecked(s.SendCompanionMail);
        SendCompanionSalesCheck->setChecked(s.SendCompanionSales);
        DivideOrderBackBNominateCheck->setChecked(s.DivideOrderBackBNominate);
        OrderBackIgnoreSetCheck->setChecked(s.OrderBackIgnoreSet);
        TatekaeServiceCheck->setChecked(s.IsTargetTatekaeService);
        TatekaeCardFeeCheck->setChecked(s.IsTargetTatekaeCardFee);
        ReportWithDeductionCheck->setChecked(v.Mail.ReportWithDeduction);
        DisableAutoCalcChargeCheck->setChecked(s.DisableAutoCalcCharge);

        const TMailPreset& m = v.Mail;
        SMTPServerEdit->setText(m.SMTPServer);
        // Going to -1 first makes the next line a real change. A stored 0 would otherwise equal
        // the index the list already has, no signal would come and the SMTP ID and password would
        // stay enabled without authentication.
        SMTPAuthenticationCombo->setCurrentIndex(-1);
        SMTPAuthenticationCombo->setCurrentIndex(std::clamp(m.SMTPAuthentication, 0, 2));
        UseSubmissionPortCheck->setChecked(m.UseSubmissionPort);
        SMTPUserIDEdit->setText(m.SMTPUserID);
        SMTPPasswordEdit->setText(m.SMTPPassword);
        POP3ServerEdit->setText(m.POP3Server);
        POP3UserIDEdit->setText(m.POP3UserID);
        POP3PasswordEdit->setText(m.POP3Password);
        MailAddressEdit->setText(m.MailAddress);
        for (int i = 1; i <= 6; ++i) {
            ReportRecipientEdit[size_t(i - 1)]->setText(m.ReportRecipientAddress[i]);
            ReportRecipientUTF8Check[size_t(i - 1)]->setChecked(m.ReportRecipientUTF8Flag[i]);
        }
        for (int i = 0; i < 5; ++i) ReportSendTimeEdit[size_t(i)]->setText(v.ReportSendTime[size_t(i)]);
        SendReportWhenTerminateCheck->setChecked(m.SendReportWhenTerminate);
        for (int i = 1; i <= 3; ++i) SendToAddressEdit[size_t(i - 1)]->setText(m.SendToAddress[i]);
    }

    const TLocalPreset& l = v.Local;
    DIO_VersionCombo->setCurrentIndex(l.DIO_Version);
    DIO_PortNoCombo->setCurrentIndex(std::clamp(l.DIO_PortNo, 0, 8));
    CustomerDisplayTypeCombo->setCurrentIndex(l.CustomerDisplayType);
    RoomLayoutCombo->setCurrentIndex(std::clamp(l.RoomLayout, 0, 9));
    SystemTypeCombo->setCurrentIndex(l.SystemType);
    ServerAddressEdit->setText(l.ServerAddress);
    // findText gives -1 for a port not in the list, and the list then shows "なし" instead of
    // nothing.
    CardPortCombo->setCurrentIndex(std::max(0, CardPortCombo->findText(v.CardPortName)));
    // Taken from the list and not from the stored name, so a port that could not be shown does not
    // count as a change when the user leaves the list.
    CardPortTemp = CardPortCombo->currentText();
    // Sizes 10 to 40 become index 1 to 31, so 16 is index 7. Anything else, 0 included, shows as
    // automatic.
    CastNameFontSizeCombo->setCurrentIndex(l.CastNameFontSize >= 10 && l.CastNameFontSize <= 40 ? l.CastNameFontSize - 9 : 0);
    ShowCastNameFontSize();
    DatabaseNameEdit->setText(v.DatabaseName);
    DatabaseNameEdit->setModified(false);
    BackupPathEdit->setText(v.BackupPath);
    for (int i = 0; i < LocalOptionFlagCount; ++i) SetTicked(LocalOptionList, i, l.OptionFlag[size_t(i)]);
    // Has to follow the loop above, because SetTicked changes the ticks without applying the link
    // between receipt printer and drawer.
    LockNoDrawer();
    AuthenticationTypeCombo->setCurrentIndex(l.AuthenticationType);
    StaffAuthenticationTypeCombo->setCurrentIndex(l.StaffAuthenticationType);
    // Part of the system record but edited on the terminal's tab, so it is shown and collected on
    // every terminal, outside the shared block.
    CommonPasswordEdit->setText(v.System.CommonPassword);
    for (int i = 1; i <= 5; ++i) SetTicked(KitchenPrinterList, i - 1, l.KitchenPrinterEnable[i]);
    // The terminal need not supply this function. Without it, or with a style not in the list, the
    // first style is shown.
    const QString style = FEditor.Terminal().StyleName ? FEditor.Terminal().StyleName() : QString();
    StyleNameCombo->setCurrentIndex(std::max(0, StyleNameCombo->findText(style)));
    FDownloadProtocol = FEditor.Terminal().DownloadProtocol ? FEditor.Terminal().DownloadProtocol() : 1;
    // Called directly because setting the role list above does not emit activated. It may open the
    // server search, whose handlers were connected in the constructor.
    ApplyRole(l.SystemType);
    NoticeTestButton->setEnabled(l.SystemType != stStandAlone);

    ServerApiUrlEdit->setText(v.Mail.ServerApiUrl);
    for (int i = 0; i < 5; ++i) ServerSendTimeEdit[size_t(i)]->setText(v.ServerSendTime[size_t(i)]);
    // One business day before today's, and never past today's.
    const QDate today = GetBusinessDate(TClock::Now());
    PostDateEdit->setMaximumDate(today);
    PostDateEdit->setDate(today.addDays(-1));
    // Decided by the stored address. Typing one into the edit does not enable the two controls;
    // the dialog has to be opened again after the save.
    const bool posting = !v.Mail.ServerApiUrl.isEmpty();
    PostDateEdit->setEnabled(posting);
    PostButton->setEnabled(posting);
    PageControl1->setCurrentIndex(0);
}

// Starts from FValues, so whatever has no field here keeps its value: the rates of the patterns
// not shown and, where the shared tabs are hidden, everything on them. Nothing is checked at this
// point and times stay text; the editor judges them.
TSystemPresetValues TSystemPresetForm::CollectValues() const
{
    TSystemPresetValues v = FValues;
    if (FEditor.SharedTabsShown()) {
        TSystemPreset& s = v.System;
        s.StoreNo = StoreNoEdit->num();
        v.UpdateTime = UpdateTimeEdit->text();
        s.UpdateDate = UpdateDateCombo->currentIndex();
        s.CheckOutCallTime = int(CheckOutCallTimeEdit->num());
        s.DefaultStayTime = int(DefaultStayTimeEdit->num());
        s.DefaultRemainTime = int(DefaultRemainTimeEdit->num());
        for (int i = 0; i < 16; ++i) s.OptionFlag[size_t(i)] = Ticked(OptionList, i);
        for (int i = 1; i <= 5; ++i) s.KitchenPrintStyle[i] = Ticked(KitchenPrintStyleList, i - 1);
        // The pattern shown holds what was typed last; the others were kept on switching.
        s.ServiceChargeRate[FRatePattern + 1] = int(ServiceChargeRateEdit->num());
        s.CashDiscountRate[FRatePattern + 1] = int(CashDiscountRateEdit->num());
        s.ServiceChargeFractionUnit = ServiceChargeFractionUnitCombo->currentIndex();
        s.ServiceChargeFractionOmit = ServiceChargeFractionOmitCombo->currentIndex();
        s.CardFeeRate = int(CardFeeRateEdit->num());
        s.CardFeeFractionUnit = CardFeeFractionUnitCombo->currentIndex();
        s.CardFeeFractionOmit = CardFeeFractionOmitCombo->currentIndex();
        s.UnPrintCardFee = UnPrintCardFeeCheck->isChecked();
        // Ten digits go beyond a 32-bit int, as 9,999,999,999 does, so the amount is taken without
        // the int cast that the short fields use.
        s.MonthlyCost = MonthlyCostEdit->num();
        s.GuideEnabled = GuideEnabledCheck->isChecked();
        s.ReceiptJournalLimit = int(ReceiptJournalLimitEdit->num());
        s.FillRateBase = int(FillRateBaseEdit->num());
        s.CompanionSortOrder = SortByNameRadio->isChecked() ? csoName : csoCode;
        s.PaymentBaseTimeCast = int(PaymentBaseTimeCastEdit->num());
        v.StartTimeCast = StartTimeCastEdit->text();
        v.EndTimeCast = EndTimeCastEdit->text();
        s.PaymentBaseTimeStaff = int(PaymentBaseTimeStaffEdit->num());
        v.StartTimeStaff = StartTimeStaffEdit->text();
        v.EndTimeStaff = EndTimeStaffEdit->text();
        // Turns the index back into the stored number: index 3, 月曜日, gives 1. The list is filled
        // from the same table and keeps a selected entry, so the index stays within it.
        s.CompanionMailUpdateDate = MailUpdateDates[size_t(CompanionMailUpdateDateCombo->currentIndex())].second;
        v.AutoTimeAdjust = AutoTimeAdjustCheck->isChecked();
        s.SendCompanionMail = SendCompanionMailCheck->isChecked();
        s.SendCompanionSales = SendCompanionSalesCheck->isChecked();
        s.DivideOrderBackBNominate = DivideOrderBackBNominateCheck->isChecked();
        s.OrderBackIgnoreSet = OrderBackIgnoreSetCheck->isChecked();
        s.IsTargetTatekaeService = TatekaeServiceCheck->isChecked();
        s.IsTargetTatekaeCardFee = TatekaeCardFeeCheck->isChecked();
        v.Mail.ReportWithDeduction = ReportWithDeductionCheck->isChecked();
        s.DisableAutoCalcCharge = DisableAutoCalcChargeCheck->isChecked();

        TMailPreset& m = v.Mail;
        m.SMTPServer = SMTPServerEdit->text();
        m.POP3Server = POP3ServerEdit->text();
        m.SMTPUserID = SMTPUserIDEdit->text();
        m.POP3UserID = POP3UserIDEdit->text();
        m.SMTPPassword = SMTPPasswordEdit->text();
        m.POP3Password = POP3PasswordEdit->text();
        m.SMTPAuthentication = SMTPAuthenticationCombo->currentIndex();
        m.UseSubmissionPort = UseSubmissionPortCheck->isChecked();
        m.MailAddress = MailAddressEdit->text();
        for (int i = 1; i <= 3; ++i) m.SendToAddress[i] = SendToAddressEdit[size_t(i - 1)]->text();
        for (int i = 1; i <= 6; ++i) {
            m.ReportRecipientAddress[i] = ReportRecipientEdit[size_t(i - 1)]->text();
            m.ReportRecipientUTF8Flag[i] = ReportRecipientUTF8Check[size_t(i - 1)]->isChecked();
        }
        for (int i = 0; i < 5; ++i) v.ReportSendTime[size_t(i)] = ReportSendTimeEdit[size_t(i)]->text();
        m.SendReportWhenTerminate = SendReportWhenTerminateCheck->isChecked();
    }
    TLocalPreset& l = v.Local;
    // The enumerations of this block are cast from the list index, so the captions and the
    // enumerators have to keep the same order.
    l.DIO_Version = TDIO_Version(DIO_VersionCombo->currentIndex());
    l.DIO_PortNo = DIO_PortNoCombo->currentIndex();
    l.CustomerDisplayType = TCustomerDisplayType(CustomerDisplayTypeCombo->currentIndex());
    l.RoomLayout = RoomLayoutCombo->currentIndex();
    l.SystemType = TSystemType(SystemTypeCombo->currentIndex());
    l.ServerAddress = ServerAddressEdit->text();
    v.CardPortName = CardPortCombo->currentText();
    // The reverse of ShowValues: index 7 gives size 16, and index 0 stays 0 for the automatic size
    // instead of becoming 9.
    l.CastNameFontSize = CastNameFontSizeCombo->currentIndex() == 0 ? 0 : CastNameFontSizeCombo->currentIndex() + 9;
    v.DatabaseName = DatabaseNameEdit->text();
    v.BackupPath = BackupPathEdit->text();
    for (int i = 0; i < LocalOptionFlagCount; ++i) l.OptionFlag[size_t(i)] = Ticked(LocalOptionList, i);
    l.AuthenticationType = TAuthenticationType(AuthenticationTypeCombo->currentIndex());
    l.StaffAuthenticationType = TAuthenticationType(StaffAuthenticationTypeCombo->currentIndex());
    v.System.CommonPassword = CommonPasswordEdit->text();
    for (int i = 1; i <= 5; ++i) l.KitchenPrinterEnable[i] = Ticked(KitchenPrinterList, i - 1);
    v.Mail.ServerApiUrl = ServerApiUrlEdit->text();
    for (int i = 0; i < 5; ++i) v.ServerSendTime[size_t(i)] = ServerSendTimeEdit[size_t(i)]->text();
    return v;
}

void TSystemPresetForm::Save()
{
    std::optional<TInputProblem> problem;
    // The editor tells the user about a refusal or a failed write, so no message is shown here. A
    // refusal comes with its problem filled in, which leads to the field; after a failure the
    // dialog stays open with everything as typed, so the user can try again.
    switch (FEditor.Save(CollectValues(), &problem)) {
    case TSystemPresetEditor::TSaveResult::Refused: ShowProblem(*problem); break;
    case TSystemPresetEditor::TSaveResult::Failed: break;
    case TSystemPresetEditor::TSaveResult::Saved: done(mrOk); break;
    }
}

void TSystemPresetForm::ShowProblem(const TInputProblem& problem)
{
    // Searches by object name. A field that this terminal does not show is not found, and then the
    // dialog stays where it is.
    auto* field = findChild<QWidget*>(problem.Field);
    if (!field) return;
    // Patterns count from 1, and 0 means that the problem has none. Changing the tab runs
    // SelectRatePattern, which keeps the rates shown so far and loads those of the refused
    // pattern, so the focus lands on the refused figure itself.
    if (problem.Pattern > 0) RatePatternTabs->setCurrentIndex(problem.Pattern - 1);
    // The field lies several levels below the tab's scroll area, so the page is found by ancestry.
    // It is brought forward before the focus is set, since a field on a hidden page could not be
    // seen.
    for (int t = 0; t < PageControl1->count(); ++t)
        if (PageControl1->widget(t)->isAncestorOf(field)) PageControl1->setCurrentIndex(t);
    field->setFocus();
}

// One pair of edits serves five patterns, so the figures of the pattern being left are kept first.
// Going from the first tab with a rate of 10 to the third stores 10 in element 1, then shows
// element 3. The kept figures live in FValues and reach the settings with the save.
void TSystemPresetForm::SelectRatePattern(int index)
{
    FValues.System.ServiceChargeRate[FRatePattern + 1] = int(ServiceChargeRateEdit->num());
    FValues.System.CashDiscountRate[FRatePattern + 1] = int(CashDiscountRateEdit->num());
    // Must come after the two lines above, which still need the old index; set earlier, the old
    // figures would overwrite those of the pattern just chosen.
    FRatePattern = index;
    ServiceChargeRateEdit->Setnum(FValues.System.ServiceChargeRate[index + 1]);
    CashDiscountRateEdit->Setnum(FValues.System.CashDiscountRate[index + 1]);
}

// Fits the terminal's tab to the role chosen, saved or not. Client and pantry get the server
// address and the search; the other roles get the backup folder, the restore and the choice of a
// database file. The texts in disabled edits stay and are still collected.
void TSystemPresetForm::ApplyRole(TSystemType role)
{
    const bool client = role == stClient || role == stPantry;
    ServerAddressEdit->setEnabled(client);
    SearchServerButton->setVisible(client);
    BackupPathEdit->setEnabled(!client);
    BackupPathButton->setEnabled(!client);
    RestoreButton->setEnabled(!client);
    DatabaseFileButton->setEnabled(!client);
    if (client) {
        // Opened with the role and not with the search button, so the answer port is ready before
        // SearchServer sends its first request.
        FServerSearch->Open(FEditor.Terminal().AnswerPort);
    } else {
        FServerSearch->Close();
        // The answers belong to the search just closed. The database name taken from one of them
        // stays, because the list's handler ignores the null item.
        ServerList->clear();
        ServerList->setVisible(false);
    }
}

// Shows the size in use and not the one selected in the list. A stored size above 0 is shown as it
// is, 16 as "(現在値:16)"; for the automatic size the main screen is asked, and asterisks appear when
// it gives no answer.
void TSystemPresetForm::ShowCastNameFontSize()
{
    const int stored = FValues.Local.CastNameFontSize;
    std::optional<int> size = stored > 0 ? std::optional<int>(stored) : std::nullopt;
    if (!size && FScreens.CastNameFontSize) size = FScreens.CastNameFontSize();
    CastNameFontSizeLabel->setText(size ? u"(現在値:%1)"_s.arg(*size) : u"(現在値:**)"_s);
}

bool TSystemPresetForm::eventFilter(QObject* watched, QEvent* e)
{
    const bool portLists = watched == CardPortCombo || watched == DIO_PortNoCombo || watched == CastNameFontSizeCombo;
    // A list's own drop-down takes the focus and gives it back: that is neither entering nor leaving.
    if (portLists && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        // Entering any of the three lists notes the card port, and leaving compares. Entering with
        // COM1 and leaving with COM3 calls CardPortLeft; trying COM3 and going back to COM1 before
        // leaving asks nothing.
        if (e->type() == QEvent::FocusIn)
            CardPortTemp = CardPortCombo->currentText();
        else if (CardPortCombo->currentText() != CardPortTemp)
            CardPortLeft();
    }
    // The event is observed and not consumed, so the lists still get their focus handling.
    return TBaseForm::eventFilter(watched, e);
}

// Reached when the port differs from the one noted on entering. After a yes, FValues and
// CardPortTemp take the new port, so the next comparison starts from it and the same question does
// not come again.
void TSystemPresetForm::CardPortLeft()
{
    const QString chosen = CardPortCombo->currentText();
    if (FEditor.StoreCardPort(chosen)) {
        FValues.CardPortName = chosen;
        CardPortTemp = chosen;
    } else {
        // After a refusal the list returns to the port noted on entering, so CollectValues does
        // not pick up a port that the user has declined.
        CardPortCombo->setCurrentIndex(std::max(0, CardPortCombo->findText(CardPortTemp)));
    }
}

void TSystemPresetForm::OptionClicked(QListWidgetItem* item)
{
    // The locked drawer option has no flags at all, so a click on it must not change its tick.
    if (!(item->flags() & Qt::ItemIsEnabled)) return;
    // Toggled by hand, because the items are not checkable by the user as far as Qt is concerned.
    // Every list made by CheckList therefore needs this handler connected.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (item->listWidget() == LocalOptionList && LocalOptionList->row(item) == loNoReceipt) {
        // Giving up the receipt printer ticks the drawer option too. Taking the printer back
        // unlocks that option but leaves its tick, which the user then removes if the drawer is to
        // be used.
        if (item->checkState() == Qt::Checked) SetTicked(LocalOptionList, loNoDrawer, true);
        LockNoDrawer();
    }
}

void TSystemPresetForm::LockNoDrawer()
{
    // Without a receipt printer there is no drawer: its tick stays on until the printer returns.
    QListWidgetItem* noDrawer = LocalOptionList->item(loNoDrawer);
    const bool locked = Ticked(LocalOptionList, loNoReceipt);
    // Flags and check state are separate, so a locked item still shows its tick and Ticked still
    // reads it for the save.
    noDrawer->setFlags(locked ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void TSystemPresetForm::SearchServer()
{
    SearchServerButton->setEnabled(false);
    const auto enable = qScopeGuard([this] { SearchServerButton->setEnabled(true); });
    // Answers of an earlier search have to go first. The handler for answers fills the edit when
    // the list holds exactly one entry, so with old entries left the first new server would not be
    // taken over.
    ServerList->clear();
    ServerSearchMessage->clear();
    const TTerminalServices& t = FEditor.Terminal();
    try {
        // What is found arrives through the Answered and Refused signals and not as a result. An
        // exception is turned into a message here, because Qt does not support exceptions leaving
        // a slot.
        FServerSearch->Search(t.BroadcastAddresses, t.RequestPort, t.AnswerPort);
    } catch (const std::exception& e) {
        ErrorMessage(QString::fromUtf8(e.what()));
    }
    DatabaseNameEdit->setFocus();
}

void TSystemPresetForm::TestConnection()
{
    ConnectionTestButton->setEnabled(false);
    const auto enable = qScopeGuard([this] { ConnectionTestButton->setEnabled(true); });
    // Tests the name in the edit, saved or not. Revert puts back the name loaded when the dialog
    // opened; with the other results the typed name stays for correction.
    if (FEditor.TestConnection(DatabaseNameEdit->text()) == TSystemPresetEditor::TConnectionResult::Revert) {
        DatabaseNameEdit->setText(FValues.DatabaseName);
        DatabaseNameEdit->setModified(false);
    }
}

void TSystemPresetForm::TestNotice()
{
    const TTerminalServices& t = FEditor.Terminal();
    try {
        // Uses the same addresses and request port as the search but waits for no answer here, so
        // a return without a message means no more than that sending raised no error.
        SendNoticeTest(t.BroadcastAddresses, t.RequestPort);
    } catch (const std::exception& e) {
        ErrorMessage(QString::fromUtf8(e.what()));
    }
    SystemTypeCombo->setFocus();
}

void TSystemPresetForm::Restore()
{
    RestoreButton->setEnabled(false);
    const auto enable = qScopeGuard([this] { RestoreButton->setEnabled(true); });
    // The terminal need not supply a restore; a missing one counts as nothing restored, and the
    // dialog stays open.
    const bool restored = FEditor.Terminal().Restore && FEditor.Terminal().Restore(this);
    CloseButton()->setFocus();
    // The database was replaced: the caller ends the program's session with it.
    if (restored) done(mrDataClear);
}

void TSystemPresetForm::UpdateProgram()
{
    UpdateButton->setEnabled(false);
    const auto enable = qScopeGuard([this] { UpdateButton->setEnabled(true); });
    // The program is ending for its updater, so the dialog closes as cancelled and fields changed
    // but not registered are dropped. done ends the dialog without destroying it at once, so the
    // guard can still enable the button afterwards.
    if (FEditor.UpdateProgram(this)) done(mrCancel);
}

void TSystemPresetForm::ChooseDatabaseFile()
{
    // Starts in the folder of the current name and proposes the usual file name there. ApplyRole
    // disables the button on a client or a pantry, so the choice is made where the role is server
    // or stand-alone.
    const QString file = QFileDialog::getOpenFileName(this, u"データベースの指定"_s,
                                                      QFileInfo(DatabaseNameEdit->text()).absolutePath() + u"/ORVAN3.FDB"_s,
                                                      u"Firebardデータベース(*.FDB)"_s);
    // A cancelled file dialog returns an empty name, and the old text has to survive that. The
    // folder choice below follows the same rule.
    if (!file.isEmpty()) DatabaseNameEdit->setText(file);
}

void TSystemPresetForm::ChooseBackupFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, u"バックアップ先の指定"_s, BackupPathEdit->text());
    if (!folder.isEmpty()) BackupPathEdit->setText(folder);
}

void TSystemPresetForm::TestReportMail()
{
    ReportTestButton->setEnabled(false);
    const auto enable = qScopeGuard([this] { ReportTestButton->setEnabled(true); });
    // No fields are handed over, so addresses typed but not yet registered have no part in the
    // test.
    FEditor.TestReportMail();
}

void TSystemPresetForm::PostDay()
{
    // Only the date goes to the editor. ShowValues limits the field to today's business day and
    // enables the button only when an interface address is stored.
    FEditor.PostDay(PostDateEdit->date());
}
