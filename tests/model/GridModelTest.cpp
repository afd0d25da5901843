// The grid model of the master screens on a real database, with Qt's model tester attached to
// every model: the dataset state, the edit buffer, Post and Delete as units of work, the
// failures that keep the edit, the filter, a statement's rows written by the caller and a
// caller's own rows.

#include "model/GridModel.h"
#include "platform/db/TransactionScope.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

class GridModelTest : public TSchemaFixture {
protected:
    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }

    // GuideMaster with the rows the schema gives (0 "指定なし") and 1, 2, 5.
    std::unique_ptr<TGridModel> Guides()
    {
        for (const auto& [no, name] : {std::pair{1, u"駅前"_s}, {2, u"北口"_s}, {5, u"南口"_s}})
            Data().Row(u"GuideMaster"_s, {{u"GuideNo"_s, no}, {u"GuideName"_s, name}});
        FGuides = std::make_unique<TMasterTable>(Db(), "GuideMaster");
        auto model = std::make_unique<TGridModel>(
            *FGuides, std::vector<TGridColumn>{{u"GuideNo"_s, u"No."_s, {.Digits = 3, .Centred = true}},
                                               {u"GuideName"_s, u"案内所名"_s, {.Share = 5}}});
        Attach(*model);
        model->Open();
        return model;
    }
    void Attach(TGridModel& model)
    {
        FTesters.push_back(
            std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    QString GuideName(int no)
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"GuideName\" FROM \"GuideMaster\" WHERE \"GuideNo\" = :No"_s);
        q.Param(u"No"_s).SetInteger(no);
        const QString name = q.OpenFirst() ? q.Field(0).AsString() : u"(none)"_s;
        q.Close();
        tr.Commit();
        return name;
    }

    std::unique_ptr<TMasterTable> FGuides;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> FTesters;
};

TEST_F(GridModelTest, ShowsTheRowsAndGoesThroughEditInsertAndDeleteAsUnitsOfWork)
{
    auto guides = Guides();
    QSignalSpy states(guides.get(), &TGridModel::StateChanged);
    ASSERT_EQ(guides->rowCount(), 4);
    EXPECT_EQ(guides->Current(), 0);
    EXPECT_EQ(guides->data(guides->index(3, 0)).toString(), u"005"_s) << "the code zero-padded";
    EXPECT_EQ(guides->data(guides->index(0, 1)).toString(), u"指定なし"_s);
    EXPECT_EQ(guides->headerData(1, Qt::Horizontal).toString(), u"案内所名"_s);

    // Typing into a field while browsing starts the edit; the grid shows the buffer.
    guides->SetCurrent(1);
    guides->SetText(u"GuideName"_s, u"駅前案内所"_s);
    EXPECT_EQ(guides->State(), dsEdit);
    EXPECT_EQ(guides->data(guides->index(1, 1)).toString(), u"駅前案内所"_s);
    EXPECT_EQ(GuideName(1), u"駅前"_s) << "nothing written before Post";
    guides->Post();
    EXPECT_EQ(guides->State(), dsBrowse);
    EXPECT_EQ(GuideName(1), u"駅前案内所"_s);
    EXPECT_EQ(guides->Current(), 1) << "the written row stays current";

    // A new row is listed last while it is entered, and sorted in once it is stored.
    guides->Insert();
    EXPECT_EQ(guides->rowCount(), 5);
    EXPECT_EQ(guides->Current(), 4);
    guides->SetValue(u"GuideNo"_s, 3);
    guides->SetText(u"GuideName"_s, u"東口"_s);
    guides->Post();
    EXPECT_EQ(guides->rowCount(), 5);
    EXPECT_EQ(guides->Current(), 3);
    EXPECT_EQ(guides->Text(u"GuideName"_s), u"東口"_s);

    guides->Delete();
    EXPECT_EQ(GuideName(3), u"(none)"_s);
    EXPECT_EQ(guides->rowCount(), 4);
    EXPECT_EQ(guides->Text(u"GuideName"_s), u"南口"_s) << "the next row becomes current";
    EXPECT_GE(states.count(), 4);
}

TEST_F(GridModelTest, CancelDropsTheEditAndTheNewRow)
{
    auto guides = Guides();
    guides->SetCurrent(2);
    guides->SetText(u"GuideName"_s, u"書きかけ"_s);
    guides->Cancel();
    EXPECT_EQ(guides->State(), dsBrowse);
    EXPECT_EQ(guides->Text(u"GuideName"_s), u"北口"_s);

    guides->Insert();
    guides->SetValue(u"GuideNo"_s, 9);
    guides->Cancel();
    EXPECT_EQ(guides->rowCount(), 4);
    EXPECT_EQ(guides->Current(), 2) << "back on the row that was current";

    // Moving to another row drops an edit as well.
    guides->SetText(u"GuideName"_s, u"書きかけ"_s);
    guides->SetCurrent(0);
    EXPECT_EQ(guides->State(), dsBrowse);
    EXPECT_EQ(guides->RowText(2, u"GuideName"_s), u"北口"_s);
}

