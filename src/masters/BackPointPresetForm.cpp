/*
 * Edits what each cast rank earns for one menu item, together with the item's four export flags
 * and one flag of the menu master. Execute creates the missing rows, loads the flags and opens a
 * grid model over the item's rows. Store writes the grid edit and the export flags; it runs from
 * the button, when an edited row is left, and on closing. The master's flag takes another path: a
 * click sets it on FMaster's current row and Store does not touch it. ShowState keeps the update
 * button visible while something is unsaved, and reject relies on that.
 */
#include "masters/BackPointPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "masters/MasterGrid.h"
#include "model/GridModel.h"
#include "platform/db/TransactionScope.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The flags and captions run in parallel by index, and the same order is used by the SELECT in
// Execute and by F0 to F3 in Store. A change of order has to be made in all of these places.
const char* const ExportFlags[] = {"BackPointFlag", "BackChargeFlag", "SalesFlag", "FreePointFlag"};
const char* const ExportCaptions[] = {"指名ポイント", "オーダーバック", "Other1", "Other2"};
// Each name is both a field of the grid record and a parameter of the UPDATE in Execute, so it
// must match the SQL exactly.
const char* const Values[] = {"BackPoint", "BackCharge", "Sales", "FreePoint"};

} // namespace

TBackPointPresetForm::TBackPointPresetForm(TDatabase& db, TGridModel& master, QWidget* parent)
    : TBaseForm(u"BackPointPresetForm"_s, parent), FDb(db), FMaster(master)
{
    setWindowTitle(u"女子バック設定"_s);
    resize(900, 640);
    MenuNameLabel = new QLabel(this);
    MenuNameLabel->setObjectName(u"MenuNameLabel"_s);
    DBGrid1 = new TMasterGrid(this);
    DBGrid1->MoveOnEnter();   // the four values of each rank typed in turn
    auto* flags = new QGroupBox(u"女子成績CSV出力に出力する項目"_s, this);
    auto* flagRow = new QHBoxLayout(flags);
    for (int i = 0; i < 4; ++i) {
        ExportChecks[i] = new QCheckBox(QString::fromUtf8(ExportCaptions[i]), flags);
        ExportChecks[i]->setObjectName(QLatin1String(ExportFlags[i]) + u"Check"_s);
        flagRow->addWidget(ExportChecks[i]);
        // clicked is emitted for the user's clicks but not by setChecked, so loading the flags in
        // Execute does not mark them as changed.
        connect(ExportChecks[i], &QCheckBox::clicked, this, [this] {
            FFlagsChanged = true;
            ShowState();
        });
    }
    CompanionSumCheck = new QCheckBox(u"日計表に指名として集計する"_s, this);
    CompanionSumCheck->setObjectName(u"CompanionSumFieldCheck"_s);
    connect(CompanionSumCheck, &QCheckBox::clicked, this,
            [this](bool on) { FMaster.SetValue(u"CompanionSumField"_s, on ? 1 : 0); });
    UpdateButton = new QPushButton(u"更新"_s, this);
    UpdateButton->setObjectName(u"UpdateButton"_s);
    connect(UpdateButton, &QPushButton::clicked, this, &TBackPointPresetForm::Store);
    for (QPushButton* b : {UpdateButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 48);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CompanionSumCheck);
    buttons->addStretch();
    buttons->addWidget(UpdateButton);
    buttons->addWidget(CloseButton());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->addWidget(MenuNameLabel);
    main->addWidget(DBGrid1, 1);
    main->addWidget(flags);
    main->addLayout(buttons);
}

// Defined here because the header only declares TGridModel, and the unique_ptr needs the complete
// type to delete it.
TBackPointPresetForm::~TBackPointPresetForm() = default;

void TBackPointPresetForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

