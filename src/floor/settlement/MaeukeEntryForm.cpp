/*
 * Lets staff pick a payment class and an amount and books them as an advance through TMaeukeEntry.
 * Both ExecMaeukeEntry overloads build the entry and hand it to Run, which loads the choices,
 * sizes the form and shows it. A chosen class goes through Propose, which sets the amount and
 * keeps the card fee in FCardFee until Enter is pressed. The dialog ends with mrOk after a booking
 * or a clearing that succeeded; a failed one leaves it open.
 */
#include "floor/settlement/MaeukeEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/TenKeyPad.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int AmountButtonCount = 20, ButtonsPerColumn = 10;
constexpr int BaseWidth = 396, ColumnWidth = 276;
} // namespace

TMaeukeEntryForm::TMaeukeEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"MaeukeEntryForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"前受金入力"_s);
    resize(BaseWidth + 2 * ColumnWidth, 640);

    (new QLabel(u"支払種別"_s, this))->setGeometry(16, 16, 100, 48);
    ClassComboBox = new QComboBox(this);
    ClassComboBox->setObjectName(u"ClassComboBox"_s);
    ClassComboBox->setGeometry(116, 16, 264, 48);
    (new QLabel(u"金額"_s, this))->setGeometry(16, 74, 100, 52);
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(10);
    AmountEdit->setGeometry(116, 74, 264, 52);
    auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(u"ー"_s), 4, {86, 64}, this);
    pad->move(16, 146);
    pad->SetTargets({AmountEdit}, nullptr);
    auto* clear = new QPushButton(u"完全クリア"_s, this);
    clear->setObjectName(u"ClearAllButton"_s);
    clear->setGeometry(16, 560, 176, 60);
    CloseButton()->setGeometry(204, 560, 176, 60);
    // Without this, Return in the dialog could press one of these buttons instead of booking the
    // amount.
    for (QPushButton* b : {clear, CloseButton()}) b->setAutoDefault(false);
    // Ten items to a column.
    AmountButtons = new TPresetButtons(AmountButtonCount, AmountButtonCount / ButtonsPerColumn,
                                       {ColumnWidth - 40, 50}, this, true);
    AmountButtons->move(BaseWidth, 16);

    connect(AmountButtons, &TPresetButtons::Chosen, this, [this](const QVariant& yen) {
        AmountEdit->SetValue(Currency(qint64(yen.toLongLong())));
        AmountEdit->setFocus();
    });
    // Changing the class overwrites a typed amount with that class's proposal, so the class is
    // best chosen first.
    connect(ClassComboBox, &QComboBox::currentIndexChanged, this, [this] {
        Propose();
        AmountEdit->setFocus();
    });
    connect(pad, &TTenKeyPad::Extra, this, [this](const QString& key) {
        // The pad's long dash is no character an amount can use, so it is sent on as an ordinary
        // minus key, and just while the amount has the focus.
        if (key == u"ー"_s && AmountEdit->hasFocus()) SendKey(AmountEdit, Qt::Key_Minus, u"-"_s);
    });
    connect(clear, &QPushButton::clicked, this, &TMaeukeEntryForm::ClearAllClick);
    AmountEdit->installEventFilter(this);
}

TMaeukeEntryForm::~TMaeukeEntryForm() = default;

void TMaeukeEntryForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TMaeukeEntryForm::ExecMaeukeEntry(int rptr)
{
    return Run(std::make_unique<TMaeukeEntry>(FModules.Database(), FModules.Uriage(), FModules.Tax(), rptr), false);
}

int TMaeukeEntryForm::ExecMaeukeEntry(int rptr, int servicePattern, Currency extendCharge)
{
    return Run(std::make_unique<TMaeukeEntry>(FModules.Database(), FModules.Uriage(), FModules.Tax(), rptr,
                                              servicePattern, extendCharge),
               true);
}

// FEntry has to be set before anything else here, because loading and Propose go through it.
// Classes are appended to the combo box, not replaced, so one form object serves one run.
int TMaeukeEntryForm::Run(std::unique_ptr<TMaeukeEntry> entry, bool propose)
{
    FEntry = std::move(entry);
    std::vector<TPresetRow> presets, classes;
    // Both lists are read before a control is touched; when reading fails, the dialog is not shown
    // and the caller gets mrCancel.
    if (!RunScreenAction(u"前受金入力"_s, [&] {
            presets = FEntry->Presets();
            classes = FEntry->PaymentClasses();
        }))
        return mrCancel;
    AmountButtons->Fill(presets);
    // Without items only the entry part shows; up to ten, one column of them.
    const int shown = AmountButtons->Shown();
    // The constructor's width is 396 + 2 × 276 = 948. With no items it becomes 396, with 7 items
    // 672, and with 11 or more it stays 948.
    resize(shown == 0 ? BaseWidth : shown <= ButtonsPerColumn ? BaseWidth + ColumnWidth : width(), height());
    {
        // Adding the first item to an empty combo box already changes its index. Unblocked, that
        // would run Propose even for the settlement screen, which asked for no proposal.
        const QSignalBlocker quiet(ClassComboBox);
        for (const TPresetRow& c : classes) ClassComboBox->addItem(c.Name, c.Value);
        ClassComboBox->setCurrentIndex(0);
    }
    if (propose) Propose();
    return exec();
}

void TMaeukeEntryForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    AmountEdit->setFocus();
}

void TMaeukeEntryForm::Propose()
{
    TAdvanceProposal p;
    if (!RunScreenAction(u"前受金入力"_s, [&] { p = FEntry->Estimate(ClassComboBox->currentData().toInt()); })) return;
    // The fee belongs to the proposal: editing the amount afterwards does not recompute it, and
    // AmountEnter books it as kept here.
    FCardFee = p.CardFee;
    AmountEdit->SetValue(p.Amount);
}

void TMaeukeEntryForm::AmountEnter()
{
    if (RunScreenAction(u"前受金入力"_s,
                        [&] { FEntry->Enter(ClassComboBox->currentData().toInt(), AmountEdit->Value(), FCardFee); }))
        done(mrOk);
}

void TMaeukeEntryForm::ClearAllClick()
{
    // No is the default button, so a stray Enter does not wipe the advances.
    if (Prompt().Confirm(u"入力された前受金を全てクリアします\rよろしいですか？"_s, mbYesNo | mbDefButton2) != idYes)
        return;
    if (RunScreenAction(u"前受金入力"_s, [&] { FEntry->ClearAll(); })) done(mrOk);
}

bool TMaeukeEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == AmountEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AmountEnter();
            // The key is consumed whether or not booking succeeded, so neither the edit nor the
            // dialog acts on the same Enter again.
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