// A taken code fails the post: nothing is written, the new row keeps its state and what was
// typed, and a second post with another code stores exactly one row.
TEST_F(GridModelTest, AFailedPostKeepsTheEditAndWritesNothing)
{
    auto guides = Guides();
    guides->Insert();
    guides->SetValue(u"GuideNo"_s, 5);
    guides->SetText(u"GuideName"_s, u"西口"_s);
    try {
        guides->Post();
        FAIL() << "code 5 is taken";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorCode(), FbCode::UniqueViolation);
    }
    EXPECT_EQ(guides->State(), dsInsert);
    EXPECT_EQ(guides->Text(u"GuideName"_s), u"西口"_s);
    EXPECT_EQ(GuideName(5), u"南口"_s);
    guides->SetValue(u"GuideNo"_s, 6);
    guides->Post();
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"GuideMaster\""_s), 5);
    EXPECT_EQ(GuideName(6), u"西口"_s);
}

// Inside a caller's unit the post waits for the caller: a later failure of that unit stores
// nothing and leaves the model editing; memory follows only a commit.
TEST_F(GridModelTest, APostInsideTheCallersUnitFollowsThatUnit)
{
    auto guides = Guides();
    guides->SetCurrent(1);
    guides->SetText(u"GuideName"_s, u"駅前案内所"_s);
    try {
        TTransactionScope unit(Db());
        guides->Post();
        EXPECT_EQ(guides->State(), dsEdit) << "not before the commit";
        TQuery(unit.Transaction(), u"UPDATE \"NoSuchTable\" SET \"X\" = 1"_s).Execute();
        unit.Commit();
        FAIL() << "the second statement fails";
    } catch (const EDatabaseError&) {
    }
    EXPECT_EQ(GuideName(1), u"駅前"_s);
    EXPECT_EQ(guides->State(), dsEdit);
    {
        TTransactionScope unit(Db());
        guides->Post();
        unit.Commit();
    }
    EXPECT_EQ(guides->State(), dsBrowse);
    EXPECT_EQ(GuideName(1), u"駅前案内所"_s);
}

TEST_F(GridModelTest, TheFilterListsOnlyTheRowsItAccepts)
{
    for (const auto& [code, name] : {std::pair{-1, u"旧タクシー"_s}, {1, u"タクシー"_s}, {2, u"花束"_s}})
        Data().Row(u"TatekaeKind"_s, {{u"Code"_s, code}, {u"Name"_s, name}});
    TMasterTable table(Db(), "TatekaeKind");
    TGridModel kinds(table, {{u"Code"_s, u"コード"_s}, {u"Name"_s, u"名称"_s}});
    Attach(kinds);
    kinds.SetFilter(u"Code"_s, [](const QVariant& code) { return code.toInt() > 0; });
    kinds.Open();
    ASSERT_EQ(kinds.rowCount(), 2);
    EXPECT_EQ(kinds.Text(u"Name"_s), u"タクシー"_s);
    // A code that the filter refuses takes the row out of the list once stored.
    kinds.SetValue(u"Code"_s, -2);
    kinds.Post();
    EXPECT_EQ(kinds.rowCount(), 1);
    EXPECT_EQ(kinds.Text(u"Name"_s), u"花束"_s);
    EXPECT_EQ(kinds.Find(u"Code"_s, -2), -1);
}

