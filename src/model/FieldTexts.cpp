/*
 * Builds pairs of functions that turn a stored value into the text a field shows and typed text
 * back into the value to store. Coded fields get theirs from TMasterTable::IndexTexts over a list
 * of labels, while times, dates and yen amounts have their own parsing, which decides what
 * unreadable text becomes: null, midnight or zero.
 */
#include "model/FieldTexts.h"

#include "app/CommonProcedures.h"
#include "model/ChargePreset.h"

#include <QDate>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

QString TimeText(const QVariant& value)
{
    const QTime time = value.toTime();
    return time.isValid() ? time.toString(u"hh:mm"_s) : QString();
}

// H takes one or two digits, but minutes and seconds must be typed with two.
QTime ParseTime(const QString& text) { return QTime::fromString(text.trimmed(), u"H:mm:ss"_s); }

} // namespace

// The position in the list is the stored value, so the order must stay.
QStringList TaxFlagTexts() { return {u"非課税"_s, u"外税"_s, u"内税"_s, u"親に準拠"_s}; }

QStringList IncludePatternTexts()
{
    return {u"なし"_s, u"金額指定"_s, u"割合指定"_s, u"全額置換"_s, u"時間指定"_s, u"セットメニュー"_s};
}

TMasterTable::TTextHandler TaxFlagHandler() { return TMasterTable::IndexTexts(TaxFlagTexts()); }

TMasterTable::TTextHandler IncludePatternHandler() { return TMasterTable::IndexTexts(IncludePatternTexts()); }

TMasterTable::TTextHandler FractionUnitHandler() { return TMasterTable::IndexTexts(FractionUnitLabels()); }

TMasterTable::TTextHandler FractionOmitHandler() { return TMasterTable::IndexTexts(FractionOmitLabels()); }

TMasterTable::TTextHandler IncludeTimeHandler()
{
    return {&TimeText, [](const QString& text) {
                // 7:30 fails as typed and passes as 7:30:00, while 7:30:15 passes at once.
                QTime time = ParseTime(text);
                if (!time.isValid())
                    time = ParseTime(text.trimmed() + u":00"_s);
                return QVariant(time.isValid() ? time : QTime(0, 0));
            }};
}

TMasterTable::TTextHandler ReportTimeHandler()
{
    return {&TimeText, [](const QString& text) {
                // A time typed with seconds ends up as 7:30:00:00 and stores null.
                const QTime time = ParseTime(text.trimmed() + u":00"_s);
                return time.isValid() ? QVariant(time) : QVariant();
            }};
}

TMasterTable::TTextHandler DiscountMethodHandler()
{
    QStringList names;
    for (int method = 0; method < DiscountMethodCount; ++method)
        names << DiscountMethodName(method);
    const TMasterTable::TTextHandler texts = TMasterTable::IndexTexts(names);
    // A stored 130 shows the text of method 2. Setting stores the plain index, so the 128 is not
    // kept.
    return {[texts](const QVariant& value) { return texts.Get(value.toInt() % 128); }, texts.Set};
}

TMasterTable::TTextHandler DateHandler()
{
    return {[](const QVariant& value) {
                const QDate date = value.toDate();
                return date.isValid() ? date.toString(u"yyyy/MM/dd"_s) : QString();
            },
            [](const QString& text) {
                QString typed = text.trimmed();
                typed.replace(u'-', u'/');
                const QDate date = QDate::fromString(typed, u"yyyy/M/d"_s);
                return date.isValid() ? QVariant(date) : QVariant();
            }};
}

TMasterTable::TTextHandler YenHandler()
{
    return {[](const QVariant& value) { return Currency::FromDouble(value.toDouble()).ToYenString(); },
            [](const QString& text) {
                bool ok = false;
                const Currency amount = Currency::FromString(text.trimmed(), &ok);
                return QVariant(ok ? amount.ToDouble() : 0.0);
            }};
}
