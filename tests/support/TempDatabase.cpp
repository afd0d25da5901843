/*
 * Creates the database file inside the object's own temporary folder, and throws when that folder
 * cannot be made.
 */
#include "support/TempDatabase.h"

#include <stdexcept>

TTempDatabase::TTempDatabase(const QString& fileName)
{
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + FDir.errorString().toStdString());
    FDatabaseName = FDir.filePath(fileName);
    FDb.Create(FDatabaseName);
}
