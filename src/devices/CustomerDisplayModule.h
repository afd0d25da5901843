#pragma once
// The customer's two-line pole display: a text shown for some seconds (the bill, the change),
// then the idle text under the display's own clock, which the floor screen keeps set once a
// minute. Builds the display's command strings and hands them to the device host.

#include "app/SystemPreset.h"

#include <QObject>
#include <QTimer>

class TDeviceHost;

class TCustomerDisplayModule : public QObject {
    Q_OBJECT
public:
    // With cdEpson it initialises the display and shows the program name and Version for
    // 12 seconds.
    TCustomerDisplayModule(TDeviceHost& Devices, TCustomerDisplayType Type, const QString& Version,
                           QObject* parent = nullptr);
    ~TCustomerDisplayModule() override;

    // Shows Data (display commands and text) for PauseTime seconds, then the idle text;
    // 0 seconds keeps it until the next Display.
    void Display(const QString& Data, int PauseTime);
    // Sets the display's clock, unless a text is being shown.
    void AdjustDisplayTime(int hh, int mm);

    // The display's command strings.
    static QString ClockCommand(int hh, int mm);   // US "T" hour minute (the codes themselves)
    static const QString IdleText;                 // "ｺﾞﾘﾖｳ ｱﾘｶﾞﾄｳｺﾞｻﾞｲﾏｽ"

private:
    void Send(const QString& Data);
    void PauseEnd();

    TDeviceHost& FDevices;
    TCustomerDisplayType FType;
    bool FFirstTime = false;
    bool FShowing = false;   // a text is shown (the pause timer is on, with or without a time)
    QTimer FPauseTimer;
};
