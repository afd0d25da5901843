#pragma once
// The number, date and time conventions of report expressions and labels: the system runs
// under the Japanese locale (yyyy/mm/dd dates, hh:nn:ss times, point and comma, the yen sign),
// so reports read and write those whatever the machine's locale.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

struct TBRFormatSettings {
    QString ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString CurrencyString = QStringLiteral("¥");
    QLocale Names = QLocale(QLocale::Japanese, QLocale::Japan);   // day and month names
};

const TBRFormatSettings& BRFormatSettings();

// A float by a number mask: 0 and # digit places, the thousands separator, the decimal
// point, E+/E- exponents, quoted literal text, and up to three sections (positive; negative;
// zero). None when the mask cannot format the value.
std::optional<QString> BRFormatFloat(const QString& Mask, double Value);
// A date and time by a mask: the program's one date text function, DateText
// (platform/DateText.h).
QString BRFormatDateTime(const QString& Mask, const QDateTime& Value);
// A date, a time or both in the short date and long time formats (seconds optional).
std::optional<QDateTime> BRParseDateTime(const QString& Text);
std::optional<QTime> BRParseTime(const QString& Text);
