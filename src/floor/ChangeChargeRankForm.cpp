/*
 * Runs the dialog over a TChargeRankChange, which holds the working copy of the table; the form
 * keeps no figures of its own. Execute opens the copy and BuildRows makes one list row per guest.
 * Each edit then goes to the copy first, and ShowRow and ShowFigures redraw from it. Edits made on
 * the rows stay in memory until the confirm button calls Save. The set list dialog stores its own
 * changes, so after it the copy is taken again and the rows are rebuilt.
 */
#include "floor/ChangeChargeRankForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "floor/CheckChargeSetForm.h"
#include "floor/PanelPalette.h"
#include "floor/RowList.h"
#include "floor/ScreenAction.h"
#include "floor/SelectAddCastForm.h"
#include "floor/SelectChargeRankForm.h"
#include "floor/TimeEntryForm.h"
#include "model/ChargePreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
// Late guests and guests who left.

enum TColumn { colArrival, colTimeButton, colLeave, colRank, colRankButton, colSets, colCharge, colCasts, colCastButton };

// Asked before the nomination dialog opens; OK goes on to it, Cancel leaves the row alone.
const QString SharedNominationText =
    u"この指名は分割オーダーバックの対象になっています.\r先に分割オーダーを削除してから指名を変更・削除してください.\r"
    u"指名の変更は分割オーダーを削除してから行ってください.\rキャストを追加する場合はこのままOKをやり直す場合はキャンセルを\r"
    u"クリックしてください."_s;

// Finds the entry by its rank number, not its position. A rank that is not in the list gives index
// -1, which leaves the combo with nothing selected. Signals are blocked so that showing a rank is
// never taken for a change of it.
void SelectRank(QComboBox* combo, int rank)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(combo->findData(rank));
}

// Takes neither focus nor the dialog's default role, so Enter cannot press it. The parent may be
// null for a button that setCellWidget hands to the list afterwards.
QPushButton* RowButton(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(u"変更"_s, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

TChangeChargeRankForm::TChangeChargeRankForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ChangeChargeRankForm"_s, parent), FModules(modules), FChange(modules)
{
    setWindowTitle(u"変更・確認"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(16);
    const auto label = [this, &big](const QString& text, const QRect& at) {
        auto* l = new QLabel(text, this);
        l->setGeometry(at);
        l->setFont(big);
        return l;
    };
    const auto field = [&big](QWidget* parent, const QString& name, const QRect& at) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setGeometry(at);
        e->setFont(big);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    RoomNumberLabel = label({}, {20, 12, 300, 48});
    RoomNumberLabel->setObjectName(u"RoomNumberLabel"_s);
    QFont title = big;
    title.setPointSize(20);
    RoomNumberLabel->setFont(title);
    label(u"人数"_s, {340, 12, 70, 48});
    NsuuEdit = field(this, u"NsuuEdit"_s, {410, 12, 80, 48});
    label(u"予定時間"_s, {520, 12, 120, 48});
    ReserveTimeEdit = field(this, u"ReserveTimeEdit"_s, {640, 12, 100, 48});
    label(u"分"_s, {746, 12, 40, 48});
    ChargeSetButton = new QPushButton(u"セット一覧"_s, this);
    ChargeSetButton->setObjectName(u"ChargeSetButton"_s);
    ChargeSetButton->setToolTip(u"直近のセット以外の料金ランクを変更する場合はここから"_s);
    ChargeSetButton->setGeometry(1126, 10, 220, 52);
    ChargeSetButton->setFont(big);

    RowList = NewRowList(this, u"RowList"_s,
                         {u"来店時刻"_s, QString(), u"退席時刻"_s, u"料金ランク"_s, QString(), u"セット数"_s, u"料金"_s,
                          u"指名キャスト"_s, QString()},
                         {20, 74, 1326, 520});
    RowList->setFont(big);
    RowList->verticalHeader()->setDefaultSectionSize(46);
    // The column widths are set in eventFilter alone, on the list's resize events.
    RowList->installEventFilter(this);

    auto* panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(20, 606, 900, 70);
    auto* bulkCaption = new QLabel(u"料金ランク一括指定"_s, panel);
    bulkCaption->setGeometry(12, 11, 210, 48);
    bulkCaption->setFont(big);
    ChargeRankComboBox0 = NewRankCombo(panel, u"ChargeRankComboBox0"_s);
    ChargeRankComboBox0->setGeometry(222, 11, 230, 48);
    ChargeRankButton0 = RowButton(panel, u"ChargeRankButton0"_s);
    ChargeRankButton0->setGeometry(458, 11, 86, 48);
    ChargeRankButton0->setFont(big);
    auto* totalCaption = new QLabel(u"料金合計"_s, panel);
    totalCaption->setGeometry(590, 11, 110, 48);
    totalCaption->setFont(big);
    EditCurrency0 = field(panel, u"EditCurrency0"_s, {700, 11, 186, 48});

    ExecButton = new QPushButton(u"変更確定"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(926, 686, 200, 72);
    CloseButton()->setText(u"変更せずに戻る"_s);
    CloseButton()->setGeometry(1146, 686, 200, 72);
    for (QPushButton* b : {ExecButton, CloseButton(), ChargeSetButton}) {
        b->setFont(big);
        b->setAutoDefault(false);
    }

    // activated comes only from a choice by the user, and also when the same rank is chosen again.
    // That lets the rank already shown be applied to every guest.
    connect(ChargeRankComboBox0, &QComboBox::activated, this,
            [this] { BulkRank(ChargeRankComboBox0->currentData().toInt()); });
    // The dialog starts from the rank in the combo and writes its choice back into rank. Setting
    // the combo from code does not emit activated, so BulkRank has to be called here.
    connect(ChargeRankButton0, &QPushButton::clicked, this, [this] {
        int rank = ChargeRankComboBox0->currentData().toInt();
        if (TSelectChargeRankForm(FModules.Charges(), this).Execute(rank) != mrOk) return;
        SelectRank(ChargeRankComboBox0, rank);
        BulkRank(rank);
    });
    connect(ChargeSetButton, &QPushButton::clicked, this, &TChangeChargeRankForm::ChargeSetButtonClick);
    connect(ExecButton, &QPushButton::clicked, this, &TChangeChargeRankForm::ExecButtonClick);
}

bool TChangeChargeRankForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == RowList && e->type() == QEvent::Resize) {
        // The columns keep their design proportions at whatever size the screen gives the list.
        static constexpr int Widths[] = {120, 86, 120, 230, 86, 100, 150, 322, 86};
        // The widths add up to 1300. With 650 pixels of room each column gets half: 60, 43, 60,
        // 115 and so on.
        int design = 0;
        for (const int w : Widths) design += w;
        // The scroll bar's width is set aside even while it is hidden, so its appearance does not
        // push the last column out of view. The division rounds down, so the columns together
        // never exceed the room.
        const int room = RowList->width() - 2 * RowList->frameWidth() - RowList->verticalScrollBar()->sizeHint().width();
        for (int column = colArrival; column <= colCastButton; ++column)
            RowList->setColumnWidth(column, Widths[column] * room / design);
    }
    return TBaseForm::eventFilter(watched, e);
}

// Each entry carries its rank number as item data. SelectRank and the handlers rely on that data,
// so entries may be reordered but not added without it.
QComboBox* TChangeChargeRankForm::NewRankCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int rank = 1; rank <= ChargeRankCount; ++rank) combo->addItem(FModules.Charges().GetChargeRankName(rank), rank);
    combo->setFocusPolicy(Qt::NoFocus);
    return combo;
}

