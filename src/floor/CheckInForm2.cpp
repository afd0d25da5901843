/*
 * Runs the guest details dialog: it builds the widgets, shows one line of controls per guest and
 * hands the confirmed details back to the caller. FDetail holds the persons, ranks, kinds, casts
 * and charges, while the widgets display them and pass the operator's choices on to it. The public
 * entry points all go through Execute, which opens FDetail, prepares the rows, runs the modal loop
 * and fills the output arguments after a confirmation. Guest rows are numbered from 1 in FDetail
 * and in the handlers but stored from 0 in FRows, hence the n - 1 in each lookup. Controls for a
 * row must exist, through AddRowControls, before that row is filled or shown.
 */
#include "floor/CheckInForm2.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "app/forms/SelectMonthForm.h"
#include "devices/DataModules.h"
#include "floor/SelectAddCastForm.h"
#include "floor/SelectChargeRankForm.h"
#include "floor/SelectCompanionForm.h"
#include "floor/TimeEntryForm.h"
#include "model/ChargePresetDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Row n starts at (n - 1) * 44, so row 3 sits at y = 88; the 38 pixel height leaves a gap of 6
// between rows.
constexpr int CastRowPitch = 44;
constexpr int CastRowHeight = 38;
const QColor AddedCastColor(166, 202, 240);   // sky blue: more than one cast nominated

QString MoneyText(Currency c) { return AnsiFormat(u"%.0n"_s, {c}); }

// Selects the entry whose data equals value, or the first entry when there is none. The click
// handlers hang on QComboBox::activated, which Qt emits for user choices and not for
// setCurrentIndex, so a caller that wants the matching handler to run must call it itself.
void SelectData(QComboBox* box, int value)
{
    const int i = box->findData(value);
    box->setCurrentIndex(i < 0 ? 0 : i);
}
} // namespace

