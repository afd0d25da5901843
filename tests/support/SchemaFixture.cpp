#include "support/SchemaFixture.h"

#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "schema/MasterInitializeModule.h"
#include "support/ModalInUnitCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString TemplateParentFolder()
{
    const QString configured = qEnvironmentVariable("ORVAN_TEST_TEMPLATE_DIR");
    if (configured.isEmpty())
        return QDir::tempPath();
    QDir().mkpath(configured);
    return configured;
}

// The schema library this binary was linked with: a rebuilt schema gets a template of its own.
QString TemplateKey()
{
    const QFileInfo library(QStringLiteral(ORVAN_SCHEMA_LIBRARY));
    return QString::number(library.lastModified().toMSecsSinceEpoch()) + u'-' + QString::number(library.size());
}

// The template of this build, made once by whichever test process needs it first: the others
// wait on the lock and reuse the finished file, which appears under its name only when whole.
struct TTemplate {
    QString Path;
    QStringList Failures;

    TTemplate()
    {
        const QDir folder(TemplateParentFolder());
        const QString path = folder.filePath(u"orvan-schema-"_s + TemplateKey() + u".fdb"_s);
        QLockFile lock(folder.filePath(u"orvan-schema.lock"_s));
        lock.setStaleLockTime(0);   // a lock is stale only when its process is gone
        if (!lock.lock()) {
            Failures << u"cannot lock the template folder "_s + folder.path();
            return;
        }
        if (!QFileInfo::exists(path))
            Build(folder, path);
        if (Failures.isEmpty())
            Path = path;
    }

    void Build(const QDir& folder, const QString& path)
    {
        // Templates of earlier builds are of no further use.
        for (const QString& old : folder.entryList({u"orvan-schema-*.fdb"_s}, QDir::Files))
            QFile::remove(folder.filePath(old));
        const QString building = path + u".building"_s;
        QFile::remove(building);
        try {
            TDatabase db;
            db.Create(building);
            TMasterInitializeModule(db, [this](const QString& message) { Failures << message; }).ExecInitialize();
            db.SetForcedWrites(false);   // test copies need no synchronous writes
            db.Detach();
        } catch (const EDatabaseError& e) {
            Failures << e.Message();
        } catch (const std::exception& e) {
            Failures << QString::fromLocal8Bit(e.what());
        }
        if (Failures.isEmpty() && !QFile::rename(building, path))
            Failures << u"cannot move the template into place: "_s + path;
        if (!Failures.isEmpty())
            QFile::remove(building);
    }
};

const TTemplate& Template()
{
    static const TTemplate instance;
    return instance;
}

// Every test of a binary with database tests starts from the settings records' defaults and
// the system clock, whatever the test before it changed.
class TGlobalsReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        SystemPreset = {};
        LocalPreset = {};
        MailPreset = {};
        ResultLevels = {};
        TClock::Release();
    }
};

const bool GlobalsResetInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TGlobalsReset);   // gtest owns it
    return true;
}();

} // namespace

QString TSchemaFixture::TemplatePath()
{
    const TTemplate& t = Template();
    for (const QString& failure : t.Failures)
        ADD_FAILURE() << "template database: " << failure.toStdString();
    return t.Path;
}

void TSchemaFixture::SetUp()
{
    ASSERT_TRUE(FDir.isValid()) << FDir.errorString().toStdString();
    const QString templatePath = TemplatePath();
    ASSERT_FALSE(templatePath.isEmpty());
    FDatabasePath = FDir.filePath(u"test.fdb"_s);
    ASSERT_TRUE(QFile::copy(templatePath, FDatabasePath));
    // The copy must be writable even when the template's permissions were narrower.
    QFile::setPermissions(FDatabasePath, QFile::ReadOwner | QFile::WriteOwner);
    FDb.Attach(FDatabasePath);
    // This terminal's connection: a second one a test attaches stands for another terminal.
    WatchUnitsOf(&FDb);
}

void TSchemaFixture::TearDown()
{
    WatchUnitsOf(nullptr);
    FDb.Detach();
}

void TSchemaFixture::Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    TTransaction tr(Db());
    TQuery query(tr, sql);
    for (const auto& [name, value] : params)
        query.Param(name).SetValue(value);
    query.Execute();
    tr.Commit();
}
