/*
 * Writes the rows a new database starts with and adds or corrects fixed rows in an existing one.
 * The defaults are functions that answer lists, which the writers walk; most inserts go through
 * TRowInsert, one prepared statement per table. WriteInitialData writes its tables in a single
 * transaction, all or nothing; the Authority rows are not among them and come from
 * AppendMissingAuthority. The smaller writers can be run again, because they look for a row first
 * or update it in place. Each writer ends the transaction it is given, so changes a caller left
 * open in it are ended too.
 */
#include "schema/InitialData.h"

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QVariant>
#include <initializer_list>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The number written with full-width digits, as the numbered placeholder names show it.
QString ZenkakuNumber(int number) { return ToZenkaku(QString::number(number)); }

// Chooses the setter by the type the QVariant holds. An int, a 64-bit integer and a bool share one
// path, so true is bound as 1; a type not named here is handed to SetValue as it is.
void BindValue(TParam& param, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: param.SetString(value.toString()); break;
    case QMetaType::Double: param.SetDouble(value.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: param.SetInteger(value.toLongLong()); break;
    default: param.SetValue(value); break;
    }
}

// One prepared INSERT of fixed columns; every value is bound as a parameter.
class TRowInsert {
public:
    TRowInsert(TTransaction& tr, const QString& table, std::initializer_list<const char*> columns)
        : FQuery(tr, InsertText(table, columns))
    {
        // Kept in the order of the columns, because Row matches values to columns by position
        // alone.
        for (const char* column : columns)
            FParams.push_back(QString::fromLatin1(column));
    }

    // Takes one value per column, in the constructor's order. The index into FParams follows the
    // number of values, so a row must not have more values than there are columns. The compiler
    // cannot notice a wrong order or count.
    void Row(std::initializer_list<QVariant> values)
    {
        int i = 0;
        for (const QVariant& value : values)
            BindValue(FQuery.Param(FParams[i++]), value);
        FQuery.Execute();
    }

private:
    // Static because the constructor calls it while FQuery is being initialised, before FParams
    // exists. For table T with columns A and B it gives INSERT INTO "T" ("A", "B") VALUES (:A,
    // :B). The quotes are needed because Firebird folds unquoted names to upper case and would not
    // find mixed-case ones.
    static QString InsertText(const QString& table, std::initializer_list<const char*> columns)
    {
        QStringList names, params;
        for (const char* column : columns) {
            names << u"\""_s + QString::fromLatin1(column) + u"\""_s;
            params << u":"_s + QString::fromLatin1(column);
        }
        return u"INSERT INTO \""_s + table + u"\" ("_s + names.join(u", "_s) + u") VALUES ("_s
               + params.join(u", "_s) + u")"_s;
    }

    TQuery FQuery;
    QStringList FParams;
};

// Joins a transaction that is already active instead of starting another. Whatever the caller
// changed in it before is then committed or rolled back together with the new work.
void EnsureStarted(TTransaction& tr)
{
    if (!tr.Active())
        tr.Start();
}

// Runs `work` in the transaction and commits; a failure rolls back and passes on.
template <typename Work>
void InOneTransaction(TTransaction& tr, Work&& work)
{
    // Stands outside the try: when the start itself fails there is nothing to roll back.
    EnsureStarted(tr);
    try {
        work();
        tr.Commit();
    } catch (...) {
        // The transaction may be over already when the exception arrives, so it is rolled back
        // only while active. The bare throw below keeps the exception's type, which
        // WriteInitialData needs to catch EDatabaseError.
        if (tr.Active())
            tr.Rollback();
        throw;
    }
}

// One row of ResultLevel. The bounds are doubles, so BindValue sends them as floating-point
// values.
struct TResultLevelRow {
    int LevelNo;
    double LowerLevel;
    double UpperLevel;
};

// Levels 0 to 5 (a new database has these) and the percentage levels 100 to 105.
const std::vector<TResultLevelRow>& ResultLevelRows()
{
    // The order counts: WriteRows takes the first six entries as the levels of a new database, so
    // a further level belongs after them. The list is static, so begin() and end() taken from two
    // separate calls belong to the same vector.
    static const std::vector<TResultLevelRow> rows = {
        {0, 3, 0}, {1, 2, 3}, {2, 1, 2}, {3, 0, 1}, {4, 0, 0}, {5, 8, 0},
        {100, 75, 100}, {101, 50, 75}, {102, 30, 50}, {103, 10, 30}, {104, 10, 10}, {105, 8, 0},
    };
    return rows;
}