TCheckInForm2::TCheckInForm2(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"CheckInForm2"_s, parent), FModules(modules), FDetail(modules)
{
    setWindowTitle(u"来店"_s);
    resize(1366, 768);
    RoomNumberLabel = new QLabel(this);
    RoomNumberLabel->setObjectName(u"RoomNumberLabel"_s);
    RoomNumberLabel->setGeometry(20, 10, 260, 44);
    auto* nsuuLabel = new QLabel(u"人数"_s, this);
    nsuuLabel->setGeometry(300, 10, 60, 44);
    NsuuEdit = new QLineEdit(this);
    NsuuEdit->setObjectName(u"NsuuEdit"_s);
    NsuuEdit->setReadOnly(true);
    NsuuEdit->setGeometry(360, 10, 70, 44);
    NsuuButton = new QPushButton(u"変更"_s, this);
    NsuuButton->setObjectName(u"NsuuButton"_s);
    NsuuButton->setGeometry(435, 10, 70, 44);
    StayLabel1 = new QLabel(u"予定時間"_s, this);
    StayLabel1->setGeometry(540, 10, 100, 44);
    StayTimeEdit = new QLineEdit(this);
    StayTimeEdit->setObjectName(u"StayTimeEdit"_s);
    StayTimeEdit->setReadOnly(true);
    StayTimeEdit->setGeometry(640, 10, 80, 44);
    StayLabel2 = new QLabel(u"分"_s, this);
    StayLabel2->setGeometry(725, 10, 40, 44);
    FirstTimeCheckBox = new QCheckBox(u"最初から滞在していた事にする"_s, this);
    FirstTimeCheckBox->setObjectName(u"FirstTimeCheckBox"_s);
    FirstTimeCheckBox->setGeometry(800, 10, 400, 44);
    FirstTimeCheckBox->hide();

    const std::vector<std::pair<QString, int>> titles = {
        {u"来店時刻"_s, 10}, {u"料金ランク"_s, 170}, {u"料金"_s, 440}, {u"指名種別"_s, 570}, {u"指名キャスト"_s, 800}};
    for (const auto& [text, x] : titles) (new QLabel(text, this))->setGeometry(x + 10, 60, 200, 30);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(u"ScrollBox1"_s);
    ScrollBox1->setGeometry(10, 92, 1346, 560);
    // Created without a parent because setWidget below hands ownership to the scroll area.
    FRowArea = new QWidget;
    FRowArea->resize(1250, DesignedRows * CastRowPitch);
    ScrollBox1->setWidget(FRowArea);

    // Must be loaded before AddRowControls, which copies these kinds into the nomination box of
    // each row it makes.
    FKinds = FModules.Menu().GetNominationMenuList(false);
    AddRowControls(DesignedRows);

    auto* bulkLabel = new QLabel(u"料金ランク一括指定"_s, this);
    bulkLabel->setGeometry(20, 662, 200, 44);
    ChargeRankComboBox0 = new QComboBox(this);
    ChargeRankComboBox0->setObjectName(u"ChargeRankComboBox0"_s);
    ChargeRankComboBox0->setGeometry(220, 662, 200, 44);
    // The rank is stored as item data and read back through currentData, since the index is one
    // lower: rank 1 is at index 0, rank 20 at index 19.
    for (int rank = 1; rank <= 20; ++rank)
        ChargeRankComboBox0->addItem(FModules.Charges().GetChargeRankName(rank), rank);
    ChargeRankButton0 = new QPushButton(u"変更"_s, this);
    ChargeRankButton0->setObjectName(u"ChargeRankButton0"_s);
    ChargeRankButton0->setGeometry(425, 662, 70, 44);
    auto* totalLabel = new QLabel(u"料金合計"_s, this);
    totalLabel->setGeometry(520, 662, 100, 44);
    EditCurrency0 = new QLineEdit(this);
    EditCurrency0->setObjectName(u"EditCurrency0"_s);
    EditCurrency0->setReadOnly(true);
    EditCurrency0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditCurrency0->setGeometry(620, 662, 140, 44);
    GuideLabel = new QLabel(u"紹介案内所"_s, this);
    GuideLabel->setGeometry(790, 662, 110, 44);
    GuideComboBox = new QComboBox(this);
    GuideComboBox->setObjectName(u"GuideComboBox"_s);
    GuideComboBox->setGeometry(900, 662, 250, 44);
    const TQueryRows guides = FModules.Uriage().GuideMasterQuery();
    for (int i = 0; i < guides.Count(); ++i)
        GuideComboBox->addItem(guides.Field(i, u"GuideName"_s).AsString(), int(guides.Field(i, u"GuideNo"_s).AsInteger()));
    // Execute reads this box whether or not it is visible, so with the guide setting off the first
    // office listed is still the one returned. With no offices the box has no current data and the
    // number comes out as 0.
    GuideComboBox->setCurrentIndex(0);
    GuideLabel->setVisible(SystemPreset.GuideEnabled);
    GuideComboBox->setVisible(SystemPreset.GuideEnabled);

    ExecButton = new QPushButton(u"来店確定"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(820, 712, 170, 50);
    StandByButton = new QPushButton(u"待機"_s, this);
    StandByButton->setObjectName(u"StandByButton"_s);
    StandByButton->setGeometry(1000, 712, 170, 50);
    StandByButton->hide();
    CloseButton()->setText(u"来店せずに戻る"_s);
    CloseButton()->setGeometry(1180, 712, 170, 50);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press one of
    // them, in the worst case confirming the check-in.
    for (QPushButton* b : {ExecButton, StandByButton, CloseButton(), NsuuButton, ChargeRankButton0})
        b->setAutoDefault(false);

    connect(NsuuButton, &QPushButton::clicked, this, &TCheckInForm2::NsuuButtonClick);
    connect(ChargeRankComboBox0, &QComboBox::activated, this, &TCheckInForm2::BulkRankChanged);
    connect(ChargeRankButton0, &QPushButton::clicked, this, [this] {
        int rank = ChargeRankComboBox0->currentData().toInt();
        if (TSelectChargeRankForm(FModules.Charges(), this).Execute(rank) != mrOk) return;
        // BulkRankChanged takes the rank from the box, so the picked rank has to be selected there
        // first.
        SelectData(ChargeRankComboBox0, rank);
        BulkRankChanged();
    });
    connect(FirstTimeCheckBox, &QCheckBox::clicked, this, &TCheckInForm2::FirstTimeClick);
    connect(ExecButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(StandByButton, &QPushButton::clicked, this, [this] { done(mrStandBy); });
}

void TCheckInForm2::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

// Makes the controls for the rows still lacking them, up to upTo. Rows are never removed: a
// smaller upTo leaves the loop without a pass, and ShowRows hides what is not needed. Appending
// can reallocate FRows, so no TRow reference may be kept across a call.
void TCheckInForm2::AddRowControls(int upTo)
{
    for (int n = int(FRows.size()) + 1; n <= upTo; ++n) {
        const int y = (n - 1) * CastRowPitch;
        const QString no = QString::number(n);
        const auto named = [&](QWidget* w, const QString& family, int x, int width) {
            w->setObjectName(family + no);
            w->setGeometry(x, y, width, CastRowHeight);
            w->setProperty("Tag", n);
            // A child added to a parent that is already on screen stays hidden until shown
            // explicitly, which matters for rows made while the dialog is open. ShowRows settles
            // the final visibility afterwards.
            w->show();
        };
        TRow row;
        row.Edit = new QLineEdit(FRowArea);
        row.Edit->setReadOnly(true);
        row.Edit->setFocusPolicy(Qt::NoFocus);
        named(row.Edit, u"Edit"_s, 10, 80);
        row.SpeedButton = new QPushButton(u"変更"_s, FRowArea);
        named(row.SpeedButton, u"SpeedButton"_s, 95, 60);
        row.ChargeRankComboBox = new QComboBox(FRowArea);
        named(row.ChargeRankComboBox, u"ChargeRankComboBox"_s, 170, 200);
        for (int rank = 1; rank <= 20; ++rank)
            row.ChargeRankComboBox->addItem(FModules.Charges().GetChargeRankName(rank), rank);
        row.ChargeRankButton = new QPushButton(u"変更"_s, FRowArea);
        named(row.ChargeRankButton, u"ChargeRankButton"_s, 375, 60);
        row.EditCurrency = new QLineEdit(FRowArea);
        row.EditCurrency->setReadOnly(true);
        row.EditCurrency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        named(row.EditCurrency, u"EditCurrency"_s, 440, 120);
        row.MenuComboBox = new QComboBox(FRowArea);
        named(row.MenuComboBox, u"MenuComboBox"_s, 570, 220);
        for (const auto& [name, code] : FKinds) row.MenuComboBox->addItem(name, code);
        row.CastComboBox = new QComboBox(FRowArea);
        named(row.CastComboBox, u"CastComboBox"_s, 800, 260);
        // Code 0 stands for no nomination; FillCasts puts the same entry first whenever it
        // rebuilds the list.
        row.CastComboBox->addItem(u"指名なし"_s, 0);
        row.CastButton = new QPushButton(u"変更"_s, FRowArea);
        named(row.CastButton, u"CastButton"_s, 1065, 60);
        row.AddCastButton = new QPushButton(u"追加"_s, FRowArea);
        named(row.AddCastButton, u"AddCastButton"_s, 1130, 60);
        for (QPushButton* b : {row.SpeedButton, row.ChargeRankButton, row.CastButton, row.AddCastButton})
            b->setAutoDefault(false);
        FRows.push_back(row);

        // The handlers capture the row number by value, not a TRow reference, so they stay valid
        // when FRows grows and moves its elements.
        connect(row.ChargeRankComboBox, &QComboBox::activated, this, [this, n] { RankChanged(n); });
        connect(row.ChargeRankButton, &QPushButton::clicked, this, [this, n] { RankButtonClick(n); });
        connect(row.SpeedButton, &QPushButton::clicked, this, [this, n] { TimeButtonClick(n); });
        connect(row.MenuComboBox, &QComboBox::activated, this, [this, n] { KindChanged(n); });
        connect(row.CastComboBox, &QComboBox::activated, this, [this, n] { CastChanged(n); });
        connect(row.CastButton, &QPushButton::clicked, this, [this, n] { CastButtonClick(n); });
        connect(row.AddCastButton, &QPushButton::clicked, this, [this, n] { AddCastButtonClick(n); });
    }
    // The scrolled area never gets lower than the designed rows: 12 rows take 528 pixels and fit
    // the 560 pixel box, while 15 rows take 660 and have to be scrolled.
    FRowArea->resize(FRowArea->width(), std::max(DesignedRows, int(FRows.size())) * CastRowPitch);
}

// Brings the whole dialog in line with FDetail, making missing controls first. Call it after a
// change that may touch several rows; handlers that affect just the charges use ShowCharges
// instead.
void TCheckInForm2::ShowRows()
{
    AddRowControls(FDetail.RowCount());
    // While this is set, RankChanged, KindChanged and CastChanged return at once, so filling the
    // boxes cannot write back into FDetail. The rollback restores the previous value on leaving
    // the scope, so nested use is harmless.
    const QScopedValueRollback filling(FFilling, true);
    NsuuEdit->setText(ToZenkaku(QString::number(FDetail.Persons())));
    for (int n = 1; n <= int(FRows.size()); ++n) {
        const TRow& row = FRows[size_t(n - 1)];
        // With 3 persons and the 12 designed rows, rows 4 to 12 are hidden but keep their controls
        // for a later increase.
        const bool shown = n <= FDetail.Persons();
        for (QWidget* w : {(QWidget*)row.Edit, (QWidget*)row.ChargeRankComboBox, (QWidget*)row.ChargeRankButton,
                           (QWidget*)row.EditCurrency, (QWidget*)row.MenuComboBox, (QWidget*)row.CastComboBox,
                           (QWidget*)row.CastButton, (QWidget*)row.AddCastButton})
            w->setVisible(shown);
        // Arrival times can be changed just for guests joining a seated party, so the button also
        // depends on FLateIn.
        row.SpeedButton->setVisible(shown && FLateIn);
        // There can be more controls than guest rows in FDetail, and Row(n) must not be asked for
        // a row beyond RowCount.
        if (n > FDetail.RowCount()) continue;
        const TGuestRow& g = FDetail.Row(n);
        row.Edit->setText(g.TimeText);
        SelectData(row.ChargeRankComboBox, g.Rank);
        // With the first-time box ticked, the nomination kind and cast are locked in every row;
        // the charge rank stays open.
        const bool open = !FDetail.FirstTime();
        for (QWidget* w : {(QWidget*)row.MenuComboBox, (QWidget*)row.CastComboBox, (QWidget*)row.CastButton,
                           (QWidget*)row.AddCastButton})
            w->setEnabled(open);
    }
    ShowCharges();
}

// Rewrites every row's charge, the total and the planned stay from FDetail. It indexes FRows up to
// RowCount, so AddRowControls must have covered those rows.
void TCheckInForm2::ShowCharges()
{
    for (int n = 1; n <= FDetail.RowCount(); ++n)
        FRows[size_t(n - 1)].EditCurrency->setText(MoneyText(FDetail.Row(n).Charge));
    EditCurrency0->setText(MoneyText(FDetail.Total()));
    StayTimeEdit->setText(QString::number(FDetail.PlannedMinutes()));
}

// Rebuilds the cast list of row n for the kind selected in its box and the current business date,
// then selects the cast held in FDetail. The kind is read from the box, not from FDetail, so the
// box must be set before the call. FDetail itself is not changed: a cast absent from the new list
// merely shows as the first entry.
void TCheckInForm2::FillCasts(int n)
{
    QComboBox* box = FRows[size_t(n - 1)].CastComboBox;
    const QScopedValueRollback filling(FFilling, true);
    box->clear();
    box->addItem(u"指名なし"_s, 0);
    const int menuCode = FRows[size_t(n - 1)].MenuComboBox->currentData().toInt();
    const TQueryRows casts = FModules.Menu().CompanionQuery(GetBusinessDate(TClock::Now()), menuCode);
    for (int i = 0; i < casts.Count(); ++i)
        box->addItem(casts.Field(i, u"Name"_s).AsString(), int(casts.Field(i, u"Code"_s).AsInteger()));
    SelectData(box, FDetail.Row(n).CastCode);
}

// Common path of all three entry points. FLateIn and the optional controls must be set up before
// the call, because FDetail.Open and ShowRows depend on them.
int TCheckInForm2::Execute(int rptr, int baseNsuu, int memberNo, int& nsuu, int& guideNo, int& stayMinutes,
                           Currency& totalCharge, TLateInEarlyOutList& dataList)
{
    FDetail.Open(rptr, baseNsuu, memberNo, nsuu, stayMinutes, FLateIn);
    // This is a warning only; the dialog still opens afterwards.
    if (FDetail.NoTableRank())
        Prompt().Warning(u"テーブル情報設定の一般料金ランク、会員料金ランクを確認してください"_s);
    RoomNumberLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(rptr))));
    SelectData(ChargeRankComboBox0, FDetail.DefaultRank());
    AddRowControls(FDetail.RowCount());
    for (int n = 1; n <= FDetail.RowCount(); ++n) {
        // Setting the index does not trigger KindChanged, so the first kind is also passed to
        // FDetail by hand to keep both alike. The check is needed because front() on an empty list
        // is undefined.
        if (!FKinds.empty()) {
            FRows[size_t(n - 1)].MenuComboBox->setCurrentIndex(0);
            FDetail.SetKind(n, FKinds.front().second);
        }
        FillCasts(n);
    }
    ShowRows();
    const int result = exec();
    // Any other result leaves here before the outputs, dataList and the log line are touched.
    if (result != mrOk && result != mrStandBy) return result;
    totalCharge = FDetail.Total();
    nsuu = FDetail.Persons();
    guideNo = GuideComboBox->currentData().toInt();
    stayMinutes = FDetail.PlannedMinutes();
    FDetail.Confirm(dataList);
    // The window title goes into the log text, which tells a joining party (追加来店) from a new one
    // (来店).
    FLogLine = FDetail.LogText(windowTitle());
    return result;
}

