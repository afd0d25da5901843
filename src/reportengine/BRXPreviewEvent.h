#pragma once
// The events the report document viewer fires at its report: buttons, clicks on and moves
// over the report's controls and bands.
#include <QString>
#include <functional>

class QObject;

enum class TPrevEventType {
    etPrintButton, etSaveButton, etControlClick, etLoadButton, etPrintSetup, etMouseOver, etMouseOut, etBandClick
};

// Sender, eventNum, cName, CText, rec.
using TBRPreviewXEvent = std::function<void(QObject* Sender, TPrevEventType eventNum, const QString& cName,
                                            const QString& CText, int rec)>;
