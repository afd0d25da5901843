/*
 * Shows and edits the charges of one mode, one time zone and one rank at a time. ExecModePreset
 * builds a TModePresetModel for the call, and Fill copies the model's current entry into the
 * controls. Ordinary fields go back to the model through Entry() when a rank, tab, register or
 * close step runs, while step-grid cells are written into the model as each is confirmed. FShowing
 * is held while code fills the controls, so that their change signals neither mark the mode
 * modified nor start a move to another rank or zone.
 */
#include "masters/ModePresetForm.h"

#include "app/controls/TimeEdit.h"
#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "model/ChargePresetDataModule.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Pages of a block's method controls.
enum { PageRoom, PagePerson, PageStep, PageLimit };

// Maps a calculation method to the page with its controls. Both step methods share one page, and a
// value not listed falls back to the room page.
int PageOf(int method)
{
    switch (method) {
    case ccmPerson: return PagePerson;
    case ccmStep:
    case ccmStepPerson: return PageStep;
    case ccmLimit: return PageLimit;
    default: return PageRoom;
    }
}

TEditCurrency* AmountField(QWidget* parent, const QString& name)
{
    auto* e = new TEditCurrency(parent);
    e->setObjectName(name);
    e->SetFig(9);          // 7 digits and their commas
    e->SetMinus(true);
    e->setFixedWidth(130);
    return e;
}

TEditNumX* CountField(QWidget* parent, const QString& name)
{
    auto* e = new TEditNumX(parent);
    e->setObjectName(name);
    e->SetFig(3);
    e->setFixedWidth(60);
    return e;
}

// Puts the widgets in one left-aligned row and makes the row their parent. Labels passed in
// without a parent get their owner here, and fields made on the panel move into the row.
QWidget* Line(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* line = new QWidget(parent);
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(line);
        l->addWidget(w);
    }
    l->addStretch();
    return line;
}

// A step-grid cell edits the bare number and hands the confirmed text over.
class TStepDelegate : public QStyledItemDelegate {
public:
    // Both callbacks take the grid row and a step number that starts at 1, so each call adds 1 to
    // the zero-based column: the first cell of the amount row is (1, 1).
    TStepDelegate(QObject* parent, std::function<QString(int, int)> bare, std::function<void(int, int, const QString&)> confirm)
        : QStyledItemDelegate(parent), FBare(std::move(bare)), FConfirm(std::move(confirm))
    {
    }
    // Loads the bare number in place of the displayed text: a cell showing 10名迄 opens as 10,
    // without suffix or padding.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(FBare(index.row(), index.column() + 1).trimmed());
    }
    // Does not write to the table's model. The confirm callback stores the text and redraws the
    // cells, so what is seen afterwards is the stored value and not the typed text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) FConfirm(index.row(), index.column() + 1, edit->text());
    }

private:
    std::function<QString(int, int)> FBare;
    std::function<void(int, int, const QString&)> FConfirm;
};

} // namespace