// The standby button has to be shown before Execute enters the modal loop. isStandBy is false
// after a cancel as well as after mrOk, so the caller must check the returned result too.
int TCheckInForm2::Execute2(int rptr, int baseNsuu, int memberNo, int& nsuu, int& guideNo, int& stayMinutes,
                            Currency& totalCharge, TLateInEarlyOutList& dataList, bool& isStandBy)
{
    StandByButton->show();
    const int result = Execute(rptr, baseNsuu, memberNo, nsuu, guideNo, stayMinutes, totalCharge, dataList);
    isStandBy = result == mrStandBy;
    return result;
}

// Switches the dialog to its joining-guests form and then runs Execute. FLateIn and the hidden
// fields are not set back, so use a fresh instance for a new party.
int TCheckInForm2::LateInExecute(int rptr, int baseNsuu, int memberNo, int& nsuu, int& stayMinutes,
                                 Currency& totalCharge, TLateInEarlyOutList& dataList)
{
    FLateIn = true;
    setWindowTitle(u"追加来店"_s);
    FirstTimeCheckBox->show();
    for (QWidget* w : {(QWidget*)GuideLabel, (QWidget*)GuideComboBox, (QWidget*)StayTimeEdit, (QWidget*)StayLabel1,
                       (QWidget*)StayLabel2})
        w->hide();
    // Overwrites the caller's value before the dialog opens, so it is 1 even after a cancel.
    nsuu = 1;
    // Receives the office Execute insists on returning; it is dropped, as the field is hidden
    // here.
    int guideNo = 0;
    const int result = Execute(rptr, baseNsuu, memberNo, nsuu, guideNo, stayMinutes, totalCharge, dataList);
    // Must follow Execute, which has by then filled dataList and set totalCharge to the rows'
    // total.
    if (result == mrOk) FDetail.DateLateGuests(dataList, totalCharge);
    return result;
}

