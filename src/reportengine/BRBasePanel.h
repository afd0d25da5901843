#pragma once
// What the report and its bands share: a name, a font, a colour, a frame and a zoom.
#include "reportengine/BRFrame.h"

#include <QFont>
#include <QObject>

class TBRBasePanel : public QObject {
public:
    TBRBasePanel();

    QString Name() const { return objectName(); }
    void SetName(const QString& Value) { setObjectName(Value); }
    int Zoom() const { return FZoom; }
    // 0 is ignored.
    virtual void SetZoom(int Value);

    TBRFrame Frame;
    QFont Font;
    QColor Color = Qt::white;

protected:
    int FFontSize = 12;
    int FZoom = 100;
};
