/*
 * Turns sections of the devices file into a TDevicePort or into open settings for a simulated
 * reader. A missing file or section is no error and gives the spool port or nullptr, while a text
 * that cannot be understood throws std::invalid_argument.
 */
#include "platform/devices/DevicePort.h"

#include <QSettings>

using namespace Qt::StringLiterals;

TDevicePort ReadDevicePort(const QString& DevicesFile, const QString& LogicalName, const QString& SpoolRoot)
{
    TDevicePort port;
    // Set first, so each early return below yields a usable spool port.
    port.Path = QDir(SpoolRoot).filePath(LogicalName);
    if (DevicesFile.isEmpty() || !QFile::exists(DevicesFile)) return port;

    QSettings ini(DevicesFile, QSettings::IniFormat);
    ini.beginGroup(LogicalName);
    const QString text = ini.value(u"Port"_s).toString().trimmed();
    // Read before the test for an empty Port, so a section without one still sets these values for
    // the spool.
    port.LineChars = ini.value(u"LineChars"_s, port.LineChars).toInt();
    port.LinesToPaperCut = ini.value(u"LinesToPaperCut"_s, port.LinesToPaperCut).toInt();
    port.Baud = ini.value(u"Baud"_s, port.Baud).toInt();
    if (text.isEmpty()) return port;

    // Only the first colon ends the kind: "tcp:printer:9100" gives "tcp" and "printer:9100".
    // Without a colon, left(-1) returns the whole text, so a bare "spool" keeps the default
    // folder.
    const qsizetype colon = text.indexOf(u':');
    const QString kind = text.left(colon).toLower();
    const QString rest = colon < 0 ? QString() : text.mid(colon + 1);
    if (kind == u"spool"_s) {
        if (!rest.isEmpty()) port.Path = rest;
    } else if (kind == u"file"_s && !rest.isEmpty()) {
        port.Kind = TDevicePort::dkFile;
        port.Path = rest;
    } else if (kind == u"serial"_s && !rest.isEmpty()) {
        port.Kind = TDevicePort::dkSerial;
        port.Path = rest;
    } else if (kind == u"tcp"_s && !rest.isEmpty()) {
        port.Kind = TDevicePort::dkTcp;
        const qsizetype portAt = rest.lastIndexOf(u':');
        bool ok = true;
        port.Host = portAt < 0 ? rest : rest.left(portAt);
        // Without a port number the default 9100 stays. A number beyond 16 bits, such as 70000,
        // clears ok and is refused below.
        if (portAt >= 0) port.TcpPort = rest.mid(portAt + 1).toUShort(&ok);
        if (!ok || port.Host.isEmpty()) throw std::invalid_argument("bad tcp port: " + text.toStdString());
    } else {
        throw std::invalid_argument("unknown device port: " + text.toStdString());
    }
    return port;
}

std::unique_ptr<QSettings> SimulatedReaderSection(const QString& DevicesFile, const QString& Section)
{
    if (DevicesFile.isEmpty() || !QFile::exists(DevicesFile)) return nullptr;
    auto ini = std::make_unique<QSettings>(DevicesFile, QSettings::IniFormat);
    ini->beginGroup(Section);
    const QString reader = ini->value(u"Reader"_s).toString().trimmed();
    if (reader.isEmpty()) return nullptr;
    if (reader.compare(u"simulator"_s, Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("unknown reader in [" + Section.toStdString() + "]: " + reader.toStdString());
    return ini;
}
