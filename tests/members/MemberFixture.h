#pragma once
// The member screens' fixture: the program's data modules on a database of their own with two
// member classes, a business day that changes at 06:00, the prompts recorded, and a small
// postal database "POSTADDR.FDB" beside a main database name in the test's folder.

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "devices/DataModules.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"

#include <QDir>
#include <QStringList>

class TMemberTest : public TFormTest {
protected:
    // A Wednesday evening; the business day began at 06:00.
    TPinnedClock FClock{QDateTime(QDate(2026, 8, 5), QTime(21, 30))};

    void BeforeModules() override
    {
        // Class 1 starts a member with 100 points and gives 10 a visit; class 2 gives nothing.
        Data()
            .MemberClass({.Code = 1, .Name = QStringLiteral("一般")})
            .MemberClass({.Code = 2, .Name = QStringLiteral("ゴールド")})
            .PointPreset({.MemberClass = 1, .DefaultPoint = 100, .RaitenPoint = 10})
            .PointPreset({.MemberClass = 2, .DefaultPoint = 0, .RaitenPoint = 0});
    }
    void AfterModules() override { SystemPreset.UpdateTime = QTime(6, 0); }

    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }
    qint64 Scalar(const QString& sql, const QVariantList& params = {}) { return Data().ScalarInt(sql, params); }
    QStringList Column(const QString& sql)
    {
        QStringList values;
        TTransaction tr(Db());
        TQuery q(tr, sql);
        q.Open();
        while (q.Next()) values << q.Field(0).AsString();
        q.Close();
        tr.Commit();
        return values;
    }
    // The audit records of a code, as "code text", in time order.
    QStringList Audits()
    {
        return Column(QStringLiteral("SELECT \"Code\" || ' ' || \"Memo\" FROM \"Reigai\" "
                                     "WHERE \"Code\" BETWEEN 3000 AND 3999 ORDER BY \"DateTime\", \"SerialNo\""));
    }
    QStringList PointLogs(int member)
    {
        return Column(QStringLiteral("SELECT \"AddPoint1\" || '/' || \"AddPoint2\" FROM \"PointLog\" "
                                     "WHERE \"MemberNo\" = %1 ORDER BY \"DateTime\"").arg(member));
    }
    QStringList Said(TPromptKind kind) const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == kind) texts << p.Text;
        return texts;
    }

    // The window as shown, to gallery/<name>.png beside the test binary.
    static void Grab(QWidget* w, const QString& name)
    {
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral("gallery"));
        EXPECT_TRUE(w->grab().save(QStringLiteral("gallery/") + name + QStringLiteral(".png")));
    }

    // The postal database beside MainName(): three cities and their towns, in SJIS_0208.
    QString MainName() const { return TempFolder() + QStringLiteral("/Orvan4.FDB"); }
    void MakePostalDatabase()
    {
        TDatabase postal;
        postal.Create(TempFolder() + QStringLiteral("/POSTADDR.FDB"));
        {
            TTransaction tr(postal);
            tr.ExecuteImmediate(QStringLiteral("CREATE TABLE \"CityName\" (\"Code\" INTEGER NOT NULL PRIMARY KEY, "
                                               "\"Name\" VARCHAR(10) CHARACTER SET SJIS_0208, "
                                               "\"Kana\" VARCHAR(40) CHARACTER SET SJIS_0208)"));
            tr.ExecuteImmediate(QStringLiteral("CREATE TABLE \"TownName\" (\"NewZip\" INTEGER NOT NULL, "
                                               "\"TownName\" VARCHAR(40) CHARACTER SET SJIS_0208, \"CityCode\" INTEGER)"));
            tr.Commit();
        }
        TTransaction tr(postal);
        const auto exec = [&](const QString& sql, const QVariantList& values) {
            TQuery q(tr, sql);
            for (int i = 0; i < values.size(); ++i) q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(values[i]);
            q.Execute();
        };
        const QString city = QStringLiteral("INSERT INTO \"CityName\" VALUES (:P1, :P2, :P3)");
        // 千代田区 reads first ("ちよだく" before "みなと…" and "なか…"), 札幌市中央区 in 北海道.
        exec(city, {13101, QStringLiteral("千代田区"), QStringLiteral("ちよだく")});
        exec(city, {13103, QStringLiteral("港区"), QStringLiteral("みなとく")});
        exec(city, {1101, QStringLiteral("札幌市中央区"), QStringLiteral("さっぽろしちゅうおうく")});
        exec(city, {12206, QStringLiteral("木更津市"), QStringLiteral("きさらづし")});
        const QString town = QStringLiteral("INSERT INTO \"TownName\" VALUES (:P1, :P2, :P3)");
        exec(town, {1000005, QStringLiteral("丸の内（次のビルを除く）"), 13101});
        exec(town, {1000006, QStringLiteral("有楽町"), 13101});
        exec(town, {1000000, QStringLiteral("以下に掲載がない場合"), 13101});
        exec(town, {1050011, QStringLiteral("芝公園"), 13103});
        exec(town, {1050014, QStringLiteral("芝"), 13103});
        exec(town, {1050001, QStringLiteral("虎ノ門"), 13103});
        exec(town, {600042, QStringLiteral("大通西（１丁目）"), 1101});
        exec(town, {600001, QStringLiteral("北一条西（１丁目）"), 1101});
        exec(town, {2920067, QStringLiteral("中央"), 12206});
        tr.Commit();
    }

    TPromptsInstalled Prompts;
};
