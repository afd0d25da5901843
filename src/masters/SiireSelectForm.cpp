/*
 * Lists purchase slips above the lines of the selected one, and starts the entry of a new slip or
 * the deletion of the current one. Both lists are read whole; moving to another slip runs no query
 * but changes the filter on the lines, through CurrentChanged and ShowLines. After an entry or a
 * deletion, Refresh reads both lists again. Execute opens the dialog only if the first read
 * succeeds, and reject brings the stock figures up to date as the dialog goes away.
 */
#include "masters/SiireSelectForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/NamedButton.h"
#include "masters/MasterForm.h"
#include "masters/MasterGrid.h"
#include "masters/SiireEntryForm.h"
#include "masters/StockRules.h"
#include "model/GridModel.h"
#include "model/StockControlDataModule.h"
#include "platform/db/TransactionScope.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize SelectButtonSize{130, 48};

// Put before the exception text, both for a failed read and for a failed deletion.
const QString SiireErrorPrefix = u"仕入伝票の処理で問題が発生しました\r"_s;

} // namespace

TSiireSelectForm::TSiireSelectForm(TDatabase& db, TStockControlDataModule& stock, int clientNo, QWidget* parent)
    : TBaseForm(u"SiireSelectForm"_s, parent), FDb(db), FStock(stock), FClientNo(clientNo)
{
    setWindowTitle(u"仕入伝票入力"_s);
    resize(1366, 768);
    // The inner join means a slip shows only if its vendor exists, while the left join keeps a
    // slip whose Tanto has no staff row. Slips of the same date come with the higher number first.
    // Write does nothing, as slips are not edited in this list.
    FSlips = std::make_unique<TGridModel>(
        db,
        TGridQuery{.Sql = u"SELECT H.\"SerialNo\", H.\"SiireDate\", V.\"Name\" AS \"VendorName\", S.\"Name\" AS \"TantoName\" "
                          "FROM \"SiireHeader\" H JOIN \"Vendor\" V ON V.\"Code\" = H.\"VendorCode\" "
                          "LEFT JOIN \"Staff\" S ON S.\"Code\" = H.\"Tanto\" "
                          "ORDER BY H.\"SiireDate\" DESC, H.\"SerialNo\" DESC"_s,
                   .Key = {u"SerialNo"_s},
                   .Write = [](const TGridRecord&, const TGridRecord&) {},
                   .Remove = [&db](const TGridRecord& row) {
                       // Commit is reached only when the deletion did not throw. The statement
                       // names the header row alone, by the key of the row handed in.
                       TTransactionScope scope(db);
                       TQuery q(scope.Transaction(), u"DELETE FROM \"SiireHeader\" WHERE \"SerialNo\" = :S"_s);
                       q.Param(u"S"_s).SetValue(row.value(u"SerialNo"_s));
                       q.Execute();
                       scope.Commit();
                   },
                   .Texts = StockGridTexts()},
        std::vector<TGridColumn>{{u"SiireDate"_s, u"日 付"_s, {.Share = 8, .Centred = true}},
                                 {u"SerialNo"_s, u"伝票番号"_s, {.Share = 8, .Right = true}},
                                 {u"VendorName"_s, u"仕入業者"_s, {.Share = 24}},
                                 {u"TantoName"_s, QString(), {.Share = 10}}});
    // Loads the lines of all slips at once, in slip and entry order. SerialNo is selected though
    // it is no column, because the filter in ShowLines compares it.
    FLines = std::make_unique<TGridModel>(
        db,
        TGridQuery{.Sql = u"SELECT D.\"KeyNo\", D.\"SerialNo\", D.\"Code\", M.\"Name\", D.\"UnitQuantity\", M.\"UnitName\", "
                          "D.\"UnitCost\", D.\"LooseQuantity\", M.\"LooseName\", D.\"LooseCost\" FROM \"SiireDetail\" D "
                          "JOIN \"Material\" M ON M.\"Code\" = D.\"Code\" ORDER BY D.\"SerialNo\", D.\"KeyNo\""_s,
                   .Key = {u"KeyNo"_s},
                   .Write = [](const TGridRecord&, const TGridRecord&) {},
                   .Texts = StockGridTexts()},
        std::vector<TGridColumn>{{u"Code"_s, u"コード"_s, {.Digits = 3, .Share = 5, .Centred = true}},
                                 {u"Name"_s, u"素材名"_s, {.Share = 23}},
                                 {u"UnitQuantity"_s, u"仕入数量"_s, {.Share = 10, .Right = true}},
                                 {u"UnitName"_s, u"単位"_s, {.Share = 6}},
                                 {u"UnitCost"_s, u"単価"_s, {.Share = 8, .Right = true}},
                                 {u"LooseQuantity"_s, u"バラ数量"_s, {.Share = 10, .Right = true}},
                                 {u"LooseName"_s, u"単位"_s, {.Share = 6}},
                                 {u"LooseCost"_s, u"単価"_s, {.Share = 8, .Right = true}}});
    // Rejects every line until ShowLines sets the filter for a slip; without it the lines of all
    // slips would appear mixed.
    FLines->SetFilter(u"SerialNo"_s, [](const QVariant&) { return false; });
    SlipGrid = new TMasterGrid(this);
    SlipGrid->setObjectName(u"SlipGrid"_s);
    SlipGrid->SetGridModel(*FSlips);
    LineGrid = new TMasterGrid(this);
    LineGrid->setObjectName(u"LineGrid"_s);
    LineGrid->SetGridModel(*FLines);
    // Keeps the keyboard in the slip list, where Insert and Delete work.
    LineGrid->setFocusPolicy(Qt::NoFocus);
    NewButton = NamedButton(u"新規入力"_s, "NewButton", SelectButtonSize, this);
    DeleteButton = NamedButton(u"削除"_s, "DeleteButton", SelectButtonSize, this);
    CloseButton()->setMinimumSize(130, 48);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewButton);
    buttons->addWidget(DeleteButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton());
    // The slips above their lines, each list the screen's width: side by side the slips' columns
    // were too narrow for a whole date.
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->addWidget(SlipGrid, 1);
    main->addWidget(LineGrid, 1);
    main->addLayout(buttons);
    // Connected before Execute opens the models, so a change of row during loading already reaches
    // ShowLines.
    connect(FSlips.get(), &TGridModel::CurrentChanged, this, &TSiireSelectForm::ShowLines);
    connect(NewButton, &QPushButton::clicked, this, &TSiireSelectForm::NewSlip);
    connect(DeleteButton, &QPushButton::clicked, this, &TSiireSelectForm::DeleteSlip);
}