void TCheckInForm2::NsuuButtonClick()
{
    int nsuu = FDetail.Persons();
    if (TSelectMonthForm(this).SelectNsuu(nsuu) != mrOk) return;
    const int before = FDetail.RowCount();
    FDetail.SetPersons(nsuu);
    AddRowControls(FDetail.RowCount());
    // Only rows that are new to FDetail get the first kind and a cast list, so choices already
    // made stay. Going from 2 rows to 5 prepares rows 3, 4 and 5; if no row was added, the loop
    // does nothing.
    for (int n = before + 1; n <= FDetail.RowCount(); ++n) {
        if (!FKinds.empty()) FDetail.SetKind(n, FKinds.front().second);
        FillCasts(n);
    }
    ShowRows();
}

void TCheckInForm2::RankChanged(int n)
{
    if (FFilling) return;
    FDetail.SetRank(n, FRows[size_t(n - 1)].ChargeRankComboBox->currentData().toInt());
    ShowCharges();
}

void TCheckInForm2::RankButtonClick(int n)
{
    int rank = FDetail.Row(n).Rank;
    if (TSelectChargeRankForm(FModules.Charges(), this).Execute(rank) != mrOk) return;
    SelectData(FRows[size_t(n - 1)].ChargeRankComboBox, rank);
    // Called directly because selecting an entry from code does not emit activated; it reads the
    // rank back from the box.
    RankChanged(n);
}