// Inserts the levels of [first, last) that the table does not hold yet.
void InsertResultLevels(TTransaction& tr, std::vector<TResultLevelRow>::const_iterator first,
                        std::vector<TResultLevelRow>::const_iterator last)
{
    // Both statements are prepared once and used again for each level; only the parameters change.
    TQuery find(tr, u"SELECT 1 FROM \"ResultLevel\" WHERE \"LevelNo\"=:LevelNo"_s);
    TRowInsert insert(tr, u"ResultLevel"_s, {"LevelNo", "LowerLevel", "UpperLevel"});
    for (auto row = first; row != last; ++row) {
        find.Param(u"LevelNo"_s).SetInteger(row->LevelNo);
        // Only the level number is looked for, so a level whose bounds were changed keeps them.
        // The query is closed before the insert and before the next round sets its parameter.
        const bool exists = find.OpenFirst();
        find.Close();
        if (!exists)
            insert.Row({row->LevelNo, row->LowerLevel, row->UpperLevel});
    }
}

// Shared by WriteRows and WriteGuideMasterData, so a new database and an older one get the same
// row. The temporary is prepared, run once and destroyed within the statement.
void InsertGuideZero(TTransaction& tr)
{
    TRowInsert(tr, u"GuideMaster"_s, {"GuideNo", "GuideName"}).Row({0, u"指定なし"_s});
}