// When the table cannot be opened the dialog is never shown and the caller gets the cancel result.
int TChangeChargeRankForm::Execute(int rptr)
{
    if (!RunScreenAction(windowTitle(), [&] { FChange.Open(rptr); })) return mrCancel;
    RoomNumberLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(rptr))));
    NsuuEdit->setText(QString::number(FChange.Room().Person));
    // Only a starting value: the guests keep their own ranks until something is chosen here.
    SelectRank(ChargeRankComboBox0, FChange.Room().ChargeRank);
    BuildRows();
    ShowFigures();
    return exec();
}

void TChangeChargeRankForm::BuildRows()
{
    // Going through 0 drops the old items and cell widgets with their connections, since this also
    // runs after the sets were reloaded and the number of guests may differ.
    RowList->setRowCount(0);
    RowList->setRowCount(FChange.Count());
    for (int i = 0; i < FChange.Count(); ++i) {
        const int n = i + 1;
        // ShowRow uses these items without a null check, so every text column it writes must be
        // listed here. The other columns hold widgets instead.
        for (const int column : {colArrival, colLeave, colSets, colCharge, colCasts}) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment((column == colSets || column == colCharge ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            RowList->setItem(i, column, item);
        }
        // Object names count from 1, so row 0 holds SpeedButton1; the suffix 0 belongs to the bulk
        // controls below the list. setCellWidget gives the list ownership of the four widgets.
        QPushButton* time = RowButton(nullptr, u"SpeedButton%1"_s.arg(n));
        QComboBox* rank = NewRankCombo(nullptr, u"ChargeRankComboBox%1"_s.arg(n));
        QPushButton* rankButton = RowButton(nullptr, u"ChargeRankButton%1"_s.arg(n));
        QPushButton* casts = RowButton(nullptr, u"CastButton%1"_s.arg(n));
        RowList->setCellWidget(i, colTimeButton, time);
        RowList->setCellWidget(i, colRank, rank);
        RowList->setCellWidget(i, colRankButton, rankButton);
        RowList->setCellWidget(i, colCastButton, casts);
        // The handlers capture the row index by value, and it is also the guest's index in
        // FChange. The list must therefore stay in guest order; sorting it would send edits to the
        // wrong guest.
        connect(time, &QPushButton::clicked, this, [this, i] { ChangeTime(i); });
        connect(rank, &QComboBox::activated, this, [this, i, rank] { RankChanged(i, rank->currentData().toInt()); });
        connect(rankButton, &QPushButton::clicked, this, [this, i] { PickRank(i); });
        connect(casts, &QPushButton::clicked, this, [this, i] { ChangeCasts(i); });
        ShowRow(i);
    }
}

// Redraws row i entirely from the working copy. BuildRows must have created its items and widgets
// before.
void TChangeChargeRankForm::ShowRow(int i)
{
    const TChargeRankRow& row = FChange.Row(i);
    RowList->item(i, colArrival)->setText(row.Arrival);
    RowList->item(i, colLeave)->setText(row.Leave);
    RowList->item(i, colSets)->setText(QString::number(row.SetCount));
    RowList->item(i, colCharge)->setText(row.Charge.ToYenString());
    RowList->item(i, colCasts)->setText(row.CastNames);
    for (const int column : {colArrival, colLeave, colSets, colCharge})
        RowList->item(i, column)->setBackground(row.Marked ? QBrush(MoneyGreen) : QBrush());
    auto* rank = qobject_cast<QComboBox*>(RowList->cellWidget(i, colRank));
    SelectRank(rank, row.Rank);
    // The combo covers its cell, so a background on the item would not be seen; the colour has to
    // go on the widget itself.
    rank->setStyleSheet(row.Marked ? u"QComboBox { background: rgb(192, 220, 192); }"_s : QString());
    RowList->cellWidget(i, colCastButton)->setVisible(row.HasSets);
}

void TChangeChargeRankForm::ShowFigures()
{
    ReserveTimeEdit->setText(QString::number(FChange.ReserveTime()));
    EditCurrency0->setText(FChange.Total().ToYenString());
}

// All rows are redrawn because a new rank can move the planned stay, and with it the charges of
// other guests. The redraw also runs when the action failed, so that the combos show what the copy
// holds.
void TChangeChargeRankForm::RankChanged(int i, int rank)
{
    RunScreenAction(u"料金ランク変更"_s, [&] { FChange.SetRank(i, rank); });
    for (int n = 0; n < FChange.Count(); ++n) ShowRow(n);
    ShowFigures();
}

// Ends in RankChanged like a choice in the row's combo, so both ways update the same things.
void TChangeChargeRankForm::PickRank(int i)
{
    int rank = FChange.Row(i).Rank;
    if (TSelectChargeRankForm(FModules.Charges(), this).Execute(rank) == mrOk) RankChanged(i, rank);
}

void TChangeChargeRankForm::BulkRank(int rank)
{
    RunScreenAction(u"料金ランク変更"_s, [&] { FChange.SetAllRanks(rank); });
    for (int n = 0; n < FChange.Count(); ++n) ShowRow(n);
    ShowFigures();
}

// The entry starts from the time on the row. An arrival time affects this guest's charge and the
// total but not the planned stay, so one row is redrawn.
void TChangeChargeRankForm::ChangeTime(int i)
{
    const QTime shown = FChange.ArrivalTime(i);
    int hh = shown.hour(), mm = shown.minute();
    if (TTimeEntryForm(this).Execute(hh, mm) != mrOk) return;
    RunScreenAction(u"来店時刻変更"_s, [&] { FChange.SetArrival(i, QTime(hh, mm)); });
    ShowRow(i);
    ShowFigures();
}

// The order lines are checked before anything is edited; when that check fails, the nominations
// are not opened at all. The question has Cancel as its default button.
void TChangeChargeRankForm::ChangeCasts(int i)
{
    bool shared = false;
    if (!RunScreenAction(u"指名変更"_s, [&] { shared = FChange.NominationShared(i); })) return;
    if (shared && Prompt().Confirm(SharedNominationText, mbOKCancel | mbDefButton2) != idOK) return;
    // The dialog gets the working list itself, so after OK only the names on the row remain to be
    // rebuilt.
    if (TSelectAddCastForm(FModules.Menu(), this).Execute(FChange.Nominations(i), 0) != mrOk) return;
    FChange.NominationsEdited(i);
    ShowRow(i);
}

void TChangeChargeRankForm::ChargeSetButtonClick()
{
    // Focus is moved first, because Qt passes it on to some other widget when the focused button
    // is disabled. The button stays disabled while the set list is open.
    CloseButton()->setFocus();
    ChargeSetButton->setEnabled(false);
    RunScreenAction(ChargeSetButton->text(), [&] {
        const int result =
            TCheckChargeSetForm(FModules.Database(), FModules.Rooms(), FModules.Charges(), this).Execute(FChange.Rptr());
        // Only a saved set list makes the working copy stale; after any other result the rows and
        // their pending edits stay untouched.
        if (result != TCheckChargeSetForm::mrSaved) return;
        FChange.ReloadSets();
        BuildRows();
        ShowFigures();
    });
    ChargeSetButton->setEnabled(true);
}

void TChangeChargeRankForm::ExecButtonClick()
{
    // When saving fails the dialog stays open with the edits still in the copy, so they can be
    // tried again.
    if (RunScreenAction(ExecButton->text(), [this] { FChange.Save(); })) done(mrOk);
}