// The base or the extension block: time, method and the controls of the method.
class TPeriodPanel : public QGroupBox {
public:
    // Builds the block for either period. prefix keeps the object names of the two blocks apart,
    // for example BaseTimeEdit and ExtendTimeEdit.
    TPeriodPanel(const QString& title, const QString& prefix, const QString& timeCaption, const QString& vipCaption,
                 QWidget* parent)
        : QGroupBox(title, parent)
    {
        setObjectName(prefix + u"Panel"_s);
        TimeEdit = new TTimeEdit(this);
        TimeEdit->setObjectName(prefix + u"TimeEdit"_s);
        TimeEdit->setFixedWidth(80);
        MethodList = new QComboBox(this);
        MethodList->setObjectName(prefix + u"MethodList"_s);
        // The position in the list is the method number itself: Show and Read use it as CalcMethod
        // without conversion, so the names must be added in number order.
        for (int m = 0; m < 5; ++m) MethodList->addItem(ChargeCalcMethodName(m));
        RoomCharge = AmountField(this, prefix + u"RoomChargeEdit"_s);
        PersonCharge = AmountField(this, prefix + u"PersonChargeEdit"_s);
        LimitPerson = CountField(this, prefix + u"LimitPersonEdit"_s);
        LimitBaseCharge = AmountField(this, prefix + u"LimitBaseChargeEdit"_s);
        LimitExtraStep = CountField(this, prefix + u"LimitExtraStepEdit"_s);
        LimitExtraCharge = AmountField(this, prefix + u"LimitExtraChargeEdit"_s);
        StepExtraStep = CountField(this, prefix + u"StepExtraStepEdit"_s);
        StepExtraCharge = AmountField(this, prefix + u"StepExtraChargeEdit"_s);
        VIPCharge = AmountField(this, prefix + u"VIPChargeEdit"_s);

        StepGrid = new QTableWidget(2, ChargeStepCount, this);
        StepGrid->setObjectName(prefix + u"StepGrid"_s);
        StepGrid->horizontalHeader()->hide();
        StepGrid->setVerticalHeaderLabels({u"人数"_s, u"金額"_s});
        StepGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        StepGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        StepGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        StepGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        StepGrid->setFixedHeight(72);
        StepGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        StepGrid->setStyleSheet(u"QTableWidget::item:selected:focus { background: navy; color: white; }"_s);
        StepGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                                  | QAbstractItemView::EditKeyPressed);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < ChargeStepCount; ++c) {
                // Each cell needs its item from the start, because ShowSteps calls setText on
                // item(r, c), which is null for a cell that was never given one.
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                StepGrid->setItem(r, c, item);
            }
        StepGrid->installEventFilter(this);

        Pages = new QStackedWidget(this);
        auto page = [this](std::initializer_list<QWidget*> lines) {
            auto* w = new QWidget(Pages);
            auto* l = new QVBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            for (QWidget* line : lines) l->addWidget(line);
            l->addStretch();
            Pages->addWidget(w);
            return w;
        };
        // Pages are found by index, so these four calls must stay in the order PageRoom,
        // PagePerson, PageStep, PageLimit.
        page({Line(this, {new QLabel(u"１テーブルの料金"_s), RoomCharge})});
        page({Line(this, {new QLabel(u"１人当りの料金"_s), PersonCharge})});
        page({StepGrid, Line(this, {StepExtraStep, new QLabel(u"名まで追加ごとに"_s), StepExtraCharge})});
        page({Line(this, {LimitPerson, new QLabel(u"人までの料金"_s), LimitBaseCharge}),
              Line(this, {LimitExtraStep, new QLabel(u"人まで追加ごとに"_s), LimitExtraCharge})});

        Layout = new QGridLayout(this);
        Layout->addWidget(new QLabel(timeCaption, this), 0, 0);
        Layout->addWidget(TimeEdit, 0, 1, Qt::AlignLeft);
        Layout->addWidget(new QLabel(u"計算方法"_s, this), 1, 0);
        Layout->addWidget(MethodList, 1, 1, Qt::AlignLeft);
        Layout->addWidget(Pages, 3, 0, 1, 2);
        // Outside the stacked pages, so this charge stays visible whatever the method; Take in the
        // model likewise stores it for each method.
        Layout->addWidget(Line(this, {new QLabel(vipCaption), VIPCharge}), 4, 0, 1, 2);
        Layout->setColumnStretch(1, 1);
    }

    // Fills the controls of all methods, hidden pages included, so switching the method shows the
    // values the entry has for it. The setters can raise change signals, which is why Fill holds
    // FShowing around the call.
    void Show(const TPeriodEntry& e, const std::function<QString(int, int)>& step)
    {
        TimeEdit->setText(e.TimeText);
        MethodList->setCurrentIndex(e.CalcMethod);
        Pages->setCurrentIndex(PageOf(e.CalcMethod));
        RoomCharge->SetValue(e.RoomCharge);
        PersonCharge->SetValue(e.PersonCharge);
        LimitPerson->Setnum(e.LimitPerson);
        LimitBaseCharge->SetValue(e.LimitBaseCharge);
        LimitExtraStep->Setnum(e.LimitExtraStep);
        LimitExtraCharge->SetValue(e.LimitExtraCharge);
        StepExtraStep->Setnum(e.StepExtraStep);
        StepExtraCharge->SetValue(e.StepExtraCharge);
        VIPCharge->SetValue(e.VIPCharge);
        ShowSteps(step);
    }
    void ShowSteps(const std::function<QString(int, int)>& step)
    {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < ChargeStepCount; ++c) StepGrid->item(r, c)->setText(step(r, c + 1));
    }
    // Collects the controls without checking them; the time stays text until the model parses it.
    // The step cells are left out, as the delegate has already put them into the model.
    TPeriodEntry Read() const
    {
        TPeriodEntry e;
        e.TimeText = TimeEdit->text();
        e.CalcMethod = MethodList->currentIndex();
        e.RoomCharge = RoomCharge->Value();
        e.PersonCharge = PersonCharge->Value();
        e.LimitPerson = int(LimitPerson->num());
        e.LimitBaseCharge = LimitBaseCharge->Value();
        e.LimitExtraStep = int(LimitExtraStep->num());
        e.LimitExtraCharge = LimitExtraCharge->Value();
        e.StepExtraStep = int(StepExtraStep->num());
        e.StepExtraCharge = StepExtraCharge->Value();
        e.VIPCharge = VIPCharge->Value();
        return e;
    }
    // Every control that marks the screen modified.
    void ConnectChanges(QObject* context, const std::function<void()>& changed)
    {
        QObject::connect(TimeEdit, &QLineEdit::textEdited, context, changed);
        QObject::connect(MethodList, &QComboBox::currentIndexChanged, context, [this, changed](int method) {
            // The page changes first and regardless of FShowing, which only the callback looks at.
            Pages->setCurrentIndex(PageOf(method));
            changed();
        });
        for (TNumberEdit* e : {static_cast<TNumberEdit*>(RoomCharge), static_cast<TNumberEdit*>(PersonCharge),
                               static_cast<TNumberEdit*>(LimitPerson), static_cast<TNumberEdit*>(LimitBaseCharge),
                               static_cast<TNumberEdit*>(LimitExtraStep), static_cast<TNumberEdit*>(LimitExtraCharge),
                               static_cast<TNumberEdit*>(StepExtraStep), static_cast<TNumberEdit*>(StepExtraCharge),
                               static_cast<TNumberEdit*>(VIPCharge)})
            QObject::connect(e, &TNumberEdit::Change, context, changed);
    }

    QLineEdit* TimeEdit;
    QComboBox* MethodList;
    QTableWidget* StepGrid;