// The bulk rank can alter every row, so the row boxes are refreshed along with the charges.
void TCheckInForm2::BulkRankChanged()
{
    FDetail.SetBulkRank(ChargeRankComboBox0->currentData().toInt());
    ShowRows();
}

void TCheckInForm2::TimeButtonClick(int n)
{
    // The picker starts from the time shown in the row, for example "19:30" gives 19 and 30.
    const QTime t = QTime::fromString(FDetail.Row(n).TimeText, u"hh:mm"_s);
    int hh = t.hour(), mm = t.minute();
    if (TTimeEntryForm(this).Execute(hh, mm) != mrOk) return;
    FDetail.SetRowTime(n, hh, mm);
    FRows[size_t(n - 1)].Edit->setText(FDetail.Row(n).TimeText);
    // The total and the planned stay are redrawn along with the charges, since the time just
    // passed to FDetail may bear on them.
    ShowCharges();
}

// The extra casts were picked under the former kind, so they are dropped before the list is
// rebuilt for the new one.
void TCheckInForm2::KindChanged(int n)
{
    if (FFilling) return;
    FDetail.SetKind(n, FRows[size_t(n - 1)].MenuComboBox->currentData().toInt());
    FDetail.SetExtraCasts(n, {});
    FillCasts(n);
}

