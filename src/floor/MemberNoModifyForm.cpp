/*
 * Lets the user pick, search or register a member, either to change a table's member or just to
 * return a number. Both entry points end in Run; IsSearch decides whether Confirm writes the
 * change or only closes. Permission is the central state: it is true when the number in the field
 * is known to exist, through ShowMember, a chosen hit or a registration, and typing clears it.
 * LookupTimer delays the lookup while digits are typed, so code that fills the fields itself has
 * to stop it.
 */
#include "floor/MemberNoModifyForm.h"

#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"
#include "schema/ColumnLimit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

using namespace Qt::StringLiterals;

TMemberNoModifyForm::TMemberNoModifyForm(TDataModules& modules, QWidget* parent)
    : TTableChangeDialog(u"MemberNoModifyForm"_s, parent), FModify(modules), FSearch(modules.Members()),
      FModules(modules)
{
    setWindowTitle(u"顧客変更・登録"_s);
    resize(760, 560);
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(u"TitleLabel"_s);
    TitleLabel->setGeometry(20, 10, 400, 36);
    QFont big = TitleLabel->font();
    big.setPointSize(16);
    TitleLabel->setFont(big);

    const auto caption = [this](const QString& text, int y) {
        auto* label = new QLabel(text, this);
        label->setGeometry(20, y, 110, 36);
    };
    caption(u"会員番号"_s, 56);
    NumberEdit = new TEditNumX(this);
    NumberEdit->setObjectName(u"NumberEdit"_s);
    NumberEdit->SetFig(8);
    NumberEdit->SetZeroDsp(true);
    NumberEdit->setGeometry(130, 56, 150, 36);
    const auto line = [this, &caption](const QString& name, const QString& text, int y) {
        caption(text, y);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(130, y, 300, 36);
        return edit;
    };
    NameEdit = line(u"NameEdit"_s, u"氏名"_s, 100);
    KanaEdit = line(u"KanaEdit"_s, u"フリガナ"_s, 144);
    TantoEdit = line(u"TantoEdit"_s, u"担当"_s, 188);
    const std::pair<QLineEdit*, QString> stored[] = {{NameEdit, u"Name"_s}, {KanaEdit, u"Kana"_s}, {TantoEdit, u"CompanyName"_s}};
    // Input is limited to the stored columns; the person in charge is kept in CompanyName.
    for (const auto& [edit, column] : stored) LimitToColumn(edit, u"Member"_s, column);

    const auto button = [this](const QString& name, const QString& text, int x, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, y, 130, 44);
        b->setAutoDefault(false);
        // A click leaves the focus in the field being edited, so Enter keeps its meaning there.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    NewNumberButton = button(u"NewNumberButton"_s, u"新規番号"_s, 300, 52);
    SearchButton = button(u"SearchButton"_s, u"検索"_s, 450, 96);
    RegistButton = button(u"RegistButton"_s, u"情報登録"_s, 450, 184);
    ExecButton = button(u"ExecButton"_s, u"顧客変更"_s, 600, 52);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(600, 184, 130, 44);
    CloseButton()->setAutoDefault(false);
    CloseButton()->setFocusPolicy(Qt::NoFocus);

    MemberGrid = new QTableWidget(0, 4, this);
    MemberGrid->setObjectName(u"MemberGrid"_s);
    MemberGrid->setHorizontalHeaderLabels({u"会員番号"_s, u"氏名"_s, u"担当"_s, u"フリガナ"_s});
    MemberGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MemberGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MemberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MemberGrid->verticalHeader()->hide();
    MemberGrid->horizontalHeader()->setStretchLastSection(true);
    MemberGrid->setGeometry(20, 244, 720, 260);
    for (int c = 0; c < 3; ++c) MemberGrid->setColumnWidth(c, c == 0 ? 110 : 200);
    auto* hint = new QLabel(u"＊氏名に文字列が入力されている場合は氏名で、フリガナのみに入力されている場合はフリガナで検索されます。"_s, this);
    hint->setWordWrap(true);
    hint->setGeometry(20, 508, 720, 44);

    // Single shot, started again by each change: the lookup runs once, half a second after the
    // last digit, not for each digit of an eight-digit number.
    LookupTimer = new QTimer(this);
    LookupTimer->setSingleShot(true);
    LookupTimer->setInterval(500);
    connect(LookupTimer, &QTimer::timeout, this, &TMemberNoModifyForm::ShowMember);
    connect(NumberEdit, &TEditNumX::Change, this, &TMemberNoModifyForm::NumberChanged);
    connect(ExecButton, &QPushButton::clicked, this, &TMemberNoModifyForm::Confirm);
    connect(SearchButton, &QPushButton::clicked, this, &TMemberNoModifyForm::SearchButtonClick);
    connect(NewNumberButton, &QPushButton::clicked, this, &TMemberNoModifyForm::NewNumberButtonClick);
    connect(RegistButton, &QPushButton::clicked, this, &TMemberNoModifyForm::RegistButtonClick);
    connect(MemberGrid, &QTableWidget::currentCellChanged, this, [this](int row) { ShowHit(row); });
}

int TMemberNoModifyForm::ExecMemberNoModify(int rptr, qint64 memberNo)
{
    Rptr = rptr;
    TitleLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(rptr))));
    return Run(memberNo);
}

int TMemberNoModifyForm::SearchMember(TDataModules& modules, QWidget* owner, qint64& memberNo)
{
    TMemberNoModifyForm form(modules, owner);
    form.IsSearch = true;
    form.setWindowTitle(u"顧客検索・登録"_s);
    form.TitleLabel->hide();
    form.ExecButton->setText(u"選択"_s);
    const int result = form.Run(memberNo);
    // memberNo is written only on result 1. Confirming the number the dialog opened with gives 0
    // and leaves it alone.
    if (result == 1) memberNo = form.NumberEdit->num();
    return result;
}