protected:
    // Enter in the head-count row goes down to the amount; in the amount row on to the next
    // column's head count, and from the last column to the next control.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // An open cell editor has the keys itself.
        if (watched == StepGrid && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // With no current cell both values are -1, and the second branch then starts at
                // the first head count. With eight columns, Enter on (0, 7) goes to (1, 7), and
                // from there 7 + 1 is not below 8, so the focus leaves the grid.
                const int r = StepGrid->currentRow(), c = StepGrid->currentColumn();
                if (r == 0) StepGrid->setCurrentCell(1, c);
                else if (c + 1 < ChargeStepCount) StepGrid->setCurrentCell(0, c + 1);
                else StepGrid->nextInFocusChain()->setFocus();
                return true;
            }
        }
        return QGroupBox::eventFilter(watched, e);
    }

private:
    QStackedWidget* Pages;
    QGridLayout* Layout;
    TEditCurrency* RoomCharge;
    TEditCurrency* PersonCharge;
    TEditNumX* LimitPerson;
    TEditCurrency* LimitBaseCharge;
    TEditNumX* LimitExtraStep;
    TEditCurrency* LimitExtraCharge;
    TEditNumX* StepExtraStep;
    TEditCurrency* StepExtraCharge;
    TEditCurrency* VIPCharge;
};