// Sets `table` through the caller's reference before each group of inserts, so that
// WriteInitialData can name the table that failed. Apart from ResultLevel, rows are inserted
// without looking for existing ones, so the tables are expected to be empty. The inner blocks end
// each prepared statement before the next table begins.
void WriteRows(TTransaction& tr, QString& table)
{
    table = u"SharePresetData"_s;
    {
        TRowInsert insert(tr, table, {"DataID", "DataName", "StringData"});
        // The key is both the enum value and the DataID, so a preset's stored number is its value
        // in TSharePreset. Reordering that enum would make stored rows stand for other presets.
        for (int key = 0; key < SharePresetCount; ++key) {
            const auto preset = static_cast<TSharePreset>(key);
            insert.Row({key, SharePresetName(preset), SharePresetDefault(preset)});
        }
    }

    table = u"WeekMode"_s;
    {
        TRowInsert insert(tr, table, {"Week", "Mode"});
        for (int week = 0; week <= 8; ++week)
            insert.Row({week, 1});
    }

    table = u"MemberClass"_s;
    {
        TRowInsert insert(tr, table, {"ClassCode", "Name"});
        // PointPreset and MemberDiscount below hold a row for each of these classes, 0 to 99. The
        // three bounds have to change together.
        for (int code = 0; code <= 99; ++code)
            insert.Row({code, u"会員区分"_s + ZenkakuNumber(code)});
    }

    table = u"MemberCategory"_s;
    {
        TRowInsert insert(tr, table, {"Category", "Name"});
        for (const auto& [category, name] : MemberCategoryDefaults())
            insert.Row({category, name});
    }

    table = u"ChargeRankName"_s;
    {
        TRowInsert insert(tr, table, {"RankCode", "RankName"});
        for (int rank = 1; rank <= 20; ++rank)
            insert.Row({rank, u"料金ランク"_s + QString::number(rank)});
    }

    table = u"PasswordList"_s;
    {
        TRowInsert insert(tr, table, {"Level", "PasswordStr"});
        insert.Row({1, u""_s});
        insert.Row({2, u""_s});
        insert.Row({3, u"6137"_s});
    }

    table = u"TicketPreset"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name"});
        // Codes count from 0 but names from 1: code 0 is 割引券1 and code 99 is 割引券100.
        for (int code = 0; code <= 99; ++code)
            insert.Row({code, u"割引券"_s + QString::number(code + 1)});
    }

    table = u"KinkenPreset"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name"});
        // The same shift as for the tickets: code 0 is 金券1.
        for (int code = 0; code <= 99; ++code)
            insert.Row({code, u"金券"_s + QString::number(code + 1)});
    }

    table = u"PointPreset"_s;
    {
        TRowInsert insert(tr, table, {"MemberClass", "NextClass"});
        // Each class names itself as its NextClass, so by default no class leads on to a different
        // one.
        for (int memberClass = 0; memberClass <= 99; ++memberClass)
            insert.Row({memberClass, memberClass});
    }

    table = u"RoomClass"_s;
    {
        TRowInsert insert(tr, table, {"ClassCode", "ClassName"});
        // Stops at 97 because 98 and 99 get names of their own below; running on to 99 would
        // insert those two codes twice.
        for (int code = 0; code <= 97; ++code)
            insert.Row({code, u""_s});
        insert.Row({98, u"ビリヤード"_s});
        insert.Row({99, u"カウンター"_s});
    }

    table = u"RoomPreset"_s;
    {
        TRowInsert insert(tr, table, {"RoomPointer", "DIOPort", "DisplayPointer"});
        // All three columns start out equal: pointer 5 has DIOPort 5 and DisplayPointer 5.
        for (int pointer = 0; pointer <= 127; ++pointer)
            insert.Row({pointer, pointer, pointer});
        // Row 128 follows on from 0 to 127 but fills other columns, so it needs a second
        // statement. DisplayPointer is not in that list and is left to the column's default.
        TRowInsert front(tr, table, {"RoomPointer", "RoomName", "Capacity", "DIOPort"});
        front.Row({128, u"フロント販売"_s, 99, 128});
    }

    table = u"CompanionRank"_s;
    TRowInsert(tr, table, {"RankNo", "Name"}).Row({0, u"レギュラー"_s});

    table = u"KintaiReigaiName"_s;
    {
        // A new database has the codes up to the cancellations; the bulk codes come later.
        TRowInsert insert(tr, table, {"Code", "Name"});
        // Filters by code and not by position, so the order of KintaiReigaiNames does not matter.
        for (const TReigaiCodeName& item : KintaiReigaiNames())
            if (item.Code <= krShojiCancel)
                insert.Row({item.Code, item.Name});
    }

    table = u"ShojiName"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Kind", "Name"});
        // Codes 1 to 4 are written here and NumberedShojiNames goes on from 5, so no code comes
        // twice. The numbered ones share kind 2 with code 4.
        insert.Row({1, 0, u"送迎１"_s});
        insert.Row({2, 0, u"送迎２"_s});
        insert.Row({3, 1, u"ヘアメイク"_s});
        insert.Row({4, 2, u"ドレス"_s});
        for (const auto& [code, name] : NumberedShojiNames())
            insert.Row({code, 2, name});
    }

    table = u"UriageClass"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name", "Tax1Flag"});
        for (const TUriageClassDefault& row : UriageClassDefaults())
            insert.Row({row.Code, row.Name, row.Tax1Flag});
    }

    table = u"SeisanClass"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name", "Tsurisen"});
        // The list holds a bool; the column receives 1 or 0.
        for (const TSeisanClassDefault& row : SeisanClassDefaults())
            insert.Row({row.Code, row.Name, row.Tsurisen ? 1 : 0});
    }

    table = u"CreditCardFee"_s;
    {
        TRowInsert insert(tr, table, {"Code", "CardFee"});
        for (const auto& [code, fee] : CreditCardFeeDefaults())
            insert.Row({code, fee});
    }

    table = u"AdvanceCharge"_s;
    {
        TRowInsert insert(tr, table, {"Code"});
        // Only the code is given, so any other column takes its default. The rows exist from the
        // start, ready to be updated.
        for (int code = 1; code <= 20; ++code)
            insert.Row({code});
    }

    table = u"MaterialClass"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name"});
        // Here the number in the name is the code itself, not one more as with the tickets: code 0
        // is 素材区分0.
        for (int code = 0; code <= 99; ++code)
            insert.Row({code, u"素材区分"_s + QString::number(code)});
    }

    table = u"MenuClass"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name"});
        for (int code = 0; code <= 99; ++code)
            insert.Row({code, u"商品区分"_s + QString::number(code)});
    }

    table = u"ChargeMode"_s;
    {
        TRowInsert insert(tr, table, {"ModeNo", "ModeName"});
        // The modes run from 1 to 16. MemberDiscount, ChargeTimeZone, ChargeRank and
        // StepChargePreset repeat this bound to hold rows for each mode, so a change here has to
        // reach them as well.
        for (int mode = 1; mode <= 16; ++mode)
            insert.Row({mode, u"料金モード"_s + ZenkakuNumber(mode)});
    }

    table = u"MemberDiscount"_s;
    {
        TRowInsert insert(tr, table, {"ModeNo", "MemberClass"});
        // One row for each pair: 16 modes by 100 classes make 1,600 rows.
        for (int mode = 1; mode <= 16; ++mode)
            for (int memberClass = 0; memberClass <= 99; ++memberClass)
                insert.Row({mode, memberClass});
    }

    table = u"ChargeTimeZone"_s;
    {
        // Zone 1 starts at 15:00; 9999 marks a zone not in use.
        TRowInsert insert(tr, table, {"ModeNo", "ZoneNo", "StartTime"});
        // StartTime counts minutes from midnight: 15 times 60 is 900. Zones 2 to 5 of each mode
        // start out unused.
        for (int mode = 1; mode <= 16; ++mode)
            for (int zone = 1; zone <= 5; ++zone)
                insert.Row({mode, zone, zone == 1 ? 900 : 9999});
    }

    table = u"ChargeRank"_s;
    {
        TRowInsert insert(tr, table, {"ModeNo", "ZoneNo", "RankNo"});
        // 16 modes, 5 zones and 20 ranks make 1,600 rows. The ranks are the codes 1 to 20 written
        // to ChargeRankName above.
        for (int mode = 1; mode <= 16; ++mode)
            for (int zone = 1; zone <= 5; ++zone)
                for (int rank = 1; rank <= 20; ++rank)
                    insert.Row({mode, zone, rank});
    }

    table = u"StepChargePreset"_s;
    {
        TRowInsert insert(tr, table, {"ModeNo", "ZoneNo", "RankNo", "StepNo"});
        // The ChargeRank combinations again, each with 8 steps: 12,800 rows through one prepared
        // statement.
        for (int mode = 1; mode <= 16; ++mode)
            for (int zone = 1; zone <= 5; ++zone)
                for (int rank = 1; rank <= 20; ++rank)
                    for (int step = 1; step <= 8; ++step)
                        insert.Row({mode, zone, rank, step});
    }

    table = u"ResultLevel"_s;
    // The first six entries are levels 0 to 5. Levels 100 to 105 are left to WriteResultLevelData.
    InsertResultLevels(tr, ResultLevelRows().begin(), ResultLevelRows().begin() + 6);

    table = u"GuideMaster"_s;
    InsertGuideZero(tr);

    table = u"SuitouOutKind"_s;
    {
        TRowInsert insert(tr, table, {"Code", "Name"});
        for (const auto& [code, name] : FixedSuitouOutKinds())
            insert.Row({code, name});
    }
}

} // namespace

