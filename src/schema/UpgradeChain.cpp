#include "schema/UpgradeChain.h"

#include "app/Version.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "schema/InitialData.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Negative, zero or positive as version a is below, equal to or above version b.
int CompareVersions(const QString& a, const QString& b)
{
    const TVersionNo x(a), y(b);
    return x.GreaterThan(y) ? 1 : (y.GreaterThan(x) ? -1 : 0);
}

QString DefinitionText(const char* text) { return QString::fromUtf8(text); }
QString Q(const QString& name) { return TSchemaBuilder::QuotedName(name); }

// The name of each table shown when a column cannot be added to it.
QString TableCaption(const QString& table)
{
    static const QHash<QString, QString> captions = {
        {u"CastSalesAdjust"_s, u"キャスト売上調整データ"_s}, {u"ChargeRank"_s, u"料金ランク設定"_s},
        {u"ChargeRankName"_s, u"料金ランク名設定"_s},         {u"Companion"_s, u"コンパニオンマスター"_s},
        {u"Kintai"_s, u"女子勤怠データ"_s},                   {u"Material"_s, u"素材マスター"_s},
        {u"MeisaiOrder"_s, u"精算前売上オーダーデータ"_s},    {u"Member"_s, u"会員マスター"_s},
        {u"MenuItem"_s, u"商品メニュー"_s},                   {u"OrderReceiptTemp"_s, u"オーダーレシート印字テンポラリ"_s},
        {u"OrderTemp"_s, u"オーダー入力テンポラリ"_s},        {u"RegiMinusOrderTemp"_s, u"精算修正オーダー入力テンポラリ"_s},
        {u"RoomInfo"_s, u"テーブル情報"_s},                   {u"RoomPreset"_s, u"テーブル設定マスター"_s},
        {u"ShojiName"_s, u"諸事名マスター"_s},                {u"SiireTemp"_s, u"仕入明細入力テンポラリ"_s},
        {u"StaffKintai"_s, u"スタッフ勤怠データ"_s},          {u"Suitou"_s, u"現金出納データ"_s},
        {u"SuitouOutKind"_s, u"出金項目設定"_s},              {u"Uriage"_s, u"売上データ"_s},
        {u"UriageOrder"_s, u"売上オーダーデータ"_s},          {u"RealStockEdit"_s, u"実在庫修正データ"_s},
        {u"Reigai"_s, u"例外処理記録"_s},                     {u"KintaiReigai"_s, u"勤怠例外記録"_s},
        {u"ReigaiName"_s, u"例外処理名称"_s},                 {u"BillLog"_s, u"売掛金データ"_s},
    };
    return captions.value(table, table);
}

// The generated keys whose sequences are repaired at every start, in this order.
const std::vector<std::pair<const char*, const char*>>& RepairedSequences()
{
    static const std::vector<std::pair<const char*, const char*>> pairs = {
        {"ExchangeLog", "ReceiptNo"},      {"Kadou", "SerialNo"},       {"KintaiReigai", "SerialNo"},
        {"Kitchen1Queue", "PrintIndex"},   {"MeisaiOrder", "KeyNo"},    {"MemberCareer", "SerialNo"},
        {"OrderBackTemp", "SerialNo"},     {"OrderReceiptTemp", "SerialNo"}, {"OrderTemp", "SerialNo"},
        {"RealStockEdit", "KeyNo"},        {"ReceiptJournal", "PrintIndex"}, {"ReceiptQueue", "PrintIndex"},
        {"ReceiveMail", "SerialNo"},       {"RegiMinusOrderTemp", "SerialNo"}, {"Reigai", "SerialNo"},
        {"Reserve", "KeyNo"},              {"SalaryAdjust", "SerialNo"}, {"SetMenuItem", "KeyCode"},
        {"Shoji", "SerialNo"},             {"SiireDetail", "KeyNo"},    {"SiireHeader", "SerialNo"},
        {"StaffShoji", "SerialNo"},        {"Uriage", "ReceiptNo"},     {"UriageOrder", "KeyNo"},
        {"UsePointLog", "KeyNo"},          {"Tatekaekin", "SerialNo"},  {"MeisaiTatekae", "KeyNo"},
    };
    return pairs;
}

// The audit tables whose text columns were widened after the last numbered step.
const QStringList& AuditTables()
{
    static const QStringList tables = {u"Reigai"_s, u"ReigaiName"_s, u"KintaiReigai"_s};
    return tables;
}

const QString WidenAuditStep = u"4.0.0.99"_s;

