/*
 * Turns the reader section of the devices file into a simulator holding the configured palm and
 * delay, or into nullptr when no section comes back.
 */
#include "platform/devices/VeinReader.h"

#include "platform/devices/DevicePort.h"
#include "platform/devices/VeinSimulator.h"

#include <QSettings>

using namespace Qt::StringLiterals;

std::unique_ptr<TVeinReader> MakeVeinReader(const QString& DevicesFile)
{
    const std::unique_ptr<QSettings> ini = SimulatedReaderSection(DevicesFile, u"VEIN"_s);
    if (!ini) return nullptr;
    auto simulator = std::make_unique<TVeinSimulator>();
    simulator->SetPalm(ini->value(u"Palm"_s).toString());
    // The 0 is never reported, as a palm capture does not use FHowCode.
    simulator->SetCapture(TVeinCapture::Palm, 0, ini->value(u"Delay"_s, 1500).toInt());
    return simulator;
}