// The list is not sorted by code, since 52 to 54 follow 90, so a row has to be found by its Code
// and not by its place. Tax1Flag is 0 for 51, 60, 9998 and 9999, and 2 for the others.
const std::vector<TUriageClassDefault>& UriageClassDefaults()
{
    static const std::vector<TUriageClassDefault> rows = {
    {0, u"テーブル料"_s, 2},
    {1, u"テーブル料包括分"_s, 2},
    {2, u"テーブル料調整分"_s, 2},
    {3, u"ルームチャージ"_s, 2},
    {10, u"ドリンク料"_s, 2},
    {15, u"ボトル料"_s, 2},
    {20, u"フード料"_s, 2},
    {30, u"商品代"_s, 2},
    {40, u"登録料"_s, 2},
    {41, u"会費"_s, 2},
    {42, u"再発行手数料"_s, 2},
    {43, u"休会手数料"_s, 2},
    {50, u"その他"_s, 2},
    {51, u"その他収入"_s, 0},
    {60, u"預り金"_s, 0},
    {61, u"値引き"_s, 2},
    {62, u"テーブル料割引"_s, 2},
    {63, u"飲食料割引"_s, 2},
    {80, u"会員区分割引"_s, 2},
    {90, u"ポイント割引"_s, 2},
    {52, u"サービス料"_s, 2},
    {53, u"指名料"_s, 2},
    {54, u"Ｃ手数料"_s, 2},
    {200, u"現金割引"_s, 2},
    {9998, u"消費税等"_s, 0},
    {9999, u"特別地方消費税"_s, 0},
    };
    return rows;
}

// Tsurisen is set in every row, so WriteRows stores 1 throughout. Codes 101 to 114 lie in the
// range 100 to 199, for which CreditCardFeeDefaults gives a fee row under the same code.
const std::vector<TSeisanClassDefault>& SeisanClassDefaults()
{
    static const std::vector<TSeisanClassDefault> rows = {
    {0, u"現金"_s, true},
    {10, u"訂正返金"_s, true},
    {20, u"訂正追加"_s, true},
    {101, u"ＶＩＳＡ"_s, true},
    {102, u"ＪＣＢ"_s, true},
    {103, u"バンク"_s, true},
    {104, u"ユニオン"_s, true},
    {105, u"ＤＣ"_s, true},
    {106, u"ダイナース"_s, true},
    {107, u" その他"_s, true},
    {108, u"ＮＩＣＯＳ"_s, true},
    {109, u"ＭＡＳＴＥＲ"_s, true},
    {110, u"ミリオン"_s, true},
    {111, u"ｱﾒﾘｶﾝ ｴｷｽﾌﾟﾚｽ"_s, true},
    {112, u"ＵＣ"_s, true},
    {113, u"ＰａｙＰａｙ"_s, true},
    {114, u"電子マネー２"_s, true},
    {200, u"売掛金"_s, true},
    {300, u"立替金"_s, true},
    {400, u"ポイントカード"_s, true},
    {500, u"金券"_s, true},
    {600, u"お釣り"_s, true},
    {700, u"お釣り(前受返金)"_s, true},
    {800, u"前受金"_s, true},
    {900, u"値引き"_s, true},
    };
    return rows;
}