void TCheckInForm2::CastChanged(int n)
{
    if (FFilling) return;
    FDetail.SetCast(n, FRows[size_t(n - 1)].CastComboBox->currentData().toInt());
}

void TCheckInForm2::CastButtonClick(int n)
{
    int code = 0, rank = 0;
    TSelectCompanionForm picker(FModules.Menu(), FModules.Rooms(), this);
    if (picker.Execute(FDetail.Row(n).MenuCode, code, rank, GetBusinessDate(TClock::Now())) != mrOk) return;
    // CastChanged stores what the box shows, so a picked cast that is not in the row's list ends
    // up as the first entry, no nomination.
    SelectData(FRows[size_t(n - 1)].CastComboBox, code);
    CastChanged(n);
}

// Edits all casts of one guest as a single list: the row's own cast first, if there is one, then
// the extras. Afterwards the first item becomes the row's cast and the rest become extras, so a
// list of casts 12, 15, 18 gives cast 12 with extras 15 and 18. The dialog works on a local list,
// so a cancel leaves FDetail as it was.
void TCheckInForm2::AddCastButtonClick(int n)
{
    const TGuestRow& g = FDetail.Row(n);
    TNominateItemList list;
    if (g.CastCode > 0) list.AddItem(g.MenuCode, g.CastCode);
    for (const auto& [menu, cast] : g.ExtraCasts) list.AddItem(menu, cast);
    if (TSelectAddCastForm(FModules.Menu(), this).Execute(list, g.MenuCode) != mrOk) return;
    const TRow& row = FRows[size_t(n - 1)];
    std::vector<std::pair<int, int>> extra;
    std::vector<int> casts;
    for (int i = 1; i < list.Count(); ++i) {
        extra.emplace_back(list.Get(i)->MenuCode, list.Get(i)->CompanionNo);
        casts.push_back(list.Get(i)->CompanionNo);
    }
    const QStringList names = FModules.Menu().GetCompanionNameList(casts);
    FDetail.SetExtraCasts(n, extra);
    // An emptied list gives code 0, which selects 指名なし.
    FDetail.SetCast(n, list.IsEmpty() ? 0 : list.Get(0)->CompanionNo);
    SelectData(row.CastComboBox, FDetail.Row(n).CastCode);
    // The box can show one cast only, so further ones are signalled by its colour, a tooltip
    // naming the extras, and a bold blue button. Each mark is also reset here when the list is
    // back to one cast or none.
    const bool several = list.Count() > 1;
    QPalette palette = row.CastComboBox->palette();
    palette.setColor(QPalette::Button, several ? AddedCastColor : QColor(Qt::white));
    row.CastComboBox->setPalette(palette);
    row.CastComboBox->setToolTip(several ? u"+"_s + names.join(u',') : QString());
    QFont font = row.AddCastButton->font();
    font.setBold(several);
    row.AddCastButton->setFont(font);
    row.AddCastButton->setStyleSheet(several ? u"color: blue"_s : QString());
}

// Runs on ticking and on clearing alike: every row's kind box returns to the first kind and its
// cast list is rebuilt to match. FDetail has to be told first, because FillCasts and ShowRows read
// from it, the latter to lock or unlock the nomination controls.
void TCheckInForm2::FirstTimeClick()
{
    FDetail.SetFirstTime(FirstTimeCheckBox->isChecked());
    for (int n = 1; n <= FDetail.RowCount(); ++n) {
        if (!FKinds.empty()) FRows[size_t(n - 1)].MenuComboBox->setCurrentIndex(0);
        FillCasts(n);
    }
    ShowRows();
}