int VarcharLength(const char* type)
{
    static const QRegularExpression varchar(u"^VARCHAR\\((\\d+)\\)"_s);
    const QRegularExpressionMatch m = varchar.match(DefinitionText(type));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// What the tail finds to do, read in one statement; a part without work is not run. A database
// whose state cannot be read (a table an earlier step failed to make) runs every part.
struct TTailWork {
    bool KintaiTimes = true;       // T1
    bool Hibarai = true;           // T2
    bool NominateKind = true;      // T3
    bool SuitouOutKinds = true;    // T4, T5
    bool Authority = true;         // T6
    bool OldAudit = true;          // T7
    std::vector<bool> Sequences;   // T8, in the order of RepairedSequences()
    bool IndexStatistics = true;   // T9
    bool Sweep = true;             // T10: the engine's automatic sweep may be on
};

class TUpgradeRun {
public:
    TUpgradeRun(TDatabase& db, const TUpgradeHandlers& handlers, const QString& programVersion, const QDateTime& now,
                std::optional<QString> storedVersion)
        : FDb(db), FHandlers(handlers), FProgramVersion(programVersion), FNow(now),
          FStoredVersion(std::move(storedVersion)), FBuilder(db, handlers.OnFailure)
    {
    }

    bool Run();

    struct TStep {
        QString Version;
        QString Recorded;  // the version stored when the step is done
        bool (TUpgradeRun::*Entries)();
    };
    static const std::vector<TStep>& Steps();

private:

    // --- entries shared by the steps ---
    bool Fail(const QString& message, const EDatabaseError& e)
    {
        FHandlers.OnFailure(TSchemaBuilder::FailureText(message, e));
        return false;
    }

    // Runs `work` in its own transaction and commits; a database error rolls back and is reported.
    template <typename Work>
    bool InTransaction(const QString& failureMessage, Work&& work)
    {
        TTransaction tr(FDb);
        try {
            work(tr);
            tr.Commit();
            return true;
        } catch (const EDatabaseError& e) {
            if (tr.Active())
                tr.Rollback();
            return Fail(failureMessage, e);
        }
    }

    // The fixed-row operations commit, or roll back and throw, themselves.
    template <typename Op>
    bool FixedRows(const QString& failureMessage, Op&& op)
    {
        TTransaction tr(FDb);
        try {
            op(tr);
            return true;
        } catch (const EDatabaseError& e) {
            return Fail(failureMessage, e);
        }
    }

    bool Execute(const QString& sql, const QString& failureMessage)
    {
        return InTransaction(failureMessage, [&](TTransaction& tr) { tr.ExecuteImmediate(sql); });
    }

    const TTableDef& Def(const QString& table) const
    {
        const TTableDef* def = FindTableDef(table.toUtf8().constData());
        if (!def)
            throw std::logic_error("no definition of table " + table.toStdString());
        return *def;
    }

    // Creates the table when it is missing.
    bool EnsureTable(const QString& table)
    {
        return FBuilder.IsTableExists(table) || FBuilder.CreateTable(Def(table));
    }

    // Adds the columns of `table` that the current step brings and the database lacks, then puts
    // every column at its declared position, so that an upgraded table has the layout of a new one
    // (rows are copied between tables with SELECT *). `added` tells whether something was added.
    bool AddStepColumns(const QString& table, bool* added = nullptr)
    {
        if (added)
            *added = false;
        const TTableDef& def = Def(table);
        QStringList missing;
        for (const TColumnDef& column : def.Columns)
            if (column.AddedIn && FCurrentStep == DefinitionText(column.AddedIn)
                && !FBuilder.IsFielldExists(table, DefinitionText(column.Name)))
                missing << DefinitionText(column.Name);
        if (missing.isEmpty())
            return true;
        const QString message = TableCaption(table) + u"のフィールド追加に失敗しました Code:"_s;
        if (!FBuilder.AddColumns(def, missing, message))
            return false;
        if (added)
            *added = true;
        return PlaceColumns(def, message);
    }

    bool PlaceColumns(const TTableDef& def, const QString& failureMessage)
    {
        const QString table = DefinitionText(def.Name);
        QStringList current;
        {
            TTransaction tr(FDb);
            TQuery q(tr, u"SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:T "
                         "ORDER BY RDB$FIELD_POSITION"_s);
            q.Param(u"T"_s).SetString(table);
            q.Open();
            while (q.Next())
                current << q.Field(0).AsString();
            q.Close();
            tr.Commit();
        }
        QStringList wanted;
        for (const TColumnDef& column : def.Columns)
            if (current.contains(DefinitionText(column.Name)))
                wanted << DefinitionText(column.Name);
        if (current.mid(0, wanted.size()) == wanted)
            return true;
        QStringList clauses;
        for (int i = 0; i < wanted.size(); ++i)
            clauses << u"ALTER COLUMN "_s + Q(wanted[i]) + u" POSITION "_s + QString::number(i + 1);
        return Execute(u"ALTER TABLE "_s + Q(table) + u" "_s + clauses.join(u", "_s), failureMessage);
    }

    bool EnsureIndex(const QString& table, const QString& indexName, const QString& failureMessage)
    {
        if (FBuilder.IsIndexExists(indexName))
            return true;
        for (const TIndexDef& index : Def(table).Indexes)
            if (DefinitionText(index.Name) == indexName)
                return FBuilder.CreateIndex(table, index, failureMessage);
        throw std::logic_error("no definition of index " + indexName.toStdString());
    }

    // Recreates a procedure with its current parameters. While its table still lacks a column
    // the procedure inserts, a later step adds the column and recreates the procedure then.
    bool RecreateProcedure(const QString& name)
    {
        const TProcedureDef* def = FindProcedureDef(name.toUtf8().constData());
        if (!def)
            throw std::logic_error("no definition of procedure " + name.toStdString());
        for (const TProcedureParamDef& param : def->Inputs)
            if (!FBuilder.IsFielldExists(DefinitionText(def->Table), DefinitionText(param.Name)))
                return true;
        return FBuilder.CreateProcedure(*def);
    }

    // Inserts the rows whose key (the first column) is missing; existing rows keep what the
    // user made of them.
    bool InsertMissing(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows,
                       const QString& failureMessage)
    {
        return InTransaction(failureMessage, [&](TTransaction& tr) {
            QStringList quoted, params;
            for (int i = 0; i < columns.size(); ++i) {
                quoted << Q(columns[i]);
                params << u":P"_s + QString::number(i);
            }
            TQuery find(tr, u"SELECT 1 FROM "_s + Q(table) + u" WHERE "_s + quoted[0] + u"=:P0"_s);
            TQuery insert(tr, u"INSERT INTO "_s + Q(table) + u" ("_s + quoted.join(u", "_s) + u") VALUES ("_s
                                  + params.join(u", "_s) + u")"_s);
            for (const QVariantList& row : rows) {
                find.Param(u"P0"_s).SetInteger(row[0].toLongLong());
                const bool exists = find.OpenFirst();
                find.Close();
                if (exists)
                    continue;
                for (int i = 0; i < row.size(); ++i) {
                    TParam& param = insert.Param(u"P"_s + QString::number(i));
                    if (row[i].typeId() == QMetaType::QString)
                        param.SetString(row[i].toString());
                    else
                        param.SetInteger(row[i].toLongLong());
                }
                insert.Execute();
            }
        });
    }

    static std::vector<QVariantList> Rows(const std::vector<std::pair<int, QString>>& pairs)
    {
        std::vector<QVariantList> rows;
        for (const auto& [key, name] : pairs)
            rows.push_back({key, name});
        return rows;
    }

    bool Update(const QString& sql, const QString& failureMessage)
    {
        return InTransaction(failureMessage, [&](TTransaction& tr) { TQuery(tr, sql).Execute(); });
    }

    // --- the steps ---
    bool Step_3_0_1_2();
    bool Step_3_0_1_3();
    bool Step_3_0_1_17();
    bool Step_3_0_1_33();
    bool Step_3_0_1_43();
    bool Step_3_0_1_44();
    bool Step_3_0_3_72();
    bool Step_3_0_3_73();
    bool Step_3_0_3_74();
    bool Step_3_0_4_100();
    bool Step_3_0_4_114();
    bool Step_3_0_5_137();
    bool Step_3_0_6_144();
    bool Step_3_0_6_157();
    bool Step_3_0_7_158();
    bool Step_3_0_7_161();
    bool Step_3_0_7_163();
    bool Step_3_0_7_171();
    bool Step_3_0_7_189();
    bool Step_3_0_8_190();
    bool Step_3_0_8_192();
    bool Step_3_0_8_194();
    bool Step_3_0_9_212();
    bool Step_3_0_10_224();
    bool Step_3_0_11_231();
    bool Step_3_0_12_239();
    bool Step_3_0_12_242();
    bool Step_3_0_13_248();
    bool Step_3_0_13_257();
    bool Step_3_0_15_266();
    bool Step_3_0_16_269();
    bool Step_3_0_17_285();
    bool Step_3_0_18_302();
    bool Step_3_0_18_303();
    bool Step_3_0_18_304();
    bool Step_3_0_18_305();
    bool Step_3_0_18_306();
    bool Step_3_0_18_309();
    bool Step_4_0_0_18();
    bool Step_4_0_0_23();
    bool Step_4_0_0_76();
    bool Step_4_0_0_87();
    bool Step_4_0_0_98();
    bool Step_WidenAuditTexts();
    bool Step_4_0_0_100();
    bool Step_4_0_0_101();
    bool Step_4_0_0_102();
    bool Step_4_0_0_103();
    bool Step_4_0_0_104();

    bool AddKintaiColumns();
    bool RebuildSiireDetail();
    void Tail();
    void StopAutomaticSweep(bool maybeOn);
    TTailWork ReadTailWork(const QDateTime& kintaiLimit, const QDateTime& auditLimit);

    TDatabase& FDb;
    const TUpgradeHandlers& FHandlers;
    QString FProgramVersion;
    QDateTime FNow;
    std::optional<QString> FStoredVersion;
    TSchemaBuilder FBuilder;
    QString FCurrentStep;
    bool FStopRun = false;  // a failed rebuild of the purchase lines ends the run, tail included
};

const std::vector<TUpgradeRun::TStep>& TUpgradeRun::Steps()
{
    static const std::vector<TStep> steps = {
        {u"3.0.1.2"_s, u"3.0.1.2"_s, &TUpgradeRun::Step_3_0_1_2},
        {u"3.0.1.3"_s, u"3.0.1.3"_s, &TUpgradeRun::Step_3_0_1_3},
        {u"3.0.1.17"_s, u"3.0.1.17"_s, &TUpgradeRun::Step_3_0_1_17},
        {u"3.0.1.33"_s, u"3.0.1.33"_s, &TUpgradeRun::Step_3_0_1_33},
        {u"3.0.1.43"_s, u"3.0.1.43"_s, &TUpgradeRun::Step_3_0_1_43},
        {u"3.0.1.44"_s, u"3.0.1.44"_s, &TUpgradeRun::Step_3_0_1_44},
        {u"3.0.3.72"_s, u"3.0.3.72"_s, &TUpgradeRun::Step_3_0_3_72},
        {u"3.0.3.73"_s, u"3.0.3.73"_s, &TUpgradeRun::Step_3_0_3_73},
        {u"3.0.3.74"_s, u"3.0.3.74"_s, &TUpgradeRun::Step_3_0_3_74},
        {u"3.0.4.100"_s, u"3.0.4.100"_s, &TUpgradeRun::Step_3_0_4_100},
        {u"3.0.4.114"_s, u"3.0.4.114"_s, &TUpgradeRun::Step_3_0_4_114},
        {u"3.0.5.137"_s, u"3.0.5.137"_s, &TUpgradeRun::Step_3_0_5_137},
        {u"3.0.6.144"_s, u"3.0.6.144"_s, &TUpgradeRun::Step_3_0_6_144},
        {u"3.0.6.157"_s, u"3.0.6.157"_s, &TUpgradeRun::Step_3_0_6_157},
        {u"3.0.7.158"_s, u"3.0.7.158"_s, &TUpgradeRun::Step_3_0_7_158},
        {u"3.0.7.161"_s, u"3.0.7.161"_s, &TUpgradeRun::Step_3_0_7_161},
        {u"3.0.7.163"_s, u"3.0.7.163"_s, &TUpgradeRun::Step_3_0_7_163},
        {u"3.0.7.171"_s, u"3.0.7.172"_s, &TUpgradeRun::Step_3_0_7_171},
        {u"3.0.7.189"_s, u"3.0.7.189"_s, &TUpgradeRun::Step_3_0_7_189},
        {u"3.0.8.190"_s, u"3.0.8.190"_s, &TUpgradeRun::Step_3_0_8_190},
        {u"3.0.8.192"_s, u"3.0.8.192"_s, &TUpgradeRun::Step_3_0_8_192},
        {u"3.0.8.194"_s, u"3.0.8.194"_s, &TUpgradeRun::Step_3_0_8_194},
        {u"3.0.9.212"_s, u"3.0.9.212"_s, &TUpgradeRun::Step_3_0_9_212},
        {u"3.0.10.224"_s, u"3.0.10.224"_s, &TUpgradeRun::Step_3_0_10_224},
        {u"3.0.11.231"_s, u"3.0.11.231"_s, &TUpgradeRun::Step_3_0_11_231},
        {u"3.0.12.239"_s, u"3.0.12.239"_s, &TUpgradeRun::Step_3_0_12_239},
        {u"3.0.12.242"_s, u"3.0.12.242"_s, &TUpgradeRun::Step_3_0_12_242},
        {u"3.0.13.248"_s, u"3.0.13.248"_s, &TUpgradeRun::Step_3_0_13_248},
        {u"3.0.13.257"_s, u"3.0.13.257"_s, &TUpgradeRun::Step_3_0_13_257},
        {u"3.0.15.266"_s, u"3.0.15.266"_s, &TUpgradeRun::Step_3_0_15_266},
        {u"3.0.16.269"_s, u"3.0.16.269"_s, &TUpgradeRun::Step_3_0_16_269},
        {u"3.0.17.285"_s, u"3.0.17.285"_s, &TUpgradeRun::Step_3_0_17_285},
        {u"3.0.18.302"_s, u"3.0.18.302"_s, &TUpgradeRun::Step_3_0_18_302},
        {u"3.0.18.303"_s, u"3.0.18.303"_s, &TUpgradeRun::Step_3_0_18_303},
        {u"3.0.18.304"_s, u"3.0.18.304"_s, &TUpgradeRun::Step_3_0_18_304},
        {u"3.0.18.305"_s, u"3.0.18.305"_s, &TUpgradeRun::Step_3_0_18_305},
        {u"3.0.18.306"_s, u"3.0.18.306"_s, &TUpgradeRun::Step_3_0_18_306},
        {u"3.0.18.309"_s, u"3.0.18.309"_s, &TUpgradeRun::Step_3_0_18_309},
        {u"4.0.0.18"_s, u"4.0.0.18"_s, &TUpgradeRun::Step_4_0_0_18},
        {u"4.0.0.23"_s, u"4.0.0.23"_s, &TUpgradeRun::Step_4_0_0_23},
        {u"4.0.0.76"_s, u"4.0.0.76"_s, &TUpgradeRun::Step_4_0_0_76},
        {u"4.0.0.87"_s, u"4.0.0.87"_s, &TUpgradeRun::Step_4_0_0_87},
        {u"4.0.0.98"_s, u"4.0.0.98"_s, &TUpgradeRun::Step_4_0_0_98},
        {WidenAuditStep, WidenAuditStep, &TUpgradeRun::Step_WidenAuditTexts},
        {u"4.0.0.100"_s, u"4.0.0.100"_s, &TUpgradeRun::Step_4_0_0_100},
        {u"4.0.0.101"_s, u"4.0.0.101"_s, &TUpgradeRun::Step_4_0_0_101},
        {u"4.0.0.102"_s, u"4.0.0.102"_s, &TUpgradeRun::Step_4_0_0_102},
        {u"4.0.0.103"_s, u"4.0.0.103"_s, &TUpgradeRun::Step_4_0_0_103},
        {u"4.0.0.104"_s, u"4.0.0.104"_s, &TUpgradeRun::Step_4_0_0_104},
    };
    return steps;
}

bool TUpgradeRun::Run()
{
    bool complete = true;
    // The stored version is read once (or taken as the caller read it), and again after each
    // step that ran (a step may store it itself): a current database passes every step without
    // a read of its own.
    QString stored = FStoredVersion.value_or(QString());
    bool storedRead = FStoredVersion.has_value();
    for (const TStep& step : Steps()) {
        if (!storedRead) {
            try {
                stored = ReadDataVersion(FDb);
                storedRead = true;
            } catch (const EDatabaseError& e) {
                // Without the stored version no later step may run either.
                Fail(u"データバージョンの取得に失敗しました Code:"_s, e);
                complete = false;
                break;
            }
        }
        if (CompareVersions(step.Version, stored) <= 0)
            continue;
        storedRead = false;
        FCurrentStep = step.Version;
        if (!(this->*step.Entries)()) {
            // The version stays, so that the next start runs this step again; a later step must
            // not run before it, or storing the later version would skip it for good.
            complete = false;
            break;
        }
        try {
            StoreDataVersion(FDb, step.Recorded, FProgramVersion);
        } catch (const EDatabaseError& e) {
            Fail(u"データバージョンの更新に失敗しました Code:"_s, e);
        }
        FHandlers.OnLog(u"テータベース構造更新 ⇒Ver"_s + step.Recorded);
    }
    if (!FStopRun)
        Tail();
    else
        StopAutomaticSweep(true);
    return complete;
}

// --- steps -----------------------------------------------------------------------------------

bool TUpgradeRun::Step_3_0_1_2()
{
    const bool a = RecreateProcedure(u"AppendOrderTemp"_s);
    const bool b = RecreateProcedure(u"AppendUriage"_s);
    return a && b;
}

bool TUpgradeRun::Step_3_0_1_3()
{
    const bool a = RecreateProcedure(u"AppendMeisaiOrder"_s);
    const bool b = RecreateProcedure(u"AppendUriageOrder"_s);
    return a && b;
}

bool TUpgradeRun::Step_3_0_1_17()
{
    // The trial cast 992 of old databases would collide with the unique code.
    bool ok = InTransaction(u"コンパニオンマスターのインデックス追加に失敗しました Code:"_s, [](TTransaction& tr) {
        TQuery q(tr, u"DELETE FROM \"Companion\" WHERE \"Code\"=:Code AND \"Name\"=:Name"_s);
        q.Param(u"Code"_s).SetInteger(992);
        q.Param(u"Name"_s).SetString(u"体験入店8"_s);
        q.Execute();
    });
    // Only older databases get these two; a new one has the primary keys instead.
    static const TIndexDef companionKey{.Name = "CompanionPrimaryKey", .Columns = {"Code"}, .Unique = true};
    static const TIndexDef staffKey{.Name = "StaffPrimaryKey", .Columns = {"Code"}, .Unique = true};
    if (!FBuilder.IsIndexExists(u"CompanionPrimaryKey"_s))
        ok = FBuilder.CreateIndex(u"Companion"_s, companionKey, u"コンパニオンマスターのインデックス追加に失敗しました Code:"_s) && ok;
    if (!FBuilder.IsIndexExists(u"StaffPrimaryKey"_s))
        ok = FBuilder.CreateIndex(u"Staff"_s, staffKey, u"スタッフマスターのインデックス追加に失敗しました Code:"_s) && ok;
    return ok;
}

bool TUpgradeRun::Step_3_0_1_33() { return RecreateProcedure(u"AppendRegiMinusOrderTemp"_s); }

bool TUpgradeRun::Step_3_0_1_43()
{
    bool ok = EnsureTable(u"ResultLevel"_s);
    ok = ok && FixedRows(u"実績集計設定初期データの登録に失敗しました\rCode:"_s, WriteResultLevelData);
    return AddStepColumns(u"MenuItem"_s) && ok;
}

bool TUpgradeRun::Step_3_0_1_44()
{
    bool added = false;
    if (!AddStepColumns(u"RoomPreset"_s, &added))
        return false;
    return !added
           || Update(u"UPDATE \"RoomPreset\" SET \"DisplayPointer\"=\"RoomPointer\""_s,
                     u"テーブル設定マスターに追加したフィールドの初期値設定に失敗しました Code:"_s);
}

bool TUpgradeRun::Step_3_0_3_72()
{
    bool added = false;
    bool ok = AddStepColumns(u"ShojiName"_s, &added);
    if (ok && added)
        ok = Update(u"DELETE FROM \"ShojiName\" WHERE \"Code\"=0"_s, u"諸事名マスターの「日払い」の削除に失敗しました Code:"_s);
    ok = EnsureTable(u"Hibarai"_s) && ok;
    if (!AddStepColumns(u"Suitou"_s, &added))
        return false;
    if (added) {
        const QString message = u"現金出納データの項目設定に失敗しました Code:"_s;
        ok = InTransaction(message, [](TTransaction& tr) {
                 TQuery q(tr, u"UPDATE \"Suitou\" SET \"Kind\"=-1 WHERE \"Memo\"=:A OR \"Memo\"=:B"_s);
                 q.Param(u"A"_s).SetString(u"翌日釣銭準備金"_s);
                 q.Param(u"B"_s).SetString(u"最終締め 全額出金"_s);
                 q.Execute();
             }) && ok;
        ok = InTransaction(message, [](TTransaction& tr) {
                 TQuery q(tr, u"UPDATE \"Suitou\" SET \"Kind\"=1 WHERE \"Memo\"=:A"_s);
                 q.Param(u"A"_s).SetString(u"釣り銭"_s);
                 q.Execute();
             }) && ok;
    }
    return ok;
}

bool TUpgradeRun::Step_3_0_3_73()
{
    const bool ok = EnsureTable(u"SalaryAdjust"_s);
    return AddStepColumns(u"MenuItem"_s) && ok;
}

bool TUpgradeRun::Step_3_0_3_74()
{
    std::vector<QVariantList> rows;
    for (const auto& [code, name] : NumberedShojiNames())
        rows.push_back({code, 2, name});
    return InsertMissing(u"ShojiName"_s, {u"Code"_s, u"Kind"_s, u"Name"_s}, rows,
                         u"諸事マスターの初期データ追加に失敗しました Code:"_s);
}

bool TUpgradeRun::Step_3_0_4_100()
{
    bool ok = EnsureTable(u"GuideMaster"_s);
    ok = ok && FixedRows(u"案内所マスター初期データ登録に失敗しました\rCode:"_s, WriteGuideMasterData);
    ok = AddStepColumns(u"Uriage"_s) && ok;
    ok = AddStepColumns(u"RoomInfo"_s) && ok;
    ok = AddStepColumns(u"MenuItem"_s) && ok;
    return RecreateProcedure(u"AppendUriage"_s) && ok;
}

bool TUpgradeRun::Step_3_0_4_114() { return EnsureTable(u"StaffHibarai"_s); }

bool TUpgradeRun::Step_3_0_5_137()
{
    const bool ok = AddStepColumns(u"Companion"_s);
    return InTransaction(u"精算項目の名称を変更に失敗しました Code:"_s, [](TTransaction& tr) {
               TQuery q(tr, u"UPDATE \"SeisanClass\" SET \"Name\"=:N WHERE \"Code\"=700"_s);
               q.Param(u"N"_s).SetString(u"お釣り(前受返金)"_s);
               q.Execute();
           }) && ok;
}

bool TUpgradeRun::Step_3_0_6_144() { return AddStepColumns(u"RoomInfo"_s); }

bool TUpgradeRun::Step_3_0_6_157()
{
    if (!EnsureTable(u"SuitouOutKind"_s))
        return false;
    std::vector<QVariantList> rows;
    for (int code = 0; code < SuitouOutKindDefaults().size(); ++code)
        rows.push_back({code, SuitouOutKindDefaults()[code]});
    return InsertMissing(u"SuitouOutKind"_s, {u"Code"_s, u"Name"_s}, rows, u"出金項目設定の初期データ登録に失敗しました Code:"_s);
}

bool TUpgradeRun::Step_3_0_7_158() { return AddStepColumns(u"ChargeRank"_s); }

bool TUpgradeRun::Step_3_0_7_161()
{
    const bool ok = EnsureTable(u"OrderBackAdjust"_s);
    return FixedRows(u"女子バック調整処理の処理権限設定の修正に失敗しました Code:"_s, FixOrderBackAdjustAuthority) && ok;
}

bool TUpgradeRun::Step_3_0_7_163() { return EnsureTable(u"BackPointExport"_s); }

bool TUpgradeRun::Step_3_0_7_171()
{
    // The sales-adjustment cash-out kind moves from 6 to 99; where 99 exists already the old
    // row 6 goes, its cash-book rows follow the move either way.
    return InTransaction(u"出金項目（売上修正）の移動に失敗しました Code:"_s, [](TTransaction& tr) {
        TQuery(tr, u"UPDATE \"Suitou\" SET \"Kind\"=99 WHERE \"Kind\"=6"_s).Execute();
        TQuery has99(tr, u"SELECT 1 FROM \"SuitouOutKind\" WHERE \"Code\"=99"_s);
        const bool exists = has99.OpenFirst();
        has99.Close();
        TQuery(tr, exists ? u"DELETE FROM \"SuitouOutKind\" WHERE \"Code\"=6"_s
                          : u"UPDATE \"SuitouOutKind\" SET \"Code\"=99 WHERE \"Code\"=6"_s)
            .Execute();
    });
}

bool TUpgradeRun::Step_3_0_7_189()
{
    const bool ok = AddStepColumns(u"MenuItem"_s);
    return AddStepColumns(u"ChargeRank"_s) && ok;
}

bool TUpgradeRun::Step_3_0_8_190()
{
    bool ok = EnsureTable(u"BackPointHourly"_s);
    for (const QString& table : {u"MenuItem"_s, u"MeisaiOrder"_s, u"UriageOrder"_s, u"OrderTemp"_s,
                                 u"OrderReceiptTemp"_s, u"RegiMinusOrderTemp"_s})
        ok = AddStepColumns(table) && ok;
    for (const QString& procedure :
         {u"AppendOrderTemp"_s, u"AppendRegiMinusOrderTemp"_s, u"AppendMeisaiOrder"_s, u"AppendUriageOrder"_s})
        ok = RecreateProcedure(procedure) && ok;
    return ok;
}

// The attendance tables of casts and of staff grow alike.
bool TUpgradeRun::AddKintaiColumns()
{
    const bool ok = AddStepColumns(u"Kintai"_s);
    return AddStepColumns(u"StaffKintai"_s) && ok;
}

bool TUpgradeRun::Step_3_0_8_192() { return AddKintaiColumns(); }

bool TUpgradeRun::Step_3_0_8_194() { return AddKintaiColumns(); }

bool TUpgradeRun::Step_3_0_9_212()
{
    const bool ok = EnsureTable(u"ReceiptReissueLog"_s);
    return ok && RecreateProcedure(u"AppendReceiptReissueLog"_s);
}

bool TUpgradeRun::Step_3_0_10_224()
{
    // The copy runs also when the column was there already: a start that added it but failed to
    // copy repeats this step, and the copy must not be lost then.
    const bool ok = AddStepColumns(u"ChargeRank"_s);
    return Update(u"UPDATE \"ChargeRank\" SET \"BaseWithCardFee\"=\"BaseWithoutService\""_s,
                  u"料金ランク設定の項目設定に失敗しました Code:"_s)
           && ok;
}

bool TUpgradeRun::Step_3_0_11_231()
{
    bool ok = AddStepColumns(u"Member"_s);
    ok = EnsureTable(u"FriendMember"_s) && ok;
    return EnsureTable(u"UriageAccompany"_s) && ok;
}

bool TUpgradeRun::Step_3_0_12_239()
{
    bool ok = EnsureTable(u"TatekaeKind"_s);
    ok = EnsureTable(u"Tatekaekin"_s) && ok;
    return EnsureTable(u"MeisaiTatekae"_s) && ok;
}

bool TUpgradeRun::Step_3_0_12_242()
{
    return InsertMissing(u"SuitouOutKind"_s, {u"Code"_s, u"Name"_s}, {{98, u"立替金"_s}},
                         u"出金項目設定の追加登録に失敗しました Code:"_s);
}

bool TUpgradeRun::Step_3_0_13_248()
{
    if (!EnsureTable(u"AutoExtendMenuItem"_s))
        return false;
    // Filled only while empty: the table has no key to tell a second fill apart, and a start
    // whose fill failed leaves it empty for the next one.
    return InTransaction(u"延長時自動追加オーダーマスターの初期化に失敗しました Code:"_s, [](TTransaction& tr) {
        TQuery filled(tr, u"SELECT FIRST 1 1 FROM \"AutoExtendMenuItem\""_s);
        const bool any = filled.OpenFirst();
        filled.Close();
        if (any)
            return;
        std::vector<std::pair<qint64, qint64>> items;
        TQuery read(tr, u"SELECT \"Code\", \"ExtendMenuCode\" FROM \"MenuItem\" WHERE \"ExtendObjectFlag\"=1"_s);
        read.Open();
        while (read.Next())
            items.emplace_back(read.Field(0).AsInteger(), read.Field(1).AsInteger());
        read.Close();
        TQuery insert(tr, u"INSERT INTO \"AutoExtendMenuItem\" (\"MenuCode\", \"ChargeRank\", \"ExtendMenuCode\") "
                          "VALUES (:M, :R, :E)"_s);
        for (const auto& [code, extendCode] : items)
            for (int rank = 1; rank <= 20; ++rank) {
                insert.Param(u"M"_s).SetInteger(code);
                insert.Param(u"R"_s).SetInteger(rank);
                insert.Param(u"E"_s).SetInteger(extendCode);
                insert.Execute();
            }
    });
}

bool TUpgradeRun::Step_3_0_13_257()
{
    // A database with 20 categories or more keeps its own. Otherwise only the missing ones are
    // added: a database holding some of them must not fail for good.
    const QString message = u"会員分類種別の登録に失敗しました Code:"_s;
    qint64 count = 0;
    if (!InTransaction(message, [&](TTransaction& tr) {
            TQuery q(tr, u"SELECT COUNT(*) FROM \"MemberCategory\""_s);
            q.OpenFirst();
            count = q.Field(0).AsInteger();
            q.Close();
        }))
        return false;
    return count >= 20
           || InsertMissing(u"MemberCategory"_s, {u"Category"_s, u"Name"_s}, Rows(MemberCategoryDefaults()), message);
}

bool TUpgradeRun::Step_3_0_15_266()
{
    std::vector<QVariantList> fees;
    for (const auto& [code, fee] : CreditCardFeeDefaults())
        fees.push_back({code, fee});
    const bool ok = EnsureTable(u"CreditCardFee"_s)
                    && InsertMissing(u"CreditCardFee"_s, {u"Code"_s, u"CardFee"_s}, fees,
                                     u"クレジットカード手数料設定の登録に失敗しました Code:"_s);
    std::vector<QVariantList> advance;
    for (int code = 1; code <= 20; ++code)
        advance.push_back({code});
    const bool advanceOk = EnsureTable(u"AdvanceCharge"_s)
                           && InsertMissing(u"AdvanceCharge"_s, {u"Code"_s}, advance,
                                            u"前受金金額マスターの登録に失敗しました Code:"_s);
    return ok && advanceOk;
}

bool TUpgradeRun::Step_3_0_16_269()
{
    bool ok = AddStepColumns(u"RoomInfo"_s);
    ok = AddStepColumns(u"Uriage"_s) && ok;
    ok = RecreateProcedure(u"AppendUriage"_s) && ok;
    // Only rows that have no count yet: a repeated step must not reset the counts of
    // sales recorded meanwhile.
    return InTransaction(u"再スタートカウントの初期化に失敗しました Code:"_s, [](TTransaction& tr) {
               TQuery(tr, u"UPDATE \"RoomInfo\" SET \"ReStartCount\"=0 WHERE \"ReStartCount\" IS NULL"_s).Execute();
               TQuery(tr, u"UPDATE \"Uriage\" SET \"ReStartCount\"=0 WHERE \"ReStartCount\" IS NULL"_s).Execute();
           }) && ok;
}

bool TUpgradeRun::Step_3_0_17_285() { return EnsureTable(u"Eigyoubi"_s); }

bool TUpgradeRun::Step_3_0_18_302()
{
    if (!FBuilder.IsFielldExists(u"Material"_s, u"UnitCose"_s))
        return true;
    return Execute(u"ALTER TABLE \"Material\" ALTER COLUMN \"UnitCose\" TO \"UnitCost\", "
                   "ALTER COLUMN \"LooseCose\" TO \"LooseCost\""_s,
                   u"素材マスターのフィールド名変更に失敗しました Code:"_s);
}

bool TUpgradeRun::Step_3_0_18_303()
{
    bool ok = EnsureTable(u"SiireTemp"_s);
    ok = AddStepColumns(u"Material"_s) && ok;
    ok = EnsureIndex(u"Material"_s, u"MaterialKey2"_s, TableCaption(u"Material"_s) + u"のフィールド追加に失敗しました Code:"_s)
         && ok;
    return RecreateProcedure(u"AppendSiireHeader"_s) && ok;
}

bool TUpgradeRun::Step_3_0_18_304() { return EnsureTable(u"MenuLoss"_s); }

bool TUpgradeRun::Step_3_0_18_305()
{
    if (FBuilder.IsTableExists(u"RealStock"_s)
        && !Execute(u"DROP TABLE \"RealStock\""_s, u"実在庫データの削除に失敗しました Code:"_s))
        return false;
    return FBuilder.CreateTable(Def(u"RealStock"_s));
}

bool TUpgradeRun::Step_3_0_18_306()
{
    bool ok = AddStepColumns(u"RealStockEdit"_s);
    ok = EnsureIndex(u"RealStockEdit"_s, u"RealStockEditKey2"_s,
                     TableCaption(u"RealStockEdit"_s) + u"のフィールド追加に失敗しました Code:"_s)
         && ok;
    if (!FBuilder.IsTriggerExists(u"RealStockEditEdit"_s))
        ok = FBuilder.CreateRenewTrigger(u"RealStockEdit"_s) && ok;
    return ok;
}

bool TUpgradeRun::Step_3_0_18_309()
{
    if (!RebuildSiireDetail()) {
        FStopRun = true;
        return false;
    }
    // Last, the scratch purchase lines get their cost columns; a failure here is harmless
    // (the columns are added at the next start) and stays silent.
    TSchemaBuilder quiet(FDb, [](const QString&) {});
    const TTableDef& def = Def(u"SiireTemp"_s);
    QStringList missing;
    for (const char* name : {"UnitCost", "LooseCost"})
        if (FindColumnDef(def, name) && !quiet.IsFielldExists(u"SiireTemp"_s, DefinitionText(name)))
            missing << DefinitionText(name);
    if (!missing.isEmpty() && quiet.AddColumns(def, missing, QString()))
        PlaceColumns(def, TableCaption(u"SiireTemp"_s) + u"のフィールド追加に失敗しました Code:"_s);
    return true;
}

// Copies every purchase line with the current costs of its material into a new SiireDetail.
// Each part is one transaction; the run can stop after any of them and resume at the next start:
// while SiireDetailTemp exists and SiireDetail is missing or empty, the copy back is pending.
bool TUpgradeRun::RebuildSiireDetail()
{
    const QString failure = u"仕入れ明細データの再構築に失敗しました"_s;
    const TTableDef& def = Def(u"SiireDetail"_s);
    auto part = [&](int number) { return failure + QString::number(number) + u" Code:"_s; };
    auto detailEmpty = [&] {
        if (!FBuilder.IsTableExists(u"SiireDetail"_s))
            return true;
        TTransaction tr(FDb);
        TQuery q(tr, u"SELECT FIRST 1 1 FROM \"SiireDetail\""_s);
        const bool any = q.OpenFirst();
        q.Close();
        tr.Commit();
        return !any;
    };

    bool resume = false;
    if (FBuilder.IsTableExists(u"SiireDetailTemp"_s)) {
        if (detailEmpty())
            resume = true;
        else if (!Execute(u"DROP TABLE \"SiireDetailTemp\""_s, part(1)))
            return false;
    }
    if (!resume) {
        TSchemaBuilder partOne(FDb, [&](const QString& text) { FHandlers.OnFailure(text); });
        if (!partOne.ExecuteChange({TSchemaBuilder::CreateTableSql(def, u"Temp"_s)}, part(1)))
            return false;
        const bool copied = InTransaction(part(1), [](TTransaction& tr) {
            TQuery(tr, u"INSERT INTO \"SiireDetailTemp\" (\"KeyNo\", \"SerialNo\", \"Code\", \"UnitQuantity\", "
                       "\"LooseQuantity\", \"UnitCost\", \"LooseCost\") "
                       "SELECT d.\"KeyNo\", d.\"SerialNo\", d.\"Code\", d.\"UnitQuantity\", d.\"LooseQuantity\", "
                       "m.\"UnitCost\", m.\"LooseCost\" FROM \"SiireDetail\" d "
                       "JOIN \"Material\" m ON m.\"Code\"=d.\"Code\""_s)
                .Execute();
        });
        if (!copied) {
            // An empty copy must not look like a finished first part at the next start.
            Execute(u"DROP TABLE \"SiireDetailTemp\""_s, part(1));
            return false;
        }
    }
    // The old table goes, then its sequence: two commits, as the sequence is free only once the
    // table's trigger has gone. Each is skipped when done already, so a run stopped between
    // them finishes at the next start; a leftover sequence would keep the new table from
    // getting its key trigger.
    if (FBuilder.IsTableExists(u"SiireDetail"_s) && !Execute(u"DROP TABLE \"SiireDetail\""_s, part(2)))
        return false;
    if (FBuilder.IsSequenceExists(u"SiireDetailSequence"_s)
        && !Execute(u"DROP SEQUENCE \"SiireDetailSequence\""_s, part(2)))
        return false;

    if (!FBuilder.CreateTable(def))
        return false;
    QStringList columns;
    for (const TColumnDef& column : def.Columns)
        columns << Q(DefinitionText(column.Name));
    const QString list = columns.join(u", "_s);
    if (!Update(u"INSERT INTO \"SiireDetail\" ("_s + list + u") SELECT "_s + list + u" FROM \"SiireDetailTemp\""_s,
                part(3)))
        return false;
    return Execute(u"DROP TABLE \"SiireDetailTemp\""_s, part(4));
}

bool TUpgradeRun::Step_4_0_0_18()
{
    const bool ok = EnsureTable(u"CastSalesAdjust"_s);
    return AddStepColumns(u"SuitouOutKind"_s) && ok;
}

bool TUpgradeRun::Step_4_0_0_23() { return AddStepColumns(u"MenuItem"_s); }

bool TUpgradeRun::Step_4_0_0_76() { return AddStepColumns(u"ChargeRankName"_s); }

bool TUpgradeRun::Step_4_0_0_87()
{
    const bool ok = AddStepColumns(u"Suitou"_s);
    // SalesB only where the table exists and lacks it (a table made by this program has it).
    if (!FBuilder.IsTableExists(u"CastSalesAdjust"_s))
        return ok;
    return AddStepColumns(u"CastSalesAdjust"_s) && ok;
}

bool TUpgradeRun::Step_4_0_0_98() { return AddStepColumns(u"ShojiName"_s); }

// A sale keeps the tax rate it was recorded at; older sales have none (reprints take the rate
// in force for them). The guest sets keep the minutes their extension added, so that
// cancelling it takes exactly those back.
bool TUpgradeRun::Step_4_0_0_100() { return AddStepColumns(u"UriageTax"_s); }

// The minutes an extension added, kept with each set it appended.
bool TUpgradeRun::Step_4_0_0_101() { return AddStepColumns(u"SetChargeRank"_s); }

// The audit logs are keyed by time first: an index of their sequence's column lets the check of
// every start find a key above the sequence without reading the whole log.
bool TUpgradeRun::Step_4_0_0_102()
{
    bool ok = true;
    for (const QString& table : {u"Reigai"_s, u"KintaiReigai"_s})
        ok = EnsureIndex(table, table + u"Key2"_s, TableCaption(table) + u"のインデックス追加に失敗しました Code:"_s) && ok;
    return ok;
}

// What the web posts and the report mails have not delivered yet is kept until the other side
// took it.
bool TUpgradeRun::Step_4_0_0_103()
{
    const bool ok = EnsureTable(u"PendingPost"_s);
    return EnsureTable(u"PendingMail"_s) && ok;
}

// The reports select the sales, their order lines and the receivables by time: an index of the
// time column keeps a day's or a month's report from reading every year the club has kept.
bool TUpgradeRun::Step_4_0_0_104()
{
    bool ok = true;
    for (const QString& table : {u"Uriage"_s, u"UriageOrder"_s, u"BillLog"_s})
        ok = EnsureIndex(table, table + u"Key2"_s, TableCaption(table) + u"のインデックス追加に失敗しました Code:"_s) && ok;
    return ok;
}

// The audit texts grew longer; a new database has the longer columns from its definitions.
bool TUpgradeRun::Step_WidenAuditTexts()
{
    bool ok = true;
    for (const QString& table : AuditTables()) {
        if (!FBuilder.IsTableExists(table))
            continue;
        QStringList clauses;
        for (const TColumnDef& column : Def(table).Columns) {
            const int wanted = VarcharLength(column.Type);
            if (wanted == 0)
                continue;
            TTransaction tr(FDb);
            TQuery q(tr, u"SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r "
                         "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME=r.RDB$FIELD_SOURCE "
                         "WHERE r.RDB$RELATION_NAME=:T AND r.RDB$FIELD_NAME=:F"_s);
            q.Param(u"T"_s).SetString(table);
            q.Param(u"F"_s).SetString(DefinitionText(column.Name));
            const bool found = q.OpenFirst();
            const qint64 length = found ? q.Field(0).AsInteger() : 0;
            q.Close();
            tr.Commit();
            if (found && length < wanted)
                clauses << u"ALTER COLUMN "_s + Q(DefinitionText(column.Name)) + u" TYPE "_s + DefinitionText(column.Type);
        }
        if (!clauses.isEmpty())
            ok = Execute(u"ALTER TABLE "_s + Q(table) + u" "_s + clauses.join(u", "_s),
                         TableCaption(table) + u"のフィールド桁数の変更に失敗しました Code:"_s)
                 && ok;
    }
    return ok;
}

// --- tail ------------------------------------------------------------------------------------

TTailWork TUpgradeRun::ReadTailWork(const QDateTime& kintaiLimit, const QDateTime& auditLimit)
{
    TTailWork work;
    work.Sequences.assign(RepairedSequences().size(), true);
    // The authority codes the program needs, as one text: ",10001,10002,...,".
    QString codes = u","_s;
    for (const TAuthorityDefault& row : AuthorityDefaults())
        codes += QString::number(row.Code) + u',';
    QStringList columns = {
        u"(SELECT COUNT(*) FROM \"KintaiReigai\" WHERE \"DateTime\" < :KintaiLimit)"_s,
        u"(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :Hibarai)"_s,
        u"(SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :MenuItem AND RDB$FIELD_NAME = :NominateKind)"_s,
        u"(SELECT COUNT(*) FROM \"SuitouOutKind\" WHERE POSITION(',' || \"Code\" || '=' || \"Name\" || ',' IN CAST(:OutKinds AS VARCHAR(8000))) > 0)"_s,
        u"(SELECT COUNT(DISTINCT \"Code\") FROM \"Authority\" WHERE POSITION(',' || \"Code\" || ',' IN CAST(:Codes AS VARCHAR(8000))) > 0)"_s,
        u"(SELECT COUNT(*) FROM \"Authority\" WHERE POSITION(',' || \"Code\" || ',' IN CAST(:Merged AS VARCHAR(8000))) > 0)"_s,
        u"(SELECT COUNT(*) FROM \"Reigai\" WHERE \"DateTime\" < :AuditLimit)"_s,
        u"(SELECT COUNT(*) FROM \"ReceiptReissueLog\" WHERE \"PrintDateTime\" < :AuditLimit)"_s,
    };
    // A sequence behind its table's keys: a key above it is found through the key's index, where
    // the largest key would read the whole table (a year of sales at every start). The repair
    // itself compares with the largest key.
    for (const auto& [table, key] : RepairedSequences()) {
        const QString sequence = u"GEN_ID("_s + Q(DefinitionText(table) + u"Sequence"_s) + u", 0)"_s;
        columns << u"CASE WHEN %1 < 0 OR EXISTS (SELECT 1 FROM %2 WHERE %3 > %1) THEN 1 ELSE 0 END"_s.arg(
                       sequence, Q(DefinitionText(table)), Q(DefinitionText(key)));
    }
    // The engine chooses how to read a report's sales by its indexes' statistics, which it
    // computes only when an index is made: an index made on an empty table (every index of a
    // new database) would keep telling it that a month's sales are best found by reading every
    // sale. The statistics are made again whenever the sales numbered since they were last made
    // (one over the selectivity of the sales' key) have doubled, or shrunk to half: a few times
    // in the life of a database.
    columns << u"CASE WHEN GEN_ID(\"UriageSequence\", 0) > 0 AND GEN_ID(\"UriageSequence\", 0) * COALESCE((SELECT "
               "MAX(RDB$STATISTICS) FROM RDB$INDICES WHERE RDB$RELATION_NAME = :Uriage AND RDB$UNIQUE_FLAG = 1), 0) "
               "NOT BETWEEN 0.5 AND 2 THEN 1 ELSE 0 END"_s;
    // The database header's sweep interval: the engine's automatic sweep is off when it is 0.
    columns << u"(SELECT MON$SWEEP_INTERVAL FROM MON$DATABASE)"_s;
    // The older codes of the merged pairs: any of them present is merged again.
    QString merged = u","_s;
    for (const auto& [old, kept] : MergedAuthorityPairs())
        merged += QString::number(old) + u',';
    QString outKinds = u","_s;
    for (const auto& [code, name] : FixedSuitouOutKinds())
        outKinds += QString::number(code) + u'=' + name + u',';
    try {
        TTransaction tr(FDb, TTxIsolation::ReadCommitted, false, true);
        TQuery q(tr, u"SELECT "_s + columns.join(u", "_s) + u" FROM RDB$DATABASE"_s);
        q.Param(u"KintaiLimit"_s).SetDateTime(kintaiLimit);
        q.Param(u"Hibarai"_s).SetString(u"Hibarai"_s);
        q.Param(u"MenuItem"_s).SetString(u"MenuItem"_s);
        q.Param(u"NominateKind"_s).SetString(u"NominateKind"_s);
        q.Param(u"OutKinds"_s).SetString(outKinds);
        q.Param(u"Codes"_s).SetString(codes);
        q.Param(u"Merged"_s).SetString(merged);
        q.Param(u"AuditLimit"_s).SetDateTime(auditLimit);
        q.Param(u"Uriage"_s).SetString(u"Uriage"_s);
        q.OpenFirst();
        const auto count = [&](int i) { return q.Field(i).AsInteger(); };
        work.KintaiTimes = count(0) > 0;
        work.Hibarai = count(1) == 0;
        work.NominateKind = count(2) > 0;
        work.SuitouOutKinds = count(3) < qint64(FixedSuitouOutKinds().size());
        work.Authority = count(4) < qint64(codes.count(u',') - 1) || count(5) > 0;
        work.OldAudit = count(6) > 0 || count(7) > 0;
        for (size_t i = 0; i < work.Sequences.size(); ++i)
            work.Sequences[i] = count(8 + int(i)) > 0;
        // Sales numbered past their sequence (written by another program, a copy of another
        // club's sales) were never counted by it: their statistics are made at once too.
        const auto sales = std::find_if(RepairedSequences().begin(), RepairedSequences().end(),
                                        [](const auto& pair) { return std::string_view(pair.first) == "Uriage"; });
        work.IndexStatistics = count(8 + int(work.Sequences.size())) > 0
                               || work.Sequences[size_t(sales - RepairedSequences().begin())];
        work.Sweep = count(9 + int(work.Sequences.size())) != 0;
        q.Close();
        tr.Commit();
    } catch (const EDatabaseError&) {
        // Every part runs and reports its own failure.
    }
    return work;
}

void TUpgradeRun::Tail()
{
    // A current database is read once and left alone.
    const QDateTime kintaiLimit(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime auditLimit(FNow.date().addYears(-AuditRetentionYears), QTime(0, 0));
    const TTailWork work = ReadTailWork(kintaiLimit, auditLimit);

    // T1: attendance exceptions of a bulk clock-out without a time take their record time.
    if (work.KintaiTimes)
        InTransaction(u"勤怠例外記録の修正（一括退勤の処理時刻の修正）に失敗しました Code:"_s, [&](TTransaction& tr) {
            TQuery q(tr, u"UPDATE \"KintaiReigai\" SET \"DateTime\"=\"Renew\" WHERE \"DateTime\"<:Limit"_s);
            q.Param(u"Limit"_s).SetDateTime(kintaiLimit);
            q.Execute();
        });

    // T2, T3
    if (work.Hibarai)
        EnsureTable(u"Hibarai"_s);
    if (work.NominateKind && FBuilder.IsFielldExists(u"MenuItem"_s, u"NominateKind"_s))
        Execute(u"ALTER TABLE \"MenuItem\" DROP \"NominateKind\""_s,
                u"商品マスターの修正（\"NominateKind\"フィールドの削除）に失敗しました Code:"_s);

    // T4 (the data version is left alone), T5
    if (work.SuitouOutKinds) {
        InsertMissing(u"SuitouOutKind"_s, {u"Code"_s, u"Name"_s}, {{99, u"売上調整"_s}},
                      u"出金項目(売上調整)の登録に失敗しました Code:"_s);
        for (const auto& [code, name] : FixedSuitouOutKinds())
            FixedRows(u"出金項目の修正に失敗しました Code:"_s,
                      [&, code = code, name = name](TTransaction& tr) { EnsureSuitouOutKind(tr, code, name); });
    }

    // T6: errors pass to the caller.
    if (work.Authority) {
        {
            TTransaction tr(FDb);
            AppendMissingAuthority(tr);
        }
        {
            TTransaction tr(FDb);
            MergeDuplicateAuthority(tr);
        }
    }

    // T7: audit and reprint records older than the retention go; errors pass to the caller.
    if (work.OldAudit) {
        TTransaction tr(FDb);
        TQuery reigai(tr, u"DELETE FROM \"Reigai\" WHERE \"DateTime\"<:Limit"_s);
        reigai.Param(u"Limit"_s).SetDateTime(auditLimit);
        reigai.Execute();
        TQuery reissue(tr, u"DELETE FROM \"ReceiptReissueLog\" WHERE \"PrintDateTime\"<:Limit"_s);
        reissue.Param(u"Limit"_s).SetDateTime(auditLimit);
        reissue.Execute();
        tr.Commit();
    }

    // T8
    for (size_t i = 0; i < RepairedSequences().size(); ++i) {
        if (!work.Sequences[i])
            continue;
        const auto& [table, key] = RepairedSequences()[i];
        try {
            const QString line = RepairSequence(FDb, DefinitionText(table), DefinitionText(key));
            if (!line.isEmpty())
                FHandlers.OnLog(line);
        } catch (const EDatabaseError& e) {
            Fail(u"シーケンス（ジェネレータ）の設定に失敗しました Code:"_s, e);
        }
    }

    // T9: every index's statistics made anew, in one statement.
    if (work.IndexStatistics)
        InTransaction(u"インデックス統計の更新に失敗しました Code:"_s, [](TTransaction& tr) {
            tr.ExecuteImmediate(u"EXECUTE BLOCK AS DECLARE I CHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :I DO EXECUTE STATEMENT "
                                "'SET STATISTICS INDEX \"' || TRIM(I) || '\"'; END"_s);
        });

    // T10
    StopAutomaticSweep(work.Sweep);
}

void TUpgradeRun::StopAutomaticSweep(bool maybeOn)
{
    // An older database has the engine's automatic sweep on; a new one has it off, for the
    // reason TMasterInitializeModule::StopAutomaticSweep gives. The header is asked only when
    // the tail's read did not tell.
    try {
        if (maybeOn && FDb.SweepInterval() != 0) {
            FDb.SetSweepInterval(0);
            FHandlers.OnLog(u"自動スイープを停止しました"_s);
        }
    } catch (const EDatabaseError& e) {
        Fail(u"自動スイープの停止に失敗しました Code:"_s, e);
    }
}

} // namespace

const QStringList& UpgradeStepVersions()
{
    static const QStringList versions = [] {
        QStringList list;
        for (const auto& step : TUpgradeRun::Steps())
            list << step.Version;
        return list;
    }();
    return versions;
}

bool RunUpgradeChain(TDatabase& db, const TUpgradeHandlers& handlers, const QString& programVersion,
                     const QDateTime& now, std::optional<QString> storedVersion)
{
    return TUpgradeRun(db, handlers, programVersion, now, std::move(storedVersion)).Run();
}

QString ReadDataVersion(TDatabase& db)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\"=0"_s);
    const QString version = q.OpenFirst() ? q.Field(0).AsString() : QString();
    q.Close();
    scope.Commit();
    return version;
}