// The code identifies a row: AppendMissingAuthority compares nothing else, so a caption or level
// changed here does not reach a database that already holds the code. Each code may stand here
// only once, because that function reads the existing codes before it inserts and would write a
// repeated one twice. The old codes of MergedAuthorityPairs must stay out, or they would be added
// again after the merge deleted them.
const std::vector<TAuthorityDefault>& AuthorityDefaults()
{
    static const std::vector<TAuthorityDefault> rows = {
    {10001, u"EndProcess"_s, u"業務終了"_s, 0},
    {10002, u"QuitProcess"_s, u"業務中断"_s, 0},
    {10003, u"PointEdit"_s, u"ポイント修正"_s, 3},
    {10004, u"CheckInTimeModifyForm"_s, u"来店時刻変更"_s, 0},
    {10005, u"ChargeRankHenkouForm"_s, u"変更・確認"_s, 0},
    {10006, u"NsuuHenkouForm"_s, u"人数変更"_s, 0},
    {10007, u"ReceiptReprintSubForm"_s, u"領収証再発行"_s, 3},
    {10008, u"EditOrderBackForm"_s, u"オーダーバック修正"_s, 3},
    {10009, u"ComeCountEdit"_s, u"来店回数修正"_s, 3},
    {20001, u"RestTimeEntryForm"_s, u"休憩時間入力"_s, 2},
    {20002, u"CashInOutEditForm"_s, u"現金出納訂正処理"_s, 3},
    {20003, u"NominateEditForm"_s, u"指名キャスト訂正処理"_s, 3},
    {20004, u"OrderBackAdjustForm"_s, u"キャストバック調整"_s, 3},
    {20005, u"KintaiAdjustEntryForm"_s, u"出退勤時間調整"_s, 3},
    {20006, u"CastSalesAdjustForm"_s, u"キャスト売上調整"_s, 3},
    {30008, u"PointResultReportForm"_s, u"ポイント成績表"_s, 3},
    {30009, u"HibetuPointResultForm"_s, u"日別ポイント成績表"_s, 3},
    {30010, u"OrderBackGeppouForm"_s, u"個別ｵｰﾀﾞｰﾊﾞｯｸ期間集計"_s, 3},
    {30011, u"CompanionSalaryFormA"_s, u"個別キャスト給与集計"_s, 3},
    {30012, u"StaffSalaryFormA"_s, u"個別スタッフ給与集計"_s, 3},
    {30013, u"CompanionSalaryFormB"_s, u"キャスト給与期間集計"_s, 3},
    {30014, u"StaffSalaryFormB"_s, u"スタッフ給与期間集計"_s, 3},
    {30015, u"SetChargeGeppouForm"_s, u"個別セット売上集計表"_s, 3},
    {30016, u"JissekiShuukeiForm"_s, u"売上実績集計"_s, 3},
    {30017, u"JoshiRankForm"_s, u"キャストランク集計"_s, 3},
    {30018, u"CompanionSalaryFormC"_s, u"個別給与期間集計"_s, 3},
    {30019, u"GuideReportForm"_s, u"案内所売上集計"_s, 3},
    {30020, u"CompanionSalaryCompareForm"_s, u"暫定給比率"_s, 3},
    {30021, u"CompanionSalaryCSVExportForm"_s, u"キャスト成績CSV出力"_s, 3},
    {30022, u"DeleteReceiptListForm"_s, u"削除伝票一覧"_s, 3},
    {30023, u"KobetsuKintaiGeppouForm"_s, u"個別出退勤月報"_s, 3},
    {30024, u"MonthlyCompanionResultForm"_s, u"キャスト成績月報"_s, 3},
    {30025, u"DailyCompanionResultForm"_s, u"キャスト成績日報"_s, 3},
    {30026, u"KaikeiListForm"_s, u"会計リスト表示"_s, 3},
    {30027, u"TatekaekinNippouForm"_s, u"立替金日報"_s, 3},
    {30028, u"MishuukinListForm"_s, u"担当者別未収金リスト"_s, 3},
    {30029, u"CastSalesForm"_s, u"キャスト別売上"_s, 3},
    {30030, u"ZanteiSonnekiForm"_s, u"暫定損益計算表"_s, 3},
    {80001, u"QRCodePrintForm"_s, u"２次元バーコード取得印刷"_s, 3},
    {90001, u"RoomPresetForm"_s, u"テーブル情報設定"_s, 0},
    {90003, u"MenuItemPresetForm"_s, u"商品メニュー設定"_s, 0},
    {90005, u"ReigaiDisplayForm"_s, u"例外処理記録表示"_s, 0},
    {90006, u"CalendarPresetForm"_s, u"カレンダー設定"_s, 0},
    {90007, u"PointPresetForm"_s, u"ポイント処理設定"_s, 0},
    {90008, u"TicketPresetForm"_s, u"割引券設定"_s, 0},
    {90009, u"TaxPresetForm"_s, u"税金関係設定"_s, 0},
    {90011, u"CardSettingForm"_s, u"カードイメージ設定"_s, 0},
    {90012, u"LoungePresetForm"_s, u"ラウンジ設定"_s, 0},
    {90013, u"SystemPresetForm"_s, u"システム制御項目設定"_s, 0},
    {90014, u"ReceiptPresetForm"_s, u"レシートプリンタ設定"_s, 0},
    {90015, u"TenpoInfoForm"_s, u"店舗情報設定"_s, 0},
    {90016, u"UriageClassPresetForm"_s, u"売上区分設定"_s, 3},
    {90019, u"AuthorityPresetForm"_s, u"処理権限レベル設定"_s, 3},
    {90020, u"PasswordPresetForm"_s, u"パスワード設定"_s, 3},
    {90021, u"KintaiReigaiDisplayForm"_s, u"出退勤例外処理記録"_s, 3},
    {90022, u"AdvanceChargePresetForm"_s, u"前受追加料金設定"_s, 3},
    // Screens that check their level without a row of their own had level 0: they keep it.
    {90023, u"ChargePresetForm"_s, u"料金設定"_s, 0},
    {90024, u"ModePresetForm"_s, u"料金モード設定"_s, 0},
    {90025, u"JissekiShuukeiPresetForm"_s, u"実績集計設定"_s, 0},
    {90026, u"KinkenPresetForm"_s, u"金券設定"_s, 0},
    {90403, u"MaterialLinkEntryForm"_s, u"使用素材数量入力"_s, 0},
    {91001, u"RoomClassPresetForm"_s, u"テーブル種別設定"_s, 0},
    {91002, u"ChargeRankNamePresetForm"_s, u"料金ランク名設定"_s, 0},
    {91003, u"MemberClassPresetForm"_s, u"会員区分設定"_s, 0},
    {91004, u"MenuClassPresetForm"_s, u"商品区分設定"_s, 0},
    {91006, u"CompanionEntryForm"_s, u"キャスト設定"_s, 0},
    {91007, u"CompanionRankEntryForm"_s, u"キャスト区分設定"_s, 0},
    {91008, u"StaffEntryForm"_s, u"スタッフ設定"_s, 0},
    {91009, u"ShojiPresetForm"_s, u"諸事金額設定"_s, 3},
    {91010, u"GuidePresetForm"_s, u"案内所設定"_s, 3},
    {91011, u"PointBackGraphForm"_s, u"月間ポイント比較グラフ"_s, 3},
    {91012, u"TatekaeKindPresetForm"_s, u"立替金項目設定"_s, 3},
    {91013, u"CreditCardPresetForm"_s, u"クレジットカード設定"_s, 3},
    {91014, u"CategoryPresetForm"_s, u"会員分類設定"_s, 0},
    // The cash-out kinds ask for the level of the other cash and guide masters.
    {91015, u"SuitouOutKindPresetForm"_s, u"出金項目設定"_s, 3},
    {92001, u"MaterialPresetForm"_s, u"商品素材情報設定"_s, 3},
    {92002, u"MaterialClassPresetForm"_s, u"素材区分設定"_s, 3},
    {92003, u"VendorPresetForm"_s, u"仕入先情報設定"_s, 3},
    {92004, u"SiireSelectForm"_s, u"仕入伝票入力"_s, 3},
    {92005, u"RealStockEntryForm"_s, u"棚卸実在庫入力"_s, 3},
    {92006, u"MenuLossEntryForm"_s, u"商品ロス入力"_s, 3},
    {92007, u"StockListForm"_s, u"棚卸在庫一覧表"_s, 3},
    {92008, u"RealStockEditListForm"_s, u"棚卸実在庫入力履歴"_s, 3},
    {92009, u"StockCheckListForm"_s, u"棚卸チェックリスト印刷"_s, 3},
    };
    return rows;
}