// Lays out the screen without a mode: FModel stays empty until ExecModePreset, so the rank, tab
// and change handlers test it first.
TModePresetForm::TModePresetForm(TChargePresetDataModule& charges, TSocketDataModule* sockets, QWidget* parent)
    : TBaseForm(u"ModePresetForm"_s, parent), FCharges(charges), FSockets(sockets)
{
    setWindowTitle(u"料金モード設定"_s);
    resize(1024, 768);

    ModeNameLabel = new QLabel(this);
    ModeNameLabel->setObjectName(u"ModeNameLabel"_s);
    RankList = new QListWidget(this);
    RankList->setObjectName(u"RankList"_s);
    RankList->setFixedWidth(200);
    for (int r = 1; r <= ChargeRankCount; ++r) RankList->addItem(charges.GetChargeRankName(r));
    ZoneTabs = new QTabBar(this);
    ZoneTabs->setObjectName(u"ZoneTabs"_s);
    StartTimeLabel = new QLabel(this);
    StartTimeLabel->setObjectName(u"StartTimeLabel"_s);
    BorderList = new QComboBox(this);
    BorderList->setObjectName(u"BorderMethodList"_s);
    for (int m = 0; m < 5; ++m) BorderList->addItem(BorderMethodName(m));
    WithoutServiceCheck = new QCheckBox(u"基本料だけ税サを込みにする"_s, this);
    WithoutServiceCheck->setObjectName(u"BaseWithoutServiceCheck"_s);
    WithCardFeeCheck = new QCheckBox(u"基本料だけＣ手数料を込みにする"_s, this);
    WithCardFeeCheck->setObjectName(u"BaseWithCardFeeCheck"_s);
    BasePanel = new TPeriodPanel(u"基本料金"_s, u"Base"_s, u"基本時間"_s, u"基本ROOM料金"_s, this);
    ExtendPanel = new TPeriodPanel(u"延長料金"_s, u"Extend"_s, u"延長時間"_s, u"延長ROOM料金"_s, this);
    ExecButton = new QPushButton(u"登録"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setAutoDefault(false);

    auto* zone = new QWidget(this);
    auto* zoneLayout = new QVBoxLayout(zone);
    zoneLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(StartTimeLabel);
    top->addSpacing(24);
    top->addWidget(new QLabel(u"時間帯境界計算方法"_s, zone));
    top->addWidget(BorderList);
    top->addStretch();
    zoneLayout->addWidget(ZoneTabs);
    zoneLayout->addLayout(top);
    auto* checks = new QHBoxLayout;
    checks->addWidget(WithoutServiceCheck);
    checks->addWidget(WithCardFeeCheck);
    checks->addStretch();
    zoneLayout->addLayout(checks);
    // One block above the other: the eight step columns need the width.
    auto* blocks = new QVBoxLayout;
    blocks->addWidget(BasePanel, 1);
    blocks->addWidget(ExtendPanel, 1);
    zoneLayout->addLayout(blocks, 1);

    // The buttons go under the rank list, so that the two blocks keep their height within
    // the screen's 768 lines.
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"料金ランク"_s, this));
    left->addWidget(RankList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExecButton);
    buttons->addWidget(CloseButton());
    for (QPushButton* b : {ExecButton, CloseButton()}) b->setMinimumSize(90, 48);
    left->addLayout(buttons);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(zone, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->addWidget(ModeNameLabel);
    main->addLayout(middle, 1);

    auto changed = [this] { Changed(); };
    BasePanel->ConnectChanges(this, changed);
    ExtendPanel->ConnectChanges(this, changed);
    connect(BorderList, &QComboBox::currentIndexChanged, this, changed);
    // clicked comes from the user and not from setChecked, so Fill does not trigger it.
    connect(WithoutServiceCheck, &QCheckBox::clicked, this, changed);
    connect(WithCardFeeCheck, &QCheckBox::clicked, this, changed);
    connect(RankList, &QListWidget::currentRowChanged, this, &TModePresetForm::RankClicked);
    connect(ZoneTabs, &QTabBar::currentChanged, this, &TModePresetForm::TabClicked);
    connect(ExecButton, &QPushButton::clicked, this, &TModePresetForm::Register);
    for (auto [panel, period] : {std::pair{BasePanel, mpBase}, std::pair{ExtendPanel, mpExtend}}) {
        // setItemDelegate does not take ownership, so the grid is passed as the parent that
        // deletes the delegate.
        panel->StepGrid->setItemDelegate(new TStepDelegate(
            panel->StepGrid, [this, period](int r, int c) { return FModel->StepText(period, r, c, true); },
            [this, panel, period](int r, int c, const QString& text) {
                // SetStepText marks the model modified itself, so no call to Changed is needed.
                // The redraw then brings back the suffix or the yen format, and shows a head count
                // of 0 where the text could not be read.
                FModel->SetStepText(period, r, c, text);
                panel->ShowSteps([this, period](int row, int col) { return FModel->StepText(period, row, col, false); });
            }));
    }
}

TModePresetForm::~TModePresetForm() = default;

// Each call gets a new model with its own copy of preset. The result of exec is not used: a move
// between ranks or tabs may have stored the mode even if the screen is later closed without
// registering, so Stored() decides.
bool TModePresetForm::ExecModePreset(int mode, TChargePreset& preset)
{
    FModel = std::make_unique<TModePresetModel>(FCharges, FSockets, mode, preset);
    // Held while the tabs and the selection are rebuilt, since removing, adding and selecting emit
    // signals that would otherwise be taken for a move by the user.
    FShowing = true;
    ModeNameLabel->setText(u"料金モード名【"_s + preset.ModeName + u"】"_s);
    while (ZoneTabs->count() > 0) ZoneTabs->removeTab(0);
    for (int tab = 0; tab < int(FModel->TabZones().size()); ++tab) ZoneTabs->addTab(FModel->TabCaption(tab));
    ZoneTabs->setCurrentIndex(0);
    RankList->setCurrentRow(0);
    FShowing = false;
    Fill();
    exec();
    if (!FModel->Stored()) return false;
    preset = *FModel->Stored();
    return true;
}

