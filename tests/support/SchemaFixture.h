#pragma once
// Test fixture base with a fully initialised database of its own per test.
//
// The template database (every table, procedure, initial row and the data version) is made
// once per build of the schema, under $ORVAN_TEST_TEMPLATE_DIR (the system's temporary folder
// when unset), by the first test process that needs it while the others wait; every test then
// gets a file copy of it in a folder of its own, attached through Db(). A test's folder is
// removed when the test ends.

#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

class TSchemaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TDatabase& Db() { return FDb; }
    // The file of this test's database (for a second connection, or to detach and reopen).
    QString DatabasePath() const { return FDatabasePath; }
    // A folder of this test's own for further files.
    QString TempFolder() const { return FDir.path(); }
    // Runs one statement with its ":Name" parameters in a transaction of its own and commits.
    void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {});

public:
    // The template database; created on first use, an empty text when its creation failed
    // (the failures have then been added to the running test).
    static QString TemplatePath();

private:
    QTemporaryDir FDir;
    QString FDatabasePath;
    TDatabase FDb;
};