// Codes 0, 1, 98 and 99 are taken, which leaves 2 to 97 free between them.
const std::vector<std::pair<int, QString>>& FixedSuitouOutKinds()
{
    static const std::vector<std::pair<int, QString>> kinds = {
        {0, u"その他"_s}, {1, u"日払い"_s}, {98, u"立替金"_s}, {99, u"売上調整"_s}};
    return kinds;
}

// Built anew on each call and returned by value. The names carry full-width digits: category 12 is
// 会員分類１２.
std::vector<std::pair<int, QString>> MemberCategoryDefaults()
{
    std::vector<std::pair<int, QString>> rows;
    for (int category = 1; category <= 20; ++category)
        rows.emplace_back(category, u"会員分類"_s + ZenkakuNumber(category));
    return rows;
}

// Starts at 5 because WriteRows names codes 1 to 4 itself. The number in the name is the code, so
// the 95 rows run from 諸事名称5 to 諸事名称99.
std::vector<std::pair<int, QString>> NumberedShojiNames()
{
    std::vector<std::pair<int, QString>> rows;
    for (int code = 5; code <= 99; ++code)
        rows.emplace_back(code, u"諸事名称"_s + QString::number(code));
    return rows;
}

std::vector<std::pair<int, int>> CreditCardFeeDefaults()
{
    // 113 and 114 are the electronic-money classes, which carry no card fee.
    std::vector<std::pair<int, int>> rows;
    // Covers the whole range, whether or not SeisanClassDefaults has a class for the code: 101 and
    // 150 both get 1, 113 gets 0.
    for (int code = 100; code <= 199; ++code)
        rows.emplace_back(code, (code == 113 || code == 114) ? 0 : 1);
    return rows;
}