// A statement's rows, written by the caller's statements in the model's unit: a failure of
// either statement writes neither.
TEST_F(GridModelTest, AStatementsRowsAreWrittenByTheCallersStatements)
{
    int writes = 0;
    TGridQuery query{
        .Sql = u"SELECT C.\"Code\", C.\"CardFee\", S.\"Name\" FROM \"CreditCardFee\" C, \"SeisanClass\" S "
               "WHERE C.\"Code\" = S.\"Code\" ORDER BY C.\"Code\""_s,
        .Key = {u"Code"_s},
        .Write = [&](const TGridRecord& before, const TGridRecord& after) {
            TTransactionScope scope(Db());
            TQuery name(scope.Transaction(), u"UPDATE \"SeisanClass\" SET \"Name\" = :Name WHERE \"Code\" = :Code"_s);
            name.Param(u"Name"_s).SetValue(after.value(u"Name"_s));
            name.Param(u"Code"_s).SetValue(before.value(u"Code"_s));
            name.Execute();
            TQuery fee(scope.Transaction(), u"UPDATE \"CreditCardFee\" SET \"CardFee\" = :Fee WHERE \"Code\" = :Code"_s);
            fee.Param(u"Fee"_s).SetValue(after.value(u"CardFee"_s));
            fee.Param(u"Code"_s).SetValue(before.value(u"Code"_s));
            fee.Execute();
            ++writes;
            scope.Commit();
        },
        .Texts = {{u"CardFee"_s, TMasterTable::IndexTexts({u"なし"_s, u"あり"_s})}}};
    TGridModel fees(Db(), query, {{u"Code"_s, u"コード"_s}, {u"Name"_s, u"名称"_s}, {u"CardFee"_s, u"手数料"_s}});
    Attach(fees);
    fees.Open();
    ASSERT_GT(fees.rowCount(), 0);
    const int code = fees.Value(u"Code"_s).toInt();
    EXPECT_EQ(fees.Text(u"CardFee"_s), u"あり"_s);
    fees.SetText(u"Name"_s, u"ＶＩＳＡ"_s);
    fees.SetText(u"CardFee"_s, u"なし"_s);
    fees.Post();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(fees.Value(u"Code"_s).toInt(), code);
    EXPECT_EQ(fees.Text(u"Name"_s), u"ＶＩＳＡ"_s) << "read again after the commit";
    EXPECT_EQ(fees.Text(u"CardFee"_s), u"なし"_s);

    // Another terminal holds the fee row: the name written first is not stored either.
    TDatabase other;
    other.Attach(DatabasePath());
    TTransaction holder(other);
    TQuery hold(holder, u"UPDATE \"CreditCardFee\" SET \"CardFee\" = \"CardFee\" WHERE \"Code\" = :Code"_s);
    hold.Param(u"Code"_s).SetInteger(code);
    hold.Execute();
    fees.SetText(u"Name"_s, u"ＪＣＢ"_s);
    EXPECT_THROW(fees.Post(), EDatabaseError);
    EXPECT_EQ(fees.State(), dsEdit);
    EXPECT_EQ(fees.Text(u"Name"_s), u"ＪＣＢ"_s);
    holder.Rollback();
    fees.Cancel();
    fees.Refresh();
    EXPECT_EQ(fees.Text(u"Name"_s), u"ＶＩＳＡ"_s);
    EXPECT_THROW(fees.Delete(), std::logic_error) << "no removal was given";
}

// A caller's rows: listed as read, the current row kept by its key when the rows move, the
// place kept when it is gone, and nothing to write.
TEST_F(GridModelTest, ACallersRowsAreListedAndReadAgainByKey)
{
    std::vector<TGridRecord> held{{{u"No"_s, 1}, {u"Name"_s, u"あかり"_s}},
                                  {{u"No"_s, 2}, {u"Name"_s, u"ゆき"_s}},
                                  {{u"No"_s, 3}, {u"Name"_s, u"みく"_s}}};
    int reads = 0;
    TGridModel persons({.Read = [&] { ++reads; return held; }, .Key = {u"No"_s}},
                       {{u"No"_s, u"No."_s, {.Digits = 2}}, {u"Name"_s, u"名前"_s}});
    Attach(persons);
    persons.Open();
    ASSERT_EQ(persons.rowCount(), 3);
    EXPECT_EQ(persons.data(persons.index(1, 0)).toString(), u"02"_s);
    EXPECT_EQ(persons.data(persons.index(2, 1)).toString(), u"みく"_s);

    struct TStep {
        const char* name;
        std::vector<int> listed;   // the numbers read next
        int current;               // the row made current before
        int after;                 // the current row after Refresh
        int no;                    // its number (none: 0)
    };
    const std::vector<TStep> steps{
        {"a row comes in before the current one", {0, 1, 2, 3}, 2, 3, 3},
        {"the current row goes: the one at its place", {0, 1, 3}, 2, 2, 3},
        {"the last row goes: the new last", {0, 1}, 2, 1, 1},
        {"every row goes", {}, 1, -1, 0},
    };
    const QStringList names{u"れい"_s, u"あかり"_s, u"ゆき"_s, u"みく"_s};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        persons.SetCurrent(step.current);
        held.clear();
        for (const int no : step.listed) held.push_back({{u"No"_s, no}, {u"Name"_s, names[no]}});
        persons.Refresh();
        EXPECT_EQ(persons.Current(), step.after);
        EXPECT_EQ(persons.Value(u"No"_s).toInt(), step.no);
    }
    EXPECT_EQ(reads, 5);

    held = {{{u"No"_s, 1}, {u"Name"_s, u"あかり"_s}}};
    persons.Refresh();
    persons.SetText(u"Name"_s, u"あかね"_s);
    EXPECT_THROW(persons.Post(), std::logic_error);
    persons.Cancel();
    EXPECT_THROW(persons.Delete(), std::logic_error);
    EXPECT_EQ(persons.rowCount(), 1);
    EXPECT_EQ(persons.Text(u"Name"_s), u"あかり"_s);
    EXPECT_THROW(persons.Database(), std::logic_error);
}

} // namespace
