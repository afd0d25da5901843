#include "support/SchemaFixture.h"

#include "schema/MasterInitializeModule.h"

#include <QDir>
#include <QFile>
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

// Builds the template once per binary; the folder lives until the binary exits.
struct TTemplate {
    std::unique_ptr<QTemporaryDir> Folder;
    QString Path;
    QStringList Failures;

    TTemplate()
    {
        Folder = std::make_unique<QTemporaryDir>(TemplateParentFolder() + u"/orvan-schema-XXXXXX"_s);
        if (!Folder->isValid()) {
            Failures << u"cannot create a temporary folder: "_s + Folder->errorString();
            return;
        }
        const QString path = Folder->filePath(u"template.fdb"_s);
        try {
            TDatabase db;
            db.Create(path);
            TMasterInitializeModule(db, [this](const QString& message) { Failures << message; }).ExecInitialize();
            db.SetForcedWrites(false);   // test copies need no synchronous writes
            db.Detach();
            Path = path;
        } catch (const EDatabaseError& e) {
            Failures << e.Message();
        } catch (const std::exception& e) {
            Failures << QString::fromLocal8Bit(e.what());
        }
    }
};

const TTemplate& Template()
{
    static const TTemplate instance;
    return instance;
}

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
}

void TSchemaFixture::TearDown()
{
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
