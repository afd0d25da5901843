/*
 * One grid of name buttons serves four pickers: casts, staff, the casts shared by a table and
 * deputies. Each entry point sets the mode, queries its names, lets ShowNames label the buttons
 * and runs the dialog. A button's "Tag" property holds an index into FCompanionList in cast mode
 * and a person's code in the other modes. NameClicked interprets it by FMode and leaves the choice
 * in members, which the entry point copies out after exec().
 */
#include "floor/SelectCompanionForm.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "floor/MultiSelectCompanionForm.h"
#include "floor/ScreenAction.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {
constexpr int CompanionDesignWidth = 730, CompanionDesignHeight = 485;
constexpr int CompanionColumns = 5, CompanionButtonWidth = 133, CompanionButtonHeight = 33, ColumnPitch = 140, CompanionRowPitch = 36;
const QString CastCaption = u"キャスト選択"_s;
const QString StaffCaption = u"男子スタッフ選択"_s;
} // namespace

TSelectCompanionForm::TSelectCompanionForm(TMenuItemDataModule& menu, TRoomInfoDataModule& rooms, QWidget* parent)
    : TBaseForm(u"SelectCompanionForm"_s, parent), FMenu(menu), FRooms(rooms)
{
    setWindowTitle(CastCaption);
    resize(CompanionDesignWidth, CompanionDesignHeight);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(u"ScrollBox1"_s);
    ScrollBox1->setGeometry(8, 8, CompanionDesignWidth - 16, 400);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget;
    // Rounds up so that a partly filled last row still counts: 11 buttons would need (11 + 4) / 5
    // = 3 rows.
    const int rows = (ButtonCount + CompanionColumns - 1) / CompanionColumns;
    grid->resize(ColumnPitch * CompanionColumns, CompanionRowPitch * rows);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(grid);
        b->setObjectName(u"SpeedButton%1"_s.arg(i + 1));
        b->setGeometry(4 + (i % CompanionColumns) * ColumnPitch, 2 + (i / CompanionColumns) * CompanionRowPitch, CompanionButtonWidth, CompanionButtonHeight);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("Tag", -1);
        connect(b, &QToolButton::clicked, this, [this, b] { NameClicked(b); });
        FButtons[size_t(i)] = b;
    }
    // The scroll area takes ownership of the grid, which was created without a parent.
    ScrollBox1->setWidget(grid);
    // The wheel over the buttons is seen by the base form's filter of every event
    // (eventFilter), before the scroll box would take it.

    MultiSelectButton = new QPushButton(u"一括設定"_s, this);
    MultiSelectButton->setObjectName(u"MultiSelectButton"_s);
    MultiSelectButton->setGeometry(8, 420, 120, 48);
    // Stays hidden until the overload of Execute that takes a quantity shows it.
    MultiSelectButton->hide();
    connect(MultiSelectButton, &QPushButton::clicked, this, &TSelectCompanionForm::MultiSelect);
    BitBtn1 = new QPushButton(u"未指定"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(338, 420, 120, 48);
    // Choosing nobody is an accepted answer: the result is mrOk, and the index of -1 makes
    // RunCasts return code 0.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        CompanionIndex = -1;
        done(mrOk);
    });
    BitBtn2 = new QPushButton(u"登録"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setGeometry(466, 420, 120, 48);
    BitBtn2->hide();
    connect(BitBtn2, &QPushButton::clicked, this, &TSelectCompanionForm::Register);
    for (QPushButton* b : {MultiSelectButton, BitBtn1, BitBtn2}) b->setAutoDefault(false);
    CloseButton()->setGeometry(CompanionDesignWidth - 136, 420, 120, 48);
}

void TSelectCompanionForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TSelectCompanionForm::SetMode(TMode mode)
{
    FMode = mode;
    const bool staff = mode == pmStaff || mode == pmDeputy;
    setWindowTitle(staff ? StaffCaption : CastCaption);
    // Leaving the cast unspecified makes sense only when picking one cast. Registering is needed
    // only where buttons toggle, as a click ends the dialog in the other modes.
    BitBtn1->setVisible(mode == pmCast);
    BitBtn2->setVisible(mode == pmAiban);
    for (QToolButton* b : FButtons) {
        // Only shared casts are ticked several at a time. Ticks from an earlier opening are
        // cleared, so AibanExecute has to set its own after this.
        b->setCheckable(mode == pmAiban);
        b->setChecked(false);
    }
}

