/*
 * Runs the member search dialog over one TMemberSearch, which holds the hits and the position.
 * Buttons, function keys and Enter in a search field all end in SearchBy, which fills the hits and
 * calls ShowHit; Step moves the position and calls ShowHit too. ShowHit copies the current hit
 * into the read-only fields, and ExecuteMemberSearch reads the result back from the number field
 * there. What that field shows is therefore what the caller gets, and a change of the position
 * must be followed by ShowHit.
 */
#include "floor/MemberSearchForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "floor/ScreenAction.h"
#include "schema/ColumnLimit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int MemberSearchWidth = 560, MemberSearchHeight = 330;

QLabel* SearchCaption(const QString& text, QWidget* parent, int top)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(16, top, 100, 32);
    return label;
}
} // namespace

TMemberSearchForm::TMemberSearchForm(const TMemberDataModule& members, QWidget* parent)
    : TBaseForm(u"MemberSearchForm"_s, parent), FSearch(members)
{
    setWindowTitle(u"会員検索"_s);
    resize(MemberSearchWidth, MemberSearchHeight);

    SearchCaption(u"電話番号"_s, this, 16);
    TelNoEdit = new QLineEdit(this);
    TelNoEdit->setObjectName(u"TelNoEdit"_s);
    LimitToColumn(TelNoEdit, u"Member"_s, u"HomeTel1"_s);
    // Without an input method the digits go straight into the field, with no conversion to confirm
    // first.
    TelNoEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    TelNoEdit->setGeometry(120, 16, 200, 32);
    TelSearchButton = new QPushButton(u"電話番号で検索"_s, this);
    TelSearchButton->setObjectName(u"TelSearchButton"_s);
    TelSearchButton->setGeometry(336, 16, 200, 32);

    SearchCaption(u"フリガナ"_s, this, 56);
    KanaEdit = new QLineEdit(this);
    KanaEdit->setObjectName(u"KanaEdit"_s);
    LimitToColumn(KanaEdit, u"Member"_s, u"Kana"_s);
    KanaEdit->setGeometry(120, 56, 200, 32);
    KanaSearchButton = new QPushButton(u"フリガナで検索"_s, this);
    KanaSearchButton->setObjectName(u"KanaSearchButton"_s);
    KanaSearchButton->setGeometry(336, 56, 200, 32);
    CheckBox1 = new QCheckBox(u"完全に一致する会員だけ検索する"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setGeometry(120, 94, 400, 28);

    SearchCaption(u"会員番号"_s, this, 136);
    MemberNumber = new TEditNumX(this);
    MemberNumber->setObjectName(u"MemberNumber"_s);
    MemberNumber->SetFig(8);
    MemberNumber->SetZenkaku(true);
    MemberNumber->SetZeroDsp(true);
    MemberNumber->setReadOnly(true);
    MemberNumber->setFocusPolicy(Qt::NoFocus);
    MemberNumber->setGeometry(120, 136, 200, 32);
    SearchCaption(u"会員氏名"_s, this, 176);
    MemberName = new QLineEdit(this);
    MemberName->setObjectName(u"MemberName"_s);
    MemberName->setReadOnly(true);
    MemberName->setFocusPolicy(Qt::NoFocus);
    MemberName->setGeometry(120, 176, 300, 32);

    PrevButton = new QPushButton(u"前の会員"_s, this);
    PrevButton->setObjectName(u"PrevButton"_s);
    PrevButton->setGeometry(120, 216, 120, 32);
    NextButton = new QPushButton(u"次の会員"_s, this);
    NextButton->setObjectName(u"NextButton"_s);
    NextButton->setGeometry(248, 216, 120, 32);
    PrevButton->hide();
    NextButton->hide();
    EntryButton = new QPushButton(u"決定"_s, this);
    EntryButton->setObjectName(u"EntryButton"_s);
    // Both buttons are placed from the right edge: with a width of 560 they start at 296 and 424,
    // which leaves 8 pixels between them and 16 to the edge.
    EntryButton->setGeometry(MemberSearchWidth - 264, MemberSearchHeight - 64, 120, 48);
    CancelButton = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    CancelButton->setGeometry(MemberSearchWidth - 136, MemberSearchHeight - 64, 120, 48);
    CloseButton()->hide();
    // An auto-default button of a dialog is pressed by Enter from other fields as well; here Enter
    // in a search field has to start that field's search instead.
    for (QPushButton* b : {TelSearchButton, KanaSearchButton, PrevButton, NextButton, EntryButton, CancelButton})
        b->setAutoDefault(false);

    connect(TelSearchButton, &QPushButton::clicked, this, [this] { SearchBy(TelNoEdit); });
    connect(KanaSearchButton, &QPushButton::clicked, this, [this] { SearchBy(KanaEdit); });
    connect(PrevButton, &QPushButton::clicked, this, [this] { Step(false); });
    connect(NextButton, &QPushButton::clicked, this, [this] { Step(true); });
    connect(EntryButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, &TBaseForm::reject);
}

void TMemberSearchForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TMemberSearchForm::ExecuteMemberSearch(int& mno)
{
    TelNoEdit->setFocus();
    const int result = exec();
    // Leaving the dialog in any other way gives -1, which a caller can tell from the 0 of a search
    // without hits.
    mno = result == mrOk ? int(MemberNumber->num()) : -1;
    return result;
}

void TMemberSearchForm::SearchBy(QLineEdit* edit)
{
    const bool tel = edit == TelNoEdit;
    // The check box matters for the reading only; a telephone search ignores it.
    const auto kind = tel ? TMemberDataModule::msTel
                          : CheckBox1->isChecked() ? TMemberDataModule::msKanaExact : TMemberDataModule::msKanaPrefix;
    // Stays false unless the search reports a hit, so that the focus then returns to the field
    // searched from and the entry can be corrected.
    bool found = false;
    {
        // Both search buttons are off while the query runs and come back before the hit is shown.
        // The inner block also ends the life of the wait object there.
        TelSearchButton->setEnabled(false);
        KanaSearchButton->setEnabled(false);
        const TWaitCursor wait;
        RunScreenAction(u"会員検索"_s, [&] { found = FSearch.Search(kind, edit->text()); });
        TelSearchButton->setEnabled(true);
        KanaSearchButton->setEnabled(true);
    }
    // Stepping makes sense from two hits on; with one or none both buttons disappear, also when an
    // earlier search had shown them.
    PrevButton->setVisible(FSearch.Count() > 1);
    NextButton->setVisible(FSearch.Count() > 1);
    ShowHit();
    if (found) EntryButton->setFocus();
    else edit->setFocus();
}

void TMemberSearchForm::ShowHit()
{
    const TMemberHit hit = FSearch.Current();
    MemberNumber->Setnum(hit.MemberNo);
    MemberName->setText(hit.Name);
    // A hit replaces the telephone entry, after a search by reading too, so a following F1
    // searches for the number of the member shown. Without hits the typed text stays.
    if (FSearch.Count() > 0) TelNoEdit->setText(hit.HomeTel1);
    PrevButton->setEnabled(FSearch.CanPrev());
    NextButton->setEnabled(FSearch.CanNext());
}

void TMemberSearchForm::Step(bool next)
{
    if (next) FSearch.Next();
    else FSearch.Prev();
    ShowHit();
    // ShowHit may just have disabled the button that was pressed, at the first or last hit; the
    // focus moves on to "決定" in any case.
    EntryButton->setFocus();
}

bool TMemberSearchForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        auto* w = qobject_cast<QWidget*>(watched);
        // F1 and F2 count for the form itself and the widgets inside it; keys meant for another
        // window pass on to the base class.
        const bool here = w && (w == this || isAncestorOf(w));
        if (here && key == Qt::Key_F1) {
            SearchBy(TelNoEdit);
            return true;
        }
        if (here && key == Qt::Key_F2) {
            SearchBy(KanaEdit);
            return true;
        }
        // Returning true ends the key here, so Enter starts the search and does not reach the
        // dialog's own key handling.
        if ((watched == TelNoEdit || watched == KanaEdit) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            SearchBy(static_cast<QLineEdit*>(watched));
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