TSiireSelectForm::~TSiireSelectForm() = default;

int TSiireSelectForm::Execute()
{
    if (!Refresh()) return mrCancel;
    SlipGrid->setFocus();
    return exec();
}

// Reads both lists and returns false, after showing the error, if either read throws. In that case
// ShowLines is not called here.
bool TSiireSelectForm::Refresh()
{
    try {
        // Lines come first, so that if opening the slips moves the current row, ShowLines filters
        // lines that are already loaded.
        FLines->Open();
        FSlips->Open();
    } catch (const std::exception& e) {
        ErrorMessage(SiireErrorPrefix + QString::fromUtf8(e.what()));
        return false;
    }
    // Called directly as well, so the filter and the delete button are right even if opening did
    // not report a change of row.
    ShowLines();
    return true;
}

// Matches the lines and the delete button to the current slip. With no current slip the serial is
// a null QVariant and the filter rejects everything; the null test is needed because toLongLong
// turns null into 0.
void TSiireSelectForm::ShowLines()
{
    const QVariant serial = FSlips->Current() >= 0 ? FSlips->Value(u"SerialNo"_s) : QVariant();
    // The serial is captured by value, since the model keeps using the filter after this method
    // has returned. With slip 12 current, a line passes when its SerialNo reads as 12.
    FLines->SetFilter(u"SerialNo"_s, [serial](const QVariant& s) { return !serial.isNull() && s.toLongLong() == serial.toLongLong(); });
    DeleteButton->setEnabled(FSlips->Current() >= 0);
}

void TSiireSelectForm::NewSlip()
{
    // Blocks a second entry from the button or the Insert key while the form is open; eventFilter
    // checks isEnabled too.
    NewButton->setEnabled(false);
    {
        // The inner block destroys the entry form before the lists are read again. Its result is
        // not looked at: the refresh is done after a cancel too.
        TSiireEntryForm entry(FDb, FStock, FClientNo, this);
        entry.Execute();
    }
    NewButton->setEnabled(true);
    Refresh();
    SlipGrid->setFocus();
}

void TSiireSelectForm::DeleteSlip()
{
    // Delete can be asked for with an empty list, where there is no number to show and no row to
    // remove.
    if (FSlips->Current() < 0) return;
    const QString question = FSlips->Text(u"SerialNo"_s) + u"番の仕入伝票を削除します。\rよろしいですか？"_s;
    // The second button, No, is the default, so a stray Enter does not delete.
    if (ConfirmMessage(question, mbYesNo | mbDefButton2) != idYes) return;
    // FSlips->Delete ends in the Remove function given in the constructor. The refresh follows
    // whether or not it succeeded, so the list shows what the database holds.
    SaveMasterUnit(FDb, {.ErrorPrefix = SiireErrorPrefix}, [this] { FSlips->Delete(); });
    Refresh();
    SlipGrid->setFocus();
}

bool TSiireSelectForm::eventFilter(QObject* watched, QEvent* e)
{
    // In the list, Insert enters a new slip and Delete deletes the chosen one, as their buttons do.
    if (watched == SlipGrid && e->type() == QEvent::KeyPress && SlipGrid->hasFocus()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        QPushButton* button = key == Qt::Key_Insert ? NewButton : key == Qt::Key_Delete ? DeleteButton : nullptr;
        if (button) {
            // Going through click keeps one path for key and button. The key is swallowed even
            // when the button is disabled, so the grid never handles Insert or Delete itself.
            if (button->isVisible() && button->isEnabled()) button->click();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TSiireSelectForm::reject()
{
    // The dialog is closed first and the recalculation follows. It does not depend on a slip
    // having changed, but is skipped when AuthorityOK() is false.
    TBaseForm::reject();
    // Every purchase change reaches the stock figures (the module reports its own failure).
    if (AuthorityOK()) FStock.CalcStockOnNow();
}