bool StoreDataVersion(TDatabase& db, const QString& version, const QString& programVersion)
{
    const QString value = version.isEmpty() ? programVersion : version;
    if (CompareVersions(value, ReadDataVersion(db)) <= 0)
        return false;
    TTransaction tr(db);
    TQuery q(tr, u"UPDATE \"SharePresetData\" SET \"StringData\"=:V WHERE \"DataID\"=0"_s);
    q.Param(u"V"_s).SetString(value);
    q.Execute();
    const bool written = q.RowsAffected() > 0;
    tr.Commit();
    return written;
}

QString RepairSequence(TDatabase& db, const QString& table, const QString& keyColumn)
{
    const QString sequence = table + u"Sequence"_s;
    TTransaction tr(db);
    TQuery current(tr, u"SELECT GEN_ID("_s + Q(sequence) + u", 0) FROM RDB$DATABASE"_s);
    current.OpenFirst();
    const qint64 value = current.Field(0).AsInteger();
    current.Close();
    TQuery maximum(tr, u"SELECT MAX("_s + Q(keyColumn) + u") FROM "_s + Q(table));
    maximum.OpenFirst();
    const qint64 max = maximum.Field(0).IsNull() ? 0 : maximum.Field(0).AsInteger();
    maximum.Close();
    QString line;
    if (value < max) {
        line = u"\""_s + sequence + u"\"の値を修正 "_s + QString::number(value) + u"⇒"_s + QString::number(max);
        tr.ExecuteImmediate(u"ALTER SEQUENCE "_s + Q(sequence) + u" RESTART WITH "_s + QString::number(max));
    }
    tr.Commit();
    return line;
}