int TBackPointPresetForm::Execute(int menuCode, const QString& menuName)
{
    FMenuCode = menuCode;
    MenuNameLabel->setText(menuName);
    try {
        // Every rank of the casts gets its row, and the item its export row; those there stay.
        TTransactionScope scope(FDb);
        // With ranks 1 to 3 and rows already there for 1 and 2, only rank 3 gets a new row of
        // zeros; amounts entered earlier are not touched.
        TQuery ranks(scope.Transaction(), u"INSERT INTO \"BackPoint\" (\"MenuCode\", \"RankNo\", \"BackPoint\", "
                                          "\"BackCharge\", \"Sales\", \"FreePoint\") SELECT :CODE, R.\"RankNo\", 0, 0, 0, 0 "
                                          "FROM \"CompanionRank\" R WHERE NOT EXISTS (SELECT 1 FROM \"BackPoint\" B "
                                          "WHERE B.\"MenuCode\" = :CODE AND B.\"RankNo\" = R.\"RankNo\")"_s);
        ranks.Param(u"CODE"_s).SetInteger(menuCode);
        ranks.Execute();
        // RDB$DATABASE is Firebird's system table with a single row, so the SELECT yields one row
        // to insert, or none when the item already has its export row.
        TQuery exported(scope.Transaction(), u"INSERT INTO \"BackPointExport\" (\"MenuCode\") SELECT :CODE FROM "
                                             "RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM \"BackPointExport\" "
                                             "WHERE \"MenuCode\" = :CODE)"_s);
        exported.Param(u"CODE"_s).SetInteger(menuCode);
        exported.Execute();
        TQuery flags(scope.Transaction(), u"SELECT \"BackPointFlag\", \"BackChargeFlag\", \"SalesFlag\", \"FreePointFlag\" "
                                          "FROM \"BackPointExport\" WHERE \"MenuCode\" = :CODE"_s);
        flags.Param(u"CODE"_s).SetInteger(menuCode);
        if (flags.OpenFirst())
            for (int i = 0; i < 4; ++i) ExportChecks[i]->setChecked(flags.Field(i).AsInteger() != 0);
        flags.Close();
        scope.Commit();

        // The join supplies the rank's name and also leaves out rows whose rank is no longer in
        // CompanionRank; those remain in the table unseen.
        TGridQuery points{
            .Sql = u"SELECT B.\"MenuCode\", B.\"RankNo\", R.\"Name\", B.\"BackPoint\", B.\"BackCharge\", B.\"Sales\", "
                   "B.\"FreePoint\" FROM \"BackPoint\" B JOIN \"CompanionRank\" R ON R.\"RankNo\" = B.\"RankNo\" "
                   "WHERE B.\"MenuCode\" = :CODE ORDER BY B.\"RankNo\""_s,
            .Params = {{u"CODE"_s, menuCode}},
            .Key = {u"MenuCode"_s, u"RankNo"_s},
            .Write = [this](const TGridRecord& before, const TGridRecord& after) {
                TTransactionScope scope(FDb);
                TQuery q(scope.Transaction(), u"UPDATE \"BackPoint\" SET \"BackPoint\" = :BackPoint, \"BackCharge\" = "
                                              ":BackCharge, \"Sales\" = :Sales, \"FreePoint\" = :FreePoint WHERE "
                                              "\"MenuCode\" = :MenuCode AND \"RankNo\" = :RankNo"_s);
                for (const char* value : Values)
                    q.Param(QLatin1String(value)).SetDouble(after.value(QLatin1String(value)).toDouble());
                // Menu code and rank come from the record before the edit, as they identify the
                // stored row; the four values come from the record after it.
                q.Param(u"MenuCode"_s).SetInteger(before.value(u"MenuCode"_s).toInt());
                q.Param(u"RankNo"_s).SetInteger(before.value(u"RankNo"_s).toInt());
                q.Execute();
                scope.Commit();
            }};
        FPoints = std::make_unique<TGridModel>(FDb, std::move(points),
                                               std::vector<TGridColumn>{
                                                   {u"Name"_s, u"女子区分"_s, {.Share = 3}},
                                                   {u"BackPoint"_s, u"指名ポイント"_s, {.Share = 2, .Editable = true}},
                                                   {u"BackCharge"_s, u"オーダーバック"_s, {.Share = 2, .Editable = true}},
                                                   {u"Sales"_s, u"Other1"_s, {.Share = 2, .Editable = true}},
                                                   {u"FreePoint"_s, u"Other2"_s, {.Share = 2, .Editable = true}}});
        FPoints->Open();
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(u"女子バック設定の読み込み"_s));
        // When preparing or loading fails, the screen is not shown at all and the caller gets
        // mrCancel.
        return mrCancel;
    }
    DBGrid1->SetGridModel(*FPoints);
    // Every rank's row is typed in turn: leaving one keeps what was typed in it.
    DBGrid1->SetLeaveEdit([this] {
        // Store returns no result, so the model's state tells the outcome: a row still in editing
        // was not posted, and the answer is then false.
        Store();
        return !FPoints->Editing();
    });
    connect(FPoints.get(), &TGridModel::StateChanged, this, &TBackPointPresetForm::ShowState);
    CompanionSumCheck->setChecked(FMaster.Value(u"CompanionSumField"_s).toInt() != 0);
    ShowState();
    return exec();
}

// More than display: reject reads this visibility to learn whether anything is still unsaved. A
// new kind of pending change must be added to this condition, or closing would lose it without
// notice.
void TBackPointPresetForm::ShowState() { UpdateButton->setVisible((FPoints && FPoints->Editing()) || FFlagsChanged); }

void TBackPointPresetForm::Store()
{
    try {
        TTransactionScope scope(FDb);
        // Post runs the model's write function, which opens a scope of its own inside this one.
        // Without a pending edit the step is skipped, so Store can be called at any time.
        if (FPoints && FPoints->Editing()) FPoints->Post();
        if (FFlagsChanged) {
            TQuery q(scope.Transaction(), u"UPDATE \"BackPointExport\" SET \"BackPointFlag\" = :F0, \"BackChargeFlag\" = "
                                          ":F1, \"SalesFlag\" = :F2, \"FreePointFlag\" = :F3 WHERE \"MenuCode\" = :CODE"_s);
            for (int i = 0; i < 4; ++i) q.Param(u"F%1"_s.arg(i)).SetInteger(ExportChecks[i]->isChecked() ? 1 : 0);
            q.Param(u"CODE"_s).SetInteger(FMenuCode);
            q.Execute();
        }
        scope.Commit();
        // Cleared only after the commit. When a database error comes first, the flags still count
        // as changed, the button stays visible and the next Store tries again.
        FFlagsChanged = false;
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(u"女子バック設定の登録"_s));
    }
    ShowState();
}

void TBackPointPresetForm::reject()
{
    // Pending edits are stored only when AuthorityOK agrees; otherwise the screen goes on to close
    // without writing them.
    if (AuthorityOK()) {
        Store();
        if (UpdateButton->isVisible()) return;   // not stored: the edits stay on screen
    }
    TBaseForm::reject();
}