int TMemberNoModifyForm::Run(qint64 memberNo)
{
    // Kept so that Confirm can tell a new number from the one at opening.
    MemberNo = memberNo;
    NumberEdit->Setnum(memberNo);
    ShowMember();
    // ShowMember may just have set this. Clearing it means that Enter pressed straight away only
    // returns to the number field; a number must first be typed, picked or registered.
    Permission = false;
    NumberEdit->setFocus();
    return exec();
}

bool TMemberNoModifyForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == NumberEdit) {
                Confirm();
                return true;
            }
            // Enter in the last of the name fields starts the registration, as the button does.
            if (watched == TantoEdit) {
                RegistButtonClick();
                return true;
            }
        }
    }
    return TTableChangeDialog::eventFilter(watched, e);
}

void TMemberNoModifyForm::NumberChanged()
{
    // ShowHit sets FFilling while it puts in a number whose names it already has, so no lookup is
    // needed.
    if (FFilling) return;
    Permission = false;
    LookupTimer->start();
    // Number 0 is labelled at once instead of after the delay; the pending lookup still runs and
    // decides Permission.
    if (NumberEdit->num() == 0) {
        NameEdit->setText(u"会員以外"_s);
        TantoEdit->clear();
    }
}

void TMemberNoModifyForm::ShowMember()
{
    // Callers may come here before the timer has fired; stopping it prevents a second lookup of
    // the same number.
    LookupTimer->stop();
    const TMemberNames names = FModify.Lookup(NumberEdit->num());
    NameEdit->setText(names.Name);
    KanaEdit->setText(names.Kana);
    TantoEdit->setText(names.Tanto);
    Permission = names.Known;
}

void TMemberNoModifyForm::Confirm()
{
    if (LookupTimer->isActive()) ShowMember();   // a number typed just now is looked up first
    if (!Permission) {
        NumberEdit->setFocus();
        return;
    }
    const qint64 number = NumberEdit->num();
    // Nothing to change, so no write takes place; search mode also ends with 0 here.
    if (number == MemberNo) {
        done(0);
        return;
    }
    if (IsSearch) {
        done(1);
        return;
    }
    // The dialog closes only when the change succeeded; otherwise it stays open with the number
    // still in the field.
    if (RunScreenAction(u"顧客変更"_s, [&] { FModify.Change(Rptr, number); })) done(1);
}

void TMemberNoModifyForm::SearchButtonClick()
{
    // Both fields are empty: the old hits stay listed and the focus goes to the name.
    if (!FModify.Search(FSearch, NameEdit->text(), KanaEdit->text())) {
        NameEdit->setFocus();
        return;
    }
    // Refilling the grid can move its current cell. Without the blocker ShowHit could run in the
    // middle and overwrite the search text just typed.
    const QSignalBlocker blocker(MemberGrid);
    MemberGrid->setRowCount(0);
    const std::vector<TMemberHit>& hits = FSearch.Hits();
    MemberGrid->setRowCount(int(hits.size()));
    for (int r = 0; r < int(hits.size()); ++r) {
        const TMemberHit& hit = hits[size_t(r)];
        // Padded to eight digits: member 12 is listed as 00000012.
        const QStringList cells{QStringLiteral("%1").arg(hit.MemberNo, 8, 10, QLatin1Char('0')), hit.Name,
                                hit.CompanyName, hit.Kana};
        for (int c = 0; c < 4; ++c) MemberGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void TMemberNoModifyForm::ShowHit(int row)
{
    const std::vector<TMemberHit>& hits = FSearch.Hits();
    // Row r of the grid is hit r only while both have the same length; otherwise the row is
    // ignored.
    if (row < 0 || row >= int(hits.size()) || MemberGrid->rowCount() != int(hits.size())) return;
    const TMemberHit& hit = hits[size_t(row)];
    {
        // The flag returns to its former value at the end of this block, so later typing is
        // noticed again.
        const QScopedValueRollback<bool> filling(FFilling, true);
        NumberEdit->Setnum(hit.MemberNo);
    }
    // A lookup still pending from earlier typing would replace the texts set below.
    LookupTimer->stop();
    NameEdit->setText(hit.Name);
    KanaEdit->setText(hit.Kana);
    TantoEdit->setText(hit.CompanyName);
    Permission = true;
}

void TMemberNoModifyForm::NewNumberButtonClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int number = FModules.Members().GetNewNumber();
    QApplication::restoreOverrideCursor();
    // FFilling is not set here, so a change signalled by Setnum counts as typing: Permission falls
    // and a lookup is due.
    NumberEdit->Setnum(number);
    NameEdit->setFocus();
}

void TMemberNoModifyForm::RegistButtonClick()
{
    const qint64 number = NumberEdit->num();
    // 0 stands for a guest who is not a member, so there are no names to store.
    if (number == 0) return;
    // The condition stops at the first refusal: Register runs only after a yes, and the lines
    // below only when it succeeded.
    if (Prompt().Confirm(TMemberNoModify::RegisterQuestion(NumberEdit->text()), mbYesNo) == idYes &&
        RunScreenAction(u"情報登録"_s, [&] { FModify.Register(number, NameEdit->text(), KanaEdit->text(), TantoEdit->text()); })) {
        // The number now exists, so it may be confirmed without the pending lookup.
        LookupTimer->stop();
        Permission = true;
    }
    // Back to the number in each case, where Enter confirms it.
    NumberEdit->setFocus();
}
