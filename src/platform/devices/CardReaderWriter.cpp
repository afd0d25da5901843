/*
 * Chooses the card device from the devices file: a simulator for a port that names one, otherwise
 * none.
 */
#include "platform/devices/CardReaderWriter.h"

#include "platform/devices/CardSimulator.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

std::unique_ptr<TCardReaderWriter> MakeCardReaderWriter(const QString& DevicesFile, const QString& DataFolder)
{
    if (DevicesFile.isEmpty() || !QFile::exists(DevicesFile)) return nullptr;
    QSettings ini(DevicesFile, QSettings::IniFormat);
    const QString port = ini.value(u"CARD/Port"_s).toString().trimmed();
    const qsizetype colon = port.indexOf(u':');
    // Without a colon the index is -1 and left() returns the whole text. "simulator:/a/folder" has
    // it at 9, giving "simulator" and the folder "/a/folder".
    if (port.left(colon).compare(u"simulator"_s, Qt::CaseInsensitive) != 0) return nullptr;
    const QString folder = colon < 0 ? QDir(DataFolder).filePath(u"CardSimulator"_s) : port.mid(colon + 1);
    return std::make_unique<TCardSimulator>(folder);
}