void TSelectCompanionForm::ShowNames(const std::vector<std::pair<QString, int>>& names)
{
    int bottom = 0;
    // Buttons beyond the list are blanked, hidden and tagged -1, so nothing remains of a longer
    // list shown before.
    for (int i = 0; i < ButtonCount; ++i) {
        QToolButton* b = FButtons[size_t(i)];
        const bool used = i < int(names.size());
        b->setText(used ? names[size_t(i)].first : QString());
        b->setProperty("Tag", used ? names[size_t(i)].second : -1);
        b->setVisible(used);
        // Buttons are laid out row by row, so the last one used is also the lowest.
        if (used) bottom = b->geometry().bottom();
    }
    // The grid ends below the last name: nothing to scroll into.
    QWidget* grid = ScrollBox1->widget();
    // bottom() is the last pixel row inside the button, hence the 1; the first button's top offset
    // is repeated as the lower margin. Unscaled, 7 names end in the second row: 38 + 33 - 1 = 70,
    // and the height becomes 70 + 2 + 1 = 73.
    grid->resize(grid->width(), bottom + FButtons[0]->y() + 1);
}

int TSelectCompanionForm::RunCasts(const TQueryRows& rows, int& code, int& rankNo)
{
    SetMode(pmCast);
    // Emptied first so that the indices put into the tags belong to this query alone.
    FCompanionList.Clear();
    std::vector<std::pair<QString, int>> names;
    for (int r = 0; r < rows.Count(); ++r) {
        const QString name = rows.Field(r, u"Name"_s).AsString();
        const int index = FCompanionList.AddItem(int(rows.Field(r, u"Code"_s).AsInteger()),
                                                 int(rows.Field(r, u"RankNo"_s).AsInteger()), name);
        names.emplace_back(name, index);
    }
    ShowNames(names);
    CompanionIndex = -1;
    const int result = exec();
    // Both outputs are zeroed whatever the result, so a caller's old values do not survive a
    // cancel. With mrOk, code 0 means no cast was specified; mrMultiSelect returns zeros too.
    code = 0;
    rankNo = 0;
    if (result == mrOk && CompanionIndex >= 0) {
        const TCompanionData* chosen = FCompanionList.Get(CompanionIndex);
        code = chosen->Code;
        rankNo = chosen->RankNo;
    }
    return result;
}

int TSelectCompanionForm::Execute(int menuCode, int& code, int& rankNo, const QDate& date)
{
    return RunCasts(FMenu.CompanionQuery(date, menuCode), code, rankNo);
}

int TSelectCompanionForm::Execute(int menuCode, int quantity, const QString& itemName, int& code, int& rankNo,
                                  const QDate& date)
{
    // Kept for MultiSelect, which passes them to the bulk dialog if its button is pressed.
    FItemName = itemName;
    FQuantity = quantity;
    MultiSelectButton->show();
    return Execute(menuCode, code, rankNo, date);
}

int TSelectCompanionForm::Execute(int menuCode, int& code, int& rankNo)
{
    return RunCasts(FMenu.CompanionQuery2(menuCode), code, rankNo);
}

int TSelectCompanionForm::Execute(int& code, int& rankNo)
{
    return RunCasts(FMenu.CompanionQuery3(), code, rankNo);
}

int TSelectCompanionForm::StaffExecute(int& code, QString& staffName)
{
    SetMode(pmStaff);
    const TQueryRows rows = FMenu.StaffQuery();
    std::vector<std::pair<QString, int>> names;
    for (int r = 0; r < rows.Count(); ++r)
        names.emplace_back(rows.Field(r, u"Name"_s).AsString(), int(rows.Field(r, u"Code"_s).AsInteger()));
    ShowNames(names);
    const int result = exec();
    // Unlike the cast pickers, a cancel leaves the caller's values as they were. The deputy
    // members are used here too because NameClicked fills the same ones for both staff modes.
    if (result == mrOk) {
        code = DeputyStaffCode;
        staffName = DeputyStaffName;
    }
    return result;
}

int TSelectCompanionForm::AibanExecute(int rptr)
{
    SetMode(pmAiban);
    FAibanRptr = rptr;
    std::vector<int> shared;
    // The casts already shared at the table are collected so their buttons can start ticked.
    for (int i = 0; i < FRooms.GetAibanCount(rptr); ++i) shared.push_back(FRooms.GetAibanCompanionCode(rptr, i));
    const TQueryRows rows = FMenu.OrderCompanionQuery(rptr);
    std::vector<std::pair<QString, int>> names;
    for (int r = 0; r < rows.Count(); ++r)
        names.emplace_back(rows.Field(r, u"Name"_s).AsString(), int(rows.Field(r, u"Code"_s).AsInteger()));
    ShowNames(names);
    // Ticking has to follow ShowNames, which assigns the tags. The form is not on screen yet, so
    // isVisible() would be false for all buttons; isVisibleTo tells whether a button will show
    // once the form does.
    for (QToolButton* b : FButtons)
        if (b->isVisibleTo(this))
            b->setChecked(std::find(shared.begin(), shared.end(), b->property("Tag").toInt()) != shared.end());
    return exec();
}

