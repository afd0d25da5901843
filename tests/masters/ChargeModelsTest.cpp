// The editing models of the charge screens without a window: the grid of the sixteen modes,
// the charge table of one mode and the member-class discounts, on a real database; and the
// round trip from what the screens take to the seat charge the floor computes.
#include "masters/ChargePresetModel.h"
#include "masters/ChargeTexts.h"
#include "masters/MClassDiscountModel.h"
#include "masters/ModePresetModel.h"
#include "masters/ChargeFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ChargeModelsTest = TChargeFixture;

// ---------------------------------------------------------------- times

struct TTimeCase {
    const char* Text;
    int Minutes;     // -1: refused
};

// Needs no database fixture, as the parser works on the text alone.
class ParseTimeTest : public ::testing::TestWithParam<TTimeCase> {};

TEST_P(ParseTimeTest, ReadsTimesOfDayOnly)
{
    // A refused text comes back as an empty optional and is folded to -1, which cannot collide
    // with a real time because 00:00 is 0.
    const std::optional<int> m = ParseTimeOfDay(QString::fromUtf8(GetParam().Text));
    EXPECT_EQ(m.value_or(-1), GetParam().Minutes) << GetParam().Text;
}

// Results are minutes since midnight: 21:30 is 21 * 60 + 30 = 1290, and 23:59 gives 1439, the
// largest value accepted.
INSTANTIATE_TEST_SUITE_P(Times, ParseTimeTest, ::testing::Values(
    TTimeCase{"21:30", 1290},
    TTimeCase{" 1:05", 65},          // as the mask leaves a blank hour digit
    TTimeCase{"00:00", 0},
    TTimeCase{"23:59", 1439},
    TTimeCase{"25:00", -1},          // no time of day: a 25-hour base time is refused
    TTimeCase{"12:60", -1},
    TTimeCase{"99:99", -1},          // only the zone cells read this, as "switched off"
    TTimeCase{"  :  ", -1},
    TTimeCase{"ab:cd", -1}));

// ---------------------------------------------------------------- the grid

TEST_F(ChargeModelsTest, GridDrawsAndEditsCellsAsTheyShow)
{
    // The null third argument leaves the grid without sockets; the tests that look at notices pass
    // Sockets() instead.
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    // Row 0 is the title row and modes start at row 1. Zone columns count from ColZone1 for zone
    // 1, so ColZone1 + 1 is zone 2.
    EXPECT_EQ(grid.CellText(0, ColZone1 + 1), u"時間帯２"_s);
    // A single-digit mode number is drawn full-width, a two-digit one half-width.
    EXPECT_EQ(grid.CellText(3, ColNo), u"３"_s);
    EXPECT_EQ(grid.CellText(12, ColNo), u"12"_s);
    // A new database: 15:00 to 5:00, zone 1 from 15:00, the others off, no comparison.
    EXPECT_EQ(grid.CellText(1, ColOpenTime), u"15:00"_s);
    // The drawn text pads the hour with a blank, while the text handed to the editor pads it with
    // a zero. The grace minutes below follow the same pattern.
    EXPECT_EQ(grid.CellText(1, ColCloseTime), u" 5:00"_s);
    EXPECT_EQ(grid.EditText(1, ColCloseTime), u"05:00"_s);
    EXPECT_EQ(grid.CellText(1, ColCompareMode), QString());
    EXPECT_EQ(grid.CellText(1, ColZone1 + 1), u"--:--"_s);
    // "99:99" is the editable form of a zone that is off, and typing it switches a zone off, so an
    // untouched cell goes back in with its meaning kept.
    EXPECT_EQ(grid.EditText(1, ColZone1 + 1), u"99:99"_s);
    EXPECT_EQ(grid.CellText(1, ColCheckInDelay), u" 0"_s);
    EXPECT_EQ(grid.EditText(1, ColCheckInDelay), u"00"_s);
}

struct TCellCase {
    const char* Name;
    int Column;
    const char* Text;
    const char* Warning;     // "" when stored
    const char* Shown;       // the cell afterwards
};

class GridCellTest : public ChargeModelsTest, public ::testing::WithParamInterface<TCellCase> {};

// Each case edits one cell of mode 2 on a freshly loaded grid. A refusal has to leave the whole
// mode as it was, not only the edited cell.
TEST_P(GridCellTest, StoresOrRefusesWithTheOldValueKept)
{
    const TCellCase& c = GetParam();
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    // Zone 2 at 01:00 for the zone cases.
    ASSERT_EQ(grid.SetCellText(2, ColZone1 + 1, u"01:00"_s), QString());
    // Taken after zone 2 is set, so that the comparison below covers the edit under test and not
    // the preparation.
    const TChargePreset before = grid.Mode(2);
    const QString warning = grid.SetCellText(2, c.Column, QString::fromUtf8(c.Text));
    EXPECT_EQ(warning, QString::fromUtf8(c.Warning));
    EXPECT_EQ(grid.CellText(2, c.Column), QString::fromUtf8(c.Shown));
    if (!warning.isEmpty()) { EXPECT_EQ(grid.Mode(2), before); }
}