// Reads the screen, which still shows the old zone and rank inside RankClicked and TabClicked,
// because Fill runs only after the model has moved.
TRankEntry TModePresetForm::Entry() const
{
    TRankEntry e;
    e.BorderMethod = BorderList->currentIndex();
    e.BaseWithoutService = WithoutServiceCheck->isChecked();
    e.BaseWithCardFee = WithCardFeeCheck->isChecked();
    e.Base = BasePanel->Read();
    e.Extend = ExtendPanel->Read();
    return e;
}

// Overwrites whatever is on the screen, so the handlers settle pending edits through SelectRank or
// SelectTab first.
void TModePresetForm::Fill()
{
    FShowing = true;
    const TRankEntry e = FModel->Entry();
    StartTimeLabel->setText(FModel->ZoneStartText());
    BorderList->setCurrentIndex(e.BorderMethod);
    WithoutServiceCheck->setChecked(e.BaseWithoutService);
    WithCardFeeCheck->setChecked(e.BaseWithCardFee);
    BasePanel->Show(e.Base, [this](int r, int c) { return FModel->StepText(mpBase, r, c, false); });
    ExtendPanel->Show(e.Extend, [this](int r, int c) { return FModel->StepText(mpExtend, r, c, false); });
    FShowing = false;
}

void TModePresetForm::Changed()
{
    if (!FShowing && FModel) FModel->SetModified();
}

// False means either that the step refused or was cancelled, which shows nothing here, or that it
// threw, which shows the error. The callers then keep the screen open.
bool TModePresetForm::Saving(const std::function<bool()>& step)
{
    try {
        return step();
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        ErrorMessage(u"料金モード登録で問題が発生しました。\r"_s + (db ? db->Message() : QString::fromUtf8(e.what())));
        return false;
    }
}

// The list has already moved when this runs, so a refusal has to move it back: from rank 2, a
// click on row 4 asks for rank 5, and if that is cancelled row 1 is selected again. FShowing keeps
// the correction from being handled as another click.
void TModePresetForm::RankClicked(int row)
{
    if (FShowing || !FModel || row < 0) return;
    if (!Saving([&] { return FModel->SelectRank(row + 1, Entry()); })) {
        FShowing = true;
        RankList->setCurrentRow(FModel->Rank() - 1);
        FShowing = false;
        return;
    }
    Fill();
}

// Works like RankClicked, except that the bar and the model both count tabs from 0. The index is
// -1 when the bar has no tabs left.
void TModePresetForm::TabClicked(int tab)
{
    if (FShowing || !FModel || tab < 0) return;
    if (!Saving([&] { return FModel->SelectTab(tab, Entry()); })) {
        FShowing = true;
        ZoneTabs->setCurrentIndex(FModel->Tab());
        FShowing = false;
        return;
    }
    Fill();
}

void TModePresetForm::Register()
{
    TModeSave result = TModeSave::Unchanged;
    if (!Saving([&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The destructor restores the cursor on return and on an exception alike; unwinding
            // runs it before Saving shows the error, so that message does not appear under the
            // wait cursor.
            struct TRestore {
                ~TRestore() { QApplication::restoreOverrideCursor(); }
            } restore;
            result = FModel->Register(Entry());
            return true;
        }))
        return;
    switch (result) {
    // The model has already shown the warning; the screen stays open with the focus on the time it
    // refused.
    case TModeSave::BadBaseTime: BasePanel->TimeEdit->setFocus(); break;
    case TModeSave::BadExtendTime: ExtendPanel->TimeEdit->setFocus(); break;
    // Saved and Unchanged both end here, so pressing the button with nothing edited just closes
    // the screen.
    default: done(mrOk);
    }
}

// Lets the model ask about unsaved edits. The screen stays open when the question is cancelled, a
// time is refused or the save fails. If AuthorityOK() is false, nothing is asked and the form
// closes.
void TModePresetForm::reject()
{
    if (FModel && AuthorityOK() && !Saving([this] { return FModel->Close(Entry()); })) return;
    TBaseForm::reject();
}