int TSelectCompanionForm::ListStaffOnDuty()
{
    // Besides counting, this fills the buttons, so the caller's last call leaves the current names
    // on display.
    const TQueryRows rows = FMenu.StaffOnDutyQuery(GetBusinessDate(TClock::Now()));
    std::vector<std::pair<QString, int>> names;
    for (int r = 0; r < rows.Count(); ++r)
        names.emplace_back(rows.Field(r, u"Name"_s).AsString(), int(rows.Field(r, u"Code"_s).AsInteger()));
    ShowNames(names);
    return rows.Count();
}

int TSelectCompanionForm::DeputyExecute(int& code, TAuthenticationType& authType, QString& staffName,
                                        bool onlyOneStaff)
{
    Q_UNUSED(onlyOneStaff);
    SetMode(pmDeputy);
    // The duty list is queried again after each clock-in, and the loop ends when someone is on
    // duty or the question is declined. The outcome of the clock-in screen itself is not
    // consulted.
    while (ListStaffOnDuty() == 0) {
        if (Prompt().Confirm(u"スタッフが出勤していません\r\nすぐに出勤処理しますか？"_s, mbYesNo) != idYes)
            return mrCancel;
        // Without the clock-in screen nobody can come on duty here: as if No was answered.
        const auto& clockIn = MainScreenServices().StaffClockIn;
        if (!clockIn) return mrCancel;
        clockIn(this);
    }
    const int result = exec();
    // On a cancel, or when nobody came on duty, the caller's values stay unchanged.
    if (result == mrOk) {
        code = DeputyStaffCode;
        authType = DeputyAuthType;
        staffName = DeputyStaffName;
    }
    return result;
}

void TSelectCompanionForm::NameClicked(QToolButton* button)
{
    const int tag = button->property("Tag").toInt();
    switch (FMode) {
    case pmCast:
        CompanionIndex = tag;
        done(mrOk);
        break;
    case pmAiban:
        break;   // the button toggles; "登録" stores
    case pmStaff:
    case pmDeputy: {
        // Stays atNone for plain staff picking, where no identity is checked.
        TAuthenticationType check = atNone;
        if (FMode == pmDeputy) {
            // A failed check leaves the picker open with no deputy; without a registered check
            // nobody is asked, and the deputy is recorded as unchecked.
            if (const auto& identify = MainScreenServices().DeputyIdentityCheck) {
                const TIdentityCheckResult passed = identify(this, tag);
                if (!passed.Confirmed) return;
                check = passed.AuthType;
            }
        }
        // Written only after the check has passed, so the values DeputyExecute copies belong to a
        // confirmed choice or to one that needed no check.
        DeputyStaffCode = tag;
        DeputyStaffName = button->text();
        DeputyAuthType = check;
        done(mrOk);
        break;
    }
    }
}

void TSelectCompanionForm::Register()
{
    // Hidden buttons are passed over. With nothing ticked the list is empty and is still handed to
    // SetAiban.
    std::vector<int> codes;
    for (QToolButton* b : FButtons)
        if (b->isVisibleTo(this) && b->isChecked()) codes.push_back(b->property("Tag").toInt());
    // A failure has already been reported by RunScreenAction; the picker then stays open with its
    // ticks, so the user can try again.
    if (RunScreenAction(u"相番キャスト登録"_s, [&] { FRooms.SetAiban(FAibanRptr, codes); })) done(mrOk);
}

void TSelectCompanionForm::MultiSelect()
{
    TMultiSelectCompanionForm form(this);
    // Cancelling the bulk dialog returns to the picker. Its own result code lets the caller tell a
    // bulk choice from a single one, and the index of -1 keeps RunCasts from reporting a cast.
    if (form.Execute(FItemName, FQuantity, FCompanionList) == mrOk) {
        CompanionIndex = -1;
        done(mrMultiSelect);
    }
}

bool TSelectCompanionForm::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Covers the scroll box and everything inside it, since the wheel event arrives at whichever
    // child lies under the pointer.
    if (e->type() == QEvent::Wheel && w && (w == ScrollBox1 || ScrollBox1->isAncestorOf(w))) {
        // One row of buttons per notch: down for a negative delta, up otherwise.
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        // A wheel notch is normally 120 units, so 240 moves two rows. Smaller steps, as from a
        // touchpad, divide to 0 and are raised to one row.
        const int notches = std::max(1, std::abs(delta) / 120);
        QScrollBar* bar = ScrollBox1->verticalScrollBar();
        // The first button of the second row minus the first button gives the row pitch. Measuring
        // the real positions keeps it right after the form has been scaled.
        const int row = FButtons[CompanionColumns]->y() - FButtons[0]->y();
        bar->setValue(std::clamp(bar->value() + (delta < 0 ? 1 : -1) * notches * row, bar->minimum(), bar->maximum()));
        e->accept();
        // Reporting the event as handled keeps the scroll area from scrolling a second time by its
        // own step.
        return true;
    }
    return TBaseForm::eventFilter(watched, e);
}