// Names without codes. その他, 日払い and 売上調整 also stand in FixedSuitouOutKinds, where they have fixed
// codes, so a position in this list must not be taken for a code.
const QStringList& SuitouOutKindDefaults()
{
    static const QStringList names = {u"その他"_s, u"日払い"_s, u"送迎"_s, u"ヘアメイク"_s,
                                      u"食材購入"_s, u"備品購入"_s, u"売上調整"_s};
    return names;
}

void WriteInitialData(TTransaction& tr)
{
    // Declared outside the lambda so that the catch can still read which table was reached once
    // the rollback is done.
    QString table;
    try {
        InOneTransaction(tr, [&] { WriteRows(tr, table); });
    } catch (const EDatabaseError& e) {
        // Keeps both codes of the original error, so a caller can still tell the cases apart, and
        // adds the table's name to the message. Exceptions of other types pass through unchanged,
        // after the same rollback.
        throw EDatabaseError(e.ErrorCode(), e.SqlCode(),
                             u"初期データの作成に失敗しました\rTableName:"_s + table + u"\rCode:"_s
                                 + QString::number(e.ErrorCode()) + u"\r"_s + e.Message());
    }
}

void AppendMissingAuthority(TTransaction& tr)
{
    // InOneTransaction is not used here because it would undo the rows already written when one
    // fails. Since only missing codes are inserted, a later run can carry on from where this one
    // stopped.
    EnsureStarted(tr);
    try {
        // The codes present in one read; only the missing rows are written.
        std::set<qint64> present;
        TQuery codes(tr, u"SELECT \"Code\" FROM \"Authority\""_s);
        codes.Open();
        while (codes.Next())
            present.insert(codes.Field(0).AsInteger());
        codes.Close();
        TRowInsert insert(tr, u"Authority"_s, {"Code", "FormName", "CaptionName", "AuthorityLevel"});
        for (const TAuthorityDefault& row : AuthorityDefaults()) {
            if (!present.contains(row.Code))
                insert.Row({row.Code, row.FormName, row.CaptionName, row.AuthorityLevel});
        }
    } catch (...) {
        // The rows inserted so far stay.
        tr.Commit();
        throw;
    }
    tr.Commit();
}

// Each pair is the old code, then the kept one. The kept codes all stand in AuthorityDefaults.
const std::vector<std::pair<int, int>>& MergedAuthorityPairs()
{
    static const std::vector<std::pair<int, int>> pairs = {{90401, 92001}, {90402, 92003}, {91005, 92002}};
    return pairs;
}

