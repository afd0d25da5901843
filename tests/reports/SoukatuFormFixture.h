#pragma once
// What the screen tests of the daily and the monthly summary share: the modules with their
// devices (the receipt printer spools), the screen pinned, and one floor party of two paid in
// cash on the business day 2025-08-01, 20:00 to 21:30.

#include "support/DeviceScreenFixture.h"
#include "support/TestDataBuilder.h"

#include <QPushButton>
#include <functional>

class TSoukatuFormFixture : public TDeviceScreenFixture {
protected:
    inline static const QDate Day{2025, 8, 1};

    void BeforeModules() override
    {
        TTestDataBuilder data(Db());
        data.Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = QDateTime(Day, QTime(20, 0)),
                     .CheckOutTime = QDateTime(Day, QTime(21, 30)), .Person = 2});
        data.UriageCharge(1, 1, 1, Currency(20000)).UriageCharge(1, 9998, 1, Currency(2000));
        data.UriageSeisan(1, 0, 1, Currency(22000));
        data.Row(QStringLiteral("Eigyoubi"), {{QStringLiteral("DataDate"), Day}});
    }
    static QPushButton* Button(QWidget* w, const QString& name) { return w->findChild<QPushButton*>(name); }

    // Where a screen's CSV goes: out.csv in the test's folder; the name the screen proposed is
    // kept in Proposed.
    QString CsvPath() const { return TempFolder() + QStringLiteral("/out.csv"); }
    QString Proposed;
    std::function<QString(const QString&)> CsvChooser()
    {
        return [this](const QString& name) {
            Proposed = name;
            return CsvPath();
        };
    }
};