// Zones are ordered along the business day, not the clock: with opening at 15:00, zone 2's 01:00
// lies at 60 + 1440 = 1500 and 03:00 at 1620, which is accepted. 00:30 lies at 1470, before zone
// 2, and is refused. A refused case shows the earlier value, such as the default name "料金モード２" for
// the blank name.
INSTANTIATE_TEST_SUITE_P(Cells, GridCellTest, ::testing::Values(
    TCellCase{"Name", ColModeName, "平日", "", "平日"},
    TCellCase{"EmptyName", ColModeName, "  ", "料金モード名を入力してください。", "料金モード２"},
    TCellCase{"OpenTime", ColOpenTime, "18:30", "", "18:30"},
    TCellCase{"OpenPast24", ColOpenTime, "25:00", "時刻が正しくありません。", "15:00"},
    TCellCase{"Grace", ColCheckInDelay, "05", "", " 5"},
    TCellCase{"NegativeGrace", ColExtendDelay, "-1", "延長猶予時間が正しくありません。", " 0"},
    TCellCase{"GraceNoNumber", ColCheckInDelay, "x", "来店猶予時間が正しくありません。", " 0"},
    TCellCase{"Compare16", ColCompareMode, "16", "", "16"},
    TCellCase{"Compare17", ColCompareMode, "17", "比較モードが正しくありません。", ""},
    TCellCase{"ZoneOff", ColZone1 + 1, "99:99", "", "--:--"},
    TCellCase{"ZoneAfterMidnight", ColZone1 + 2, "03:00", "", " 3:00"},
    // 00:30 lies after midnight but before zone 2's 01:00: the zones would run backwards.
    TCellCase{"ZoneUnordered", ColZone1 + 2, "00:30", "時間帯の開始時刻は前の時間帯より後の時刻にしてください。", "--:--"},
    // Two zones starting at one time overlap entirely.
    TCellCase{"ZoneOverlap", ColZone1 + 1, "15:00", "時間帯の開始時刻は前の時間帯より後の時刻にしてください。", " 1:00"},
    TCellCase{"Zone1Off", ColZone1, "99:99", "時間帯１は使用しない設定にできません。", "15:00"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A zone can be entered only once the one before it has a start, which keeps the zones in use free
// of gaps when they are filled in on the grid.
TEST_F(ChargeModelsTest, ZoneCellsFillFromZoneOneUpwards)
{
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    EXPECT_TRUE(grid.Selectable(4, ColZone1 + 1));
    EXPECT_FALSE(grid.Selectable(4, ColZone1 + 2));
    ASSERT_EQ(grid.SetCellText(4, ColZone1 + 1, u"22:00"_s), QString());
    EXPECT_TRUE(grid.Selectable(4, ColZone1 + 2));
    // Switching zone 2 off closes zone 3 to entry again, so the rule follows the present state and
    // not what was once possible.
    ASSERT_EQ(grid.SetCellText(4, ColZone1 + 1, u"99:99"_s), QString());
    EXPECT_FALSE(grid.Selectable(4, ColZone1 + 2));
    EXPECT_FALSE(grid.Selectable(0, ColModeName));
}

// Modified() depends on a difference in value, not on an edit having taken place: retyping 15:00
// or putting the same record back leaves the grid unmodified, and only 16:00 marks it.
TEST_F(ChargeModelsTest, OnlyChangedValuesMarkTheGridModified)
{
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    EXPECT_EQ(grid.SetCellText(1, ColOpenTime, u"15:00"_s), QString());
    EXPECT_FALSE(grid.Modified());
    grid.SetMode(1, grid.Mode(1));
    EXPECT_FALSE(grid.Modified());
    EXPECT_EQ(grid.SetCellText(1, ColOpenTime, u"16:00"_s), QString());
    EXPECT_TRUE(grid.Modified());
}

TEST_F(ChargeModelsTest, DragFromOrOntoTheTitleRowIsIgnored)
{
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    EXPECT_FALSE(grid.StartDrag(0, ColModeName));
    EXPECT_FALSE(grid.StartDrag(0, ColZone1));
    // The column picks what is dragged: the name column gives the whole mode, a zone column a
    // single zone.
    const std::optional<TModeDragObject> mode = grid.StartDrag(3, ColModeName);
    ASSERT_TRUE(mode);
    EXPECT_FALSE(grid.AcceptDrop(*mode, 0, ColModeName));
    EXPECT_FALSE(grid.AcceptDrop(*mode, 3, ColModeName));   // onto itself
    // A whole mode may be dropped on the number column of another mode too.
    EXPECT_TRUE(grid.AcceptDrop(*mode, 7, ColNo));
    const std::optional<TModeDragObject> zone = grid.StartDrag(3, ColZone1 + 1);
    ASSERT_TRUE(zone);
    // The column offset of 1 becomes zone number 2, since zones are numbered from 1.
    EXPECT_EQ(zone->Zone, 2);
    EXPECT_EQ(zone->Name, u"時間帯２"_s);
    // A zone needs a zone column of a real mode as its target. It may land on a different zone
    // number, here from zone 2 to zone 1, but neither on the name column nor on the title row.
    EXPECT_TRUE(grid.AcceptDrop(*zone, 5, ColZone1));
    EXPECT_FALSE(grid.AcceptDrop(*zone, 5, ColModeName));
    EXPECT_FALSE(grid.AcceptDrop(*zone, 0, ColZone1));
}

struct TCopyNameCase {
    const char* Name;
    const char* Source;
    const char* Copied;
};

class CopyNameTest : public ChargeModelsTest, public ::testing::WithParamInterface<TCopyNameCase> {};

TEST_P(CopyNameTest, NamesTheCopyAfterTheSourceCutTo12Bytes)
{
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    ASSERT_EQ(grid.SetCellText(3, ColModeName, QString::fromUtf8(GetParam().Source)), QString());
    // A changed opening time shows that the copy takes the settings along and not just the name.
    ASSERT_EQ(grid.SetCellText(3, ColOpenTime, u"19:00"_s), QString());
    grid.CopyMode(3, 7);
    EXPECT_EQ(grid.Mode(7).ModeName, QString::fromUtf8(GetParam().Copied));
    EXPECT_EQ(grid.Mode(7).OpenTime, 19 * 60);
    // The source keeps its name as typed. In the "Trimmed" case mode 3 still has its blanks, which
    // are removed only from the copy's name.
    EXPECT_EQ(grid.Mode(3).ModeName, QString::fromUtf8(GetParam().Source));
}

// The cut applies to the source name before "~7" is added, so the result can pass 12 bytes:
// "週末深夜料金" fills all 12 and the suffix brings it to 14. Full-width characters count as two bytes
// here.
INSTANTIATE_TEST_SUITE_P(Names, CopyNameTest, ::testing::Values(
    TCopyNameCase{"Short", "平日", "平日~7"},
    // Ten full-width characters are 20 bytes: the first six make 12.
    TCopyNameCase{"Long", "週末深夜料金モード用", "週末深夜料金~7"},
    // 1 + 2 × 5 = 11 bytes; the sixth character would split at byte 12.
    TCopyNameCase{"NoSplit", "A週末深夜料金", "A週末深夜料~7"},
    TCopyNameCase{"Trimmed", "  night  ", "night~7"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChargeModelsTest, CopyQuestionNamesSourceAndTarget)
{
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    ASSERT_EQ(grid.SetCellText(3, ColModeName, u"平日"_s), QString());
    TChargePreset unnamed = grid.Mode(7);
    // The name is cleared on a copy and put in through SetMode, because SetCellText refuses an
    // empty name.
    unnamed.ModeName.clear();
    grid.SetMode(7, unnamed);
    // A target without a name is called by its number, "料金モード７". The drag object can be
    // dereferenced unchecked, since row 3 is a real mode.
    EXPECT_EQ(grid.DropQuestion(*grid.StartDrag(3, ColModeName), 7),
              u"平日の設定を料金モード７へコピーします．\r\nよろしいですか？"_s);
}

TEST_F(ChargeModelsTest, SaveStoresAllModesThenAnnouncesChargesAndSettings)
{
    TChargePresetModel grid(*Charges, *Settings, Sockets());
    grid.Load();
    ASSERT_EQ(grid.SetCellText(5, ColModeName, u"週末"_s), QString());
    ASSERT_EQ(grid.SetCellText(5, ColZone1 + 1, u"01:00"_s), QString());
    // This switch belongs to the shared settings and not to a mode; the second notice expected
    // below stands for those settings.
    grid.SetWarningChangePerson(true);
    grid.Save();
    EXPECT_FALSE(grid.Modified());
    // The order counts: the charges are announced first, then the settings.
    EXPECT_EQ(ReceivedNotices(), (std::vector<quint8>{scRoomChargePreset, scSystemPreset}));
    // StoredMode reads through a new data module, so it sees the tables and not the presets this
    // terminal keeps in memory.
    EXPECT_EQ(StoredMode(5).ModeName, u"週末"_s);
    // The table keeps the plain minute of the day. The place after midnight is a derived value, 60
    // + 1440 = 1500, checked on this terminal's presets below.
    EXPECT_EQ(StoredMode(5).Zone[2].StartTime, 60);
    // This terminal's presets hold it too, with the relative start derived.
    EXPECT_EQ(Charges->GetModePreset(5).Zone[2].StartRelative, 60 + 1440);
    EXPECT_TRUE(SystemPreset.WarningChangePerson);
}

TEST_F(ChargeModelsTest, FailedSaveStoresNothingAnnouncesNothingAndStaysModified)
{
    TChargePresetModel grid(*Charges, *Settings, Sockets());
    grid.Load();
    ASSERT_EQ(grid.SetCellText(1, ColModeName, u"平日"_s), QString());
    ASSERT_EQ(grid.SetCellText(2, ColModeName, u"週末"_s), QString());
    {
        // The held transaction has an uncommitted update on the row of mode 1, so the save fails
        // on its write of that row. It must stay alive across Save(); the end of the block lets
        // the row go, which the retry below depends on.
        const auto other = HoldModeRow();
        EXPECT_THROW(grid.Save(), EDatabaseError);
    }
    // The edits stay pending after the failure, so the same grid can be saved again without
    // retyping.
    EXPECT_TRUE(grid.Modified());
    EXPECT_TRUE(ReceivedNotices().empty());
    // Neither the tables nor this terminal's presets took any mode of the failed save.
    EXPECT_EQ(StoredMode(2).ModeName, u"料金モード２"_s);
    // Mode 2's own row was never held, so finding its old name shows that the save is all or
    // nothing, in memory as well as in the tables.
    EXPECT_EQ(Charges->GetModeName(2), u"料金モード２"_s);
    grid.Save();
    EXPECT_EQ(StoredMode(2).ModeName, u"週末"_s);
}

// ---------------------------------------------------------------- one mode

class ModePresetModelTest : public ChargeModelsTest {
protected:
    // Mode 2 with zones 1 (20:00) and 3 (01:00) in use and zone 2 switched off between them.
    TChargePreset GappedMode()
    {
        TChargePreset p = Charges->GetModePreset(2);
        p.Zone[1].StartTime = 20 * 60;
        // 9999 as the start time marks a zone as switched off. With zone 2 out of use, tab numbers
        // and zone numbers part: tab 1 shows zone 3.
        p.Zone[2].StartTime = 9999;
        p.Zone[3].StartTime = 60;
        return p;
    }
    // The controls of a rank charged by the table, with base as the typed time and a fixed
    // 30-minute extension; everything else keeps its default.
    static TRankEntry PerTable(const char* base, int charge)
    {
        TRankEntry e;
        e.Base.TimeText = QString::fromUtf8(base);
        e.Base.CalcMethod = ccmRoom;
        e.Base.RoomCharge = Currency(charge);
        e.Extend.TimeText = u" 0:30"_s;
        return e;
    }
};

TEST_F(ModePresetModelTest, EachTabEditsTheZoneItShows)
{
    TModePresetModel model(*Charges, nullptr, 2, GappedMode());
    EXPECT_EQ(model.TabZones(), (std::vector<int>{1, 3}));
    EXPECT_EQ(model.TabCaption(1), u"時間帯３"_s);
    ASSERT_TRUE(model.SelectTab(1, model.Entry()));
    EXPECT_EQ(model.Zone(), 3);
    EXPECT_EQ(model.ZoneStartText(), u"　１：００ ～"_s);
    // The typed values travel in the entry passed to Register, so the model cannot notice them by
    // itself and the edit is flagged by hand.
    model.SetModified();
    ASSERT_EQ(model.Register(PerTable(" 1:00", 7000)), TModeSave::Saved);
    EXPECT_EQ(StoredMode(2).Zone[3].Rank[1].Base.RoomCharge, Currency(7000));
    // Taking the tab index plus one as the zone number would have put the 7000 here, in the zone
    // that is off.
    EXPECT_EQ(StoredMode(2).Zone[2].Rank[1].Base.RoomCharge, Currency());
}

TEST_F(ModePresetModelTest, DeclinedEditsNeverLeaveTheScreen)
{
    TPromptsInstalled prompts;
    TModePresetModel model(*Charges, nullptr, 2, GappedMode());
    // Step texts go straight into the model's working copy and mark it modified, which is why
    // closing asks a question.
    model.SetStepText(mpBase, 1, 1, u"9,000"_s);
    prompts->Answers = {idNo};
    EXPECT_TRUE(model.Close(model.Entry()));
    // Stored() stays empty until a save succeeds, so after "No" the caller has no mode to hand
    // back to the grid.
    EXPECT_FALSE(model.Stored());
}

// Stored() returns the mode as of the last save. The 7000 saved here is in it, while the 9,000
// typed afterwards and declined at closing is not, although the working copy took it.
TEST_F(ModePresetModelTest, OnlyTheStoredStateReturnsAfterASave)
{
    TPromptsInstalled prompts;
    TModePresetModel model(*Charges, nullptr, 2, GappedMode());
    model.SetModified();
    ASSERT_EQ(model.Save(PerTable(" 1:00", 7000), 1), TModeSave::Saved);
    model.SetStepText(mpBase, 1, 1, u"9,000"_s);
    prompts->Answers = {idNo};
    EXPECT_TRUE(model.Close(model.Entry()));
    ASSERT_TRUE(model.Stored());
    EXPECT_EQ(model.Stored()->Zone[1].Rank[1].Base.RoomCharge, Currency(7000));
    EXPECT_EQ(model.Stored()->Zone[1].Rank[1].Base.StepCharge[1], Currency());
}

TEST_F(ModePresetModelTest, QuestionOnRankAndTabChanges)
{
    TPromptsInstalled prompts;
    TModePresetModel model(*Charges, nullptr, 2, GappedMode());
    // キャンセル keeps the rank; いいえ moves on and keeps what the step grid took.
    model.SetStepText(mpBase, 1, 1, u"8000"_s);
    // The answers are used up in order: Cancel for the first attempt to leave rank 1, No for the
    // second.
    prompts->Answers = {idCancel, idNo};
    EXPECT_FALSE(model.SelectRank(2, model.Entry()));
    EXPECT_EQ(model.Rank(), 1);
    EXPECT_TRUE(model.SelectRank(2, model.Entry()));
    EXPECT_EQ(model.Rank(), 2);
    EXPECT_FALSE(model.Modified());
    // "No" on a rank change skips the saving but does not undo the step edit, which stays in the
    // working copy and could still go out with a later save.
    EXPECT_EQ(model.WorkingCopy().Zone[1].Rank[1].Base.StepCharge[1], Currency(8000));
    // いいえ on a tab change reads the mode again: the step edit of rank 1 is gone.
    model.SetStepText(mpBase, 0, 1, u"3名迄"_s);
    prompts->Answers = {idNo};
    EXPECT_TRUE(model.SelectTab(1, model.Entry()));
    EXPECT_EQ(model.WorkingCopy().Zone[1].Rank[1].Base.StepCharge[1], Currency());
    // はい saves the shown rank before the change.
    model.SetModified();
    prompts->Answers = {idYes};
    // The entry belongs to the rank being left. Rank 2 is on show in tab 1, so the 6000 is stored
    // under zone 3, rank 2, and only then does rank 3 come up.
    EXPECT_TRUE(model.SelectRank(3, PerTable(" 2:00", 6000)));
    EXPECT_EQ(StoredMode(2).Zone[3].Rank[2].Base.RoomCharge, Currency(6000));
    EXPECT_EQ(StoredMode(2).Zone[3].Rank[2].Base.Time, 120);
    // Nothing asked without edits.
    const size_t asked = prompts->Prompts.size();
    // The preceding save cleared the modified flag, so this change of rank goes through without a
    // question.
    EXPECT_TRUE(model.SelectRank(4, model.Entry()));
    EXPECT_EQ(prompts->Prompts.size(), asked);
    EXPECT_EQ(prompts->Prompts.front().Text, ChargeChangedQuestion);
    EXPECT_EQ(prompts->Prompts.front().Flags, mbYesNoCancel);
}

TEST_F(ModePresetModelTest, BadTimeIsWarnedAndNothingStored)
{
    TPromptsInstalled prompts;
    TModePresetModel model(*Charges, Sockets(), 2, GappedMode());
    model.SetModified();
    EXPECT_EQ(model.Register(PerTable("25:00", 7000)), TModeSave::BadBaseTime);
    // The base time is valid here, so it is the extension that fails: 75 is no minute of an hour.
    TRankEntry badExtension = PerTable(" 1:00", 7000);
    badExtension.Extend.TimeText = u"1:75"_s;
    EXPECT_EQ(model.Register(badExtension), TModeSave::BadExtendTime);
    ASSERT_EQ(prompts->Prompts.size(), 2u);
    EXPECT_EQ(prompts->Prompts[0].Text, BadTimeText);
    // A refused time leaves the edit pending, with nothing stored and nothing announced.
    EXPECT_TRUE(model.Modified());
    EXPECT_FALSE(model.Stored());
    EXPECT_TRUE(ReceivedNotices().empty());
    EXPECT_EQ(StoredMode(2).Zone[1].Rank[1].Base.RoomCharge, Currency());
}

TEST_F(ModePresetModelTest, OtherMethodsKeepTheirValuesAndSaveAnnounces)
{
    TModePresetModel model(*Charges, Sockets(), 2, GappedMode());
    // Row 0 of the step grid holds the number of persons a step reaches up to, row 1 its charge;
    // the last argument is the step.
    model.SetStepText(mpBase, 0, 1, u"2"_s);
    model.SetStepText(mpBase, 1, 1, u"6,000"_s);
    EXPECT_EQ(model.StepText(mpBase, 0, 1, false), u"  2名迄"_s);
    EXPECT_EQ(model.StepText(mpBase, 1, 1, false), u" 6,000"_s);
    // The final argument asks for the editing form, which drops the thousands separator but keeps
    // the padding.
    EXPECT_EQ(model.StepText(mpBase, 1, 1, true), u"  6000"_s);
    // Text that is no number leaves the step's charge at zero.
    model.SetStepText(mpBase, 1, 2, u"abc"_s);
    EXPECT_EQ(model.WorkingCopy().Zone[1].Rank[1].Base.StepCharge[2], Currency());
    // "段階制" switched to "テーブル単位" before saving: the steps stay.
    ASSERT_EQ(model.Register(PerTable(" 1:00", 7000)), TModeSave::Saved);
    // Only the charges are announced from this screen; the settings notice comes from the grid's
    // save.
    EXPECT_EQ(ReceivedNotices(), (std::vector<quint8>{scRoomChargePreset}));
    const TChargeCalcPreset base = StoredMode(2).Zone[1].Rank[1].Base;
    EXPECT_EQ(base.CalcMethod, ccmRoom);
    EXPECT_EQ(base.RoomCharge, Currency(7000));
    // Switching the method does not clear the values of the other methods, so going back to steps
    // finds them again.
    EXPECT_EQ(base.StepPerson[1], 2);
    EXPECT_EQ(base.StepCharge[1], Currency(6000));
}

// ---------------------------------------------------------------- member-class discounts

struct TFieldsCase {
    TDiscountMethod Method;
    TDiscountFields Fields;
};

// Checks which input fields go with a discount method, without a window or a database.
class DiscountFieldsTest : public ::testing::TestWithParam<TFieldsCase> {};

TEST_P(DiscountFieldsTest, EnablesTheMethodsFields)
{
    const TDiscountFields f = DiscountFields(GetParam().Method), e = GetParam().Fields;
    EXPECT_EQ(f.Amount, e.Amount);
    EXPECT_EQ(f.Rate, e.Rate);
    EXPECT_EQ(f.Rounding, e.Rounding);
    EXPECT_EQ(f.Time, e.Time);
}

// A field not named in the braces keeps its default, so the empty braces of dcmNone expect no
// field to be enabled.
INSTANTIATE_TEST_SUITE_P(Methods, DiscountFieldsTest, ::testing::Values(
    TFieldsCase{dcmNone, {}},
    TFieldsCase{dcmFixedPrice, {.Amount = true}},
    TFieldsCase{dcmTotalRate, {.Rate = true, .Rounding = true}},
    TFieldsCase{dcmFoodRate, {.Rate = true, .Rounding = true}},
    TFieldsCase{dcmTimeRange, {.Time = true}}));

TEST_F(ChargeModelsTest, StoredDiscountKeepsLimitAndMarksTheGrid)
{
    TChargePreset p = Charges->GetModePreset(3);
    // The limit is put in the preset beforehand, because Store() does not take it from the
    // discount it is given: the 9 below is ignored and the 2 survives, in the model and in the
    // table.
    p.MemberClassDiscount[5].Limit = 2;
    TMClassDiscountModel model(3, p);
    TDiscountPreset d;
    d.Method = dcmFixedPrice;
    d.Amount = Currency(1000);
    d.Limit = 9;
    model.Store(5, d);
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(model.Discount(5).Amount, Currency(1000));
    EXPECT_EQ(model.Discount(5).Limit, 2);
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    // The changed copy differs from what the grid loaded, so SetMode marks the grid modified,
    // unlike putting back an equal record.
    grid.SetMode(3, model.WorkingCopy());
    EXPECT_TRUE(grid.Modified());
    grid.Save();
    EXPECT_EQ(StoredMode(3).MemberClassDiscount[5].Method, dcmFixedPrice);
    EXPECT_EQ(StoredMode(3).MemberClassDiscount[5].Limit, 2);
}

// ---------------------------------------------------------------- round trip

// A mode taken through the editing models and the tables prices a visit exactly as the same
// mode built in code: one case per calculation method of the base period.
struct TRoundTripCase {
    const char* Name;
    TChargeCalcMethod Method;
    int Persons;
    int Charge;   // the hand-worked charge of the stay
};

// Takes one mode along two routes, through the screens and tables and directly in code, and prices
// the same visit with both.
class RoundTripTest : public ModePresetModelTest, public ::testing::WithParamInterface<TRoundTripCase> {
protected:
    // Zone 1 from 20:00, zone 2 from 01:00; ranks 1 and 2; 60-minute set, 30-minute extension.
    void Fill(TChargePreset& p, TChargeCalcMethod method) const
    {
        p.Zone[1].StartTime = 20 * 60;
        p.Zone[2].StartTime = 60;
        for (int z = 1; z <= 2; ++z)
            for (int r = 1; r <= 2; ++r) {
                TChargeRankPreset& rank = p.Zone[z].Rank[r];
                // The period is charged by the zone it starts in. The base period of the visit
                // runs from 00:20 to 01:20, past zone 2's start at 01:00, and still counts as zone
                // 1.
                rank.BorderMethod = bmStartZone;
                // Gives each pair of zone and rank its own prices: 0, 500, 1000 and 1500 on top.
                // Reading the wrong zone or rank therefore changes the total.
                const int lift = (z - 1) * 1000 + (r - 1) * 500;
                rank.Base.CalcMethod = method;
                rank.Base.Time = 60;
                rank.Base.RoomCharge = Currency(10000 + lift);
                rank.Base.PersonCharge = Currency(5000 + lift);
                rank.Base.LimitPerson = 2;
                rank.Base.LimitBaseCharge = Currency(9000 + lift);
                rank.Base.LimitExtraStep = 1;
                rank.Base.LimitExtraCharge = Currency(4000);
                rank.Base.StepPerson[1] = 2;
                rank.Base.StepCharge[1] = Currency(6000 + lift);
                rank.Base.StepPerson[2] = 4;
                rank.Base.StepCharge[2] = Currency(10000 + lift);
                rank.Base.StepExtraStep = 2;
                rank.Base.StepExtraCharge = Currency(3000);
                // The extension is charged per person whatever the base method, so the cases
                // differ in method only in the base period.
                rank.Extend.CalcMethod = ccmPerson;
                rank.Extend.Time = 30;
                rank.Extend.PersonCharge = Currency(3000 + lift);
            }
    }
    // The controls of one rank as staff fill them, from the record built in code.
    static TRankEntry Typed(const TChargeRankPreset& r)
    {
        // Copies what the rank's controls hold. The persons and charges of the single steps are
        // absent because they go in through SetStepText. The time is turned into text, so that the
        // screen's parsing is part of the round trip.
        auto period = [](const TChargeCalcPreset& c) {
            TPeriodEntry e;
            e.TimeText = MinutesEditText(c.Time);
            e.CalcMethod = c.CalcMethod;
            e.RoomCharge = c.RoomCharge;
            e.PersonCharge = c.PersonCharge;
            e.LimitPerson = c.LimitPerson;
            e.LimitBaseCharge = c.LimitBaseCharge;
            e.LimitExtraStep = c.LimitExtraStep;
            e.LimitExtraCharge = c.LimitExtraCharge;
            e.StepExtraStep = c.StepExtraStep;
            e.StepExtraCharge = c.StepExtraCharge;
            return e;
        };
        TRankEntry e;
        e.BorderMethod = r.BorderMethod;
        e.Base = period(r.Base);
        e.Extend = period(r.Extend);
        return e;
    }
    // A stay of persons guests of rank 2 from 00:20 to 01:40: the base period in zone 1, one
    // extension (01:20 to 01:50) in zone 2.
    static TRoomChargeTotal Price(const std::function<TRoomChargeTotal(const TRoomInfo&, TLateInEarlyOutList&)>& calc,
                                  int persons)
    {
        // The visit is built here once and the calculation passed in, so both routes price
        // identical rooms and guests.
        TRoomInfo room;
        room.Condition = rcStaying;
        room.ChargeRank = 2;
        room.Person = persons;
        room.CheckInTime = QDateTime(QDate(2025, 3, 8), QTime(0, 20));
        TLateInEarlyOutList guests;
        // The first guest gets a null check-in time; the others get the room's own.
        for (int i = 0; i < persons; ++i)
            guests.Get(guests.AddItem(i == 0 ? QDateTime() : room.CheckInTime, QDateTime(), 0))
                ->SetChargeRankList.AddItem(1, 0, 0, 2, QDateTime(), Currency());
        return calc(room, guests);
    }
};

TEST_P(RoundTripTest, ScreensAndCalculatorAgree)
{
    const TRoundTripCase& c = GetParam();
    // Starts from the stored preset of mode 1, so whatever Fill leaves alone has the same value on
    // both routes.
    TChargePreset inCode = Charges->GetModePreset(1);
    Fill(inCode, c.Method);

    // Staff: the zone starts in the grid, then each zone and rank on the charge-mode screen.
    TChargePresetModel grid(*Charges, *Settings, nullptr);
    grid.Load();
    // The zone starts come first: the charge-mode screen has tabs only for zones in use, and zone
    // 2 needs its start before tab 1 can show it.
    ASSERT_EQ(grid.SetCellText(1, ColZone1, u"20:00"_s), QString());
    ASSERT_EQ(grid.SetCellText(1, ColZone1 + 1, u"01:00"_s), QString());
    TModePresetModel mode(*Charges, nullptr, 1, grid.Mode(1));
    for (int tab = 0; tab < 2; ++tab) {
        ASSERT_TRUE(mode.SelectTab(tab, mode.Entry()));
        for (int r = 1; r <= 2; ++r) {
            ASSERT_TRUE(mode.SelectRank(r, mode.Entry()));
            const TChargeRankPreset& want = inCode.Zone[mode.Zone()].Rank[r];
            // The steps go in before Register, which saves them along with the rank. Typed
            // afterwards, they would leave the mode modified and the next SelectRank would ask a
            // question.
            for (int s = 1; s <= 2; ++s) {
                mode.SetStepText(mpBase, 0, s, QString::number(want.Base.StepPerson[s]));
                mode.SetStepText(mpBase, 1, s, want.Base.StepCharge[s].ToYenString());
            }
            ASSERT_EQ(mode.Register(Typed(want)), TModeSave::Saved);
        }
    }
    ASSERT_TRUE(mode.Stored());
    // The grid still has its copy from before the ranks were registered. It has to take the stored
    // mode first, or its save would write that older copy over the new charges.
    grid.SetMode(1, *mode.Stored());
    grid.Save();

    // The floor's terminal reads the tables afresh.
    TChargePresetDataModule floor(Db());
    // Fixed answers replace the floor's own lookups: mode 1 at every time, rank 2, the table
    // occupied and automatic charging on. Both calculations use this one context.
    TRoomChargeContext context{.ChargeMode = [](const QDateTime&) { return 1; },
                               .DefaultChargeRank = [](int, bool) { return 2; },
                               .RoomCondition = [](int) { return rcStaying; },
                               .DisableAutoCalcCharge = [] { return false; }};
    floor.SetCalcContext(context);
    TChargePresetTable presets;
    presets[1] = inCode;
    // The relative starts are derived values that Fill does not set. Without them the zones after
    // midnight could not be placed behind zone 1, 01:00 being a smaller minute of the day than
    // 20:00.
    CalcZoneRelativeStart(presets[1]);
    const QDateTime out(QDate(2025, 3, 8), QTime(1, 40));
    const TRoomChargeTotal viaScreens = Price(
        [&](const TRoomInfo& room, TLateInEarlyOutList& guests) { return floor.CalcTotalRoomCharge(room, out, &guests, false); },
        c.Persons);
    const TRoomChargeTotal inCodeTotal = Price(
        [&](const TRoomInfo& room, TLateInEarlyOutList& guests) {
            return TRoomChargeCalc(presets, context).CalcTotalRoomCharge(room, out, &guests, false);
        },
        c.Persons);
    EXPECT_EQ(viaScreens.Charge, inCodeTotal.Charge);
    EXPECT_EQ(viaScreens.RoomChargeCount, inCodeTotal.RoomChargeCount);
    // The two routes agreeing would not reveal an error they share, so the total is also held
    // against the figure worked by hand.
    EXPECT_EQ(viaScreens.Charge, Currency(c.Charge));
}

// Rank 2 in zone 1 adds 500 to each base price; the extension lies in zone 2 at
// 3000 + 1000 + 500 = 4500 per person.
INSTANTIATE_TEST_SUITE_P(Methods, RoundTripTest, ::testing::Values(
    // 10500 for the table, once (the first guest carries the table charge).
    TRoundTripCase{"PerTable", ccmRoom, 2, 10500 + 2 * 4500},
    TRoundTripCase{"PerPerson", ccmPerson, 2, 2 * 5500 + 2 * 4500},
    // 3 persons: the second step, 10500.
    TRoundTripCase{"Stepped", ccmStep, 3, 10500 + 3 * 4500},
    // 3 persons, capacity 2: 9500 + one group of 1 beyond at 4000.
    TRoundTripCase{"Capacity", ccmLimit, 3, 9500 + 4000 + 3 * 4500},
    // Each of 3 persons pays the step of 3 present.
    TRoundTripCase{"SteppedPerPerson", ccmStepPerson, 3, 3 * 10500 + 3 * 4500}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