void MergeDuplicateAuthority(TTransaction& tr)
{
    // The older row of each pair goes; the one kept takes the stricter of the two levels.
    InOneTransaction(tr, [&] {
        for (const auto& [old, kept] : MergedAuthorityPairs()) {
            // Must run before the delete below, which removes the level it reads. With old level 3
            // and kept level 0 the kept row becomes 3; with 0 and 3 it stays 3. When the old row
            // is gone the subquery is NULL, the comparison does not hold and nothing changes, so
            // the merge can be repeated.
            TQuery raise(tr, u"UPDATE \"Authority\" K SET K.\"AuthorityLevel\" = (SELECT O.\"AuthorityLevel\" "
                             "FROM \"Authority\" O WHERE O.\"Code\" = :OLD) WHERE K.\"Code\" = :KEPT AND "
                             "K.\"AuthorityLevel\" < (SELECT O.\"AuthorityLevel\" FROM \"Authority\" O WHERE O.\"Code\" = :OLD)"_s);
            raise.Param(u"OLD"_s).SetInteger(old);
            raise.Param(u"KEPT"_s).SetInteger(kept);
            raise.Execute();
            // EXISTS leaves the old row alone while the kept one is absent. Its level is then not
            // lost, and a later run can still merge the pair.
            TQuery drop(tr, u"DELETE FROM \"Authority\" WHERE \"Code\" = :OLD AND EXISTS "
                            "(SELECT 1 FROM \"Authority\" WHERE \"Code\" = :KEPT)"_s);
            drop.Param(u"OLD"_s).SetInteger(old);
            drop.Param(u"KEPT"_s).SetInteger(kept);
            drop.Execute();
        }
    });
}

void EnsureSuitouOutKind(TTransaction& tr, int code, const QString& name)
{
    InOneTransaction(tr, [&] {
        TQuery read(tr, u"SELECT \"Name\" FROM \"SuitouOutKind\" WHERE \"Code\"=:Code"_s);
        read.Param(u"Code"_s).SetInteger(code);
        // A missing row gives an empty string, which differs from any name that is not empty and
        // so leads to the write below.
        const QString current = read.OpenFirst() ? read.Field(0).AsString() : QString();
        read.Close();
        // Leaves only the lambda: InOneTransaction still commits, so the transaction is ended on
        // this path too.
        if (current == name)
            return;
        // Updates the row with this code or inserts it when there is none. A different name stored
        // under the code is overwritten.
        TQuery write(tr, u"UPDATE OR INSERT INTO \"SuitouOutKind\" (\"Code\", \"Name\") VALUES (:Code, :Name) "
                         "MATCHING (\"Code\")"_s);
        write.Param(u"Code"_s).SetInteger(code);
        write.Param(u"Name"_s).SetString(name);
        write.Execute();
    });
}

void WriteGuideMasterData(TTransaction& tr)
{
    InOneTransaction(tr, [&] {
        // Looks for the number alone, so a guide 0 that was renamed keeps its name.
        TQuery find(tr, u"SELECT 1 FROM \"GuideMaster\" WHERE \"GuideNo\"=0"_s);
        const bool exists = find.OpenFirst();
        find.Close();
        if (!exists)
            InsertGuideZero(tr);
    });
}

void WriteResultLevelData(TTransaction& tr)
{
    // Passes the whole list and not just levels 100 to 105, so a missing level from 0 to 5 is
    // written as well. Levels already there are skipped.
    InOneTransaction(tr, [&] { InsertResultLevels(tr, ResultLevelRows().begin(), ResultLevelRows().end()); });
}

void FixOrderBackAdjustAuthority(TTransaction& tr)
{
    // Sets the row of code 20004 to its defaults, level 3 included, whatever it held before;
    // AppendMissingAuthority would leave an existing row alone. The values are looked up in
    // AuthorityDefaults, so they are kept in one place.
    InOneTransaction(tr, [&] {
        for (const TAuthorityDefault& row : AuthorityDefaults()) {
            if (row.Code != 20004)
                continue;
            TQuery write(tr, u"UPDATE OR INSERT INTO \"Authority\" (\"Code\", \"FormName\", \"CaptionName\", "
                             "\"AuthorityLevel\") VALUES (:Code, :FormName, :CaptionName, :AuthorityLevel) "
                             "MATCHING (\"Code\")"_s);
            write.Param(u"Code"_s).SetInteger(row.Code);
            write.Param(u"FormName"_s).SetString(row.FormName);
            write.Param(u"CaptionName"_s).SetString(row.CaptionName);
            write.Param(u"AuthorityLevel"_s).SetInteger(row.AuthorityLevel);
            write.Execute();
        }
    });
}
