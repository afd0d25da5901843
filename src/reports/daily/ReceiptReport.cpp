/*
 * Collects a report as a header string and a list of lines, which are joined only in Result.
 * Amount, Quantity, Value and Separator all end in Line, so the mode matters only in Header,
 * Title, Empty and Result.
 */
#include "reports/daily/ReceiptReport.h"

#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

TReceiptReport::TReceiptReport(const TReceiptText& text, TMode mode) : FText(text), FMode(mode) {}

TReceiptReport& TReceiptReport::Header(const QString& title, const QString& storeName, const QDate& day)
{
    if (FMode == Memo) return *this;
    // Assigned, not appended: a later Header or Title replaces this one, and the header comes out
    // above the lines whenever it is set.
    FHeader = FText.ReceiptHeaderString(title, false) + FText.Centering(storeName) + u'\n'
              + FText.Centering(ToZenkaku(AnsiFormat(u"%4d年%2d月%2d日"_s, {day.year(), day.month(), day.day()})))
              + u'\n';
    return *this;
}

TReceiptReport& TReceiptReport::Title(const QString& title)
{
    if (FMode == Receipt) FHeader = FText.ReceiptHeaderString(title, false) + u'\n';
    return *this;
}

TReceiptReport& TReceiptReport::Line(const QString& line)
{
    FLines.append(line);
    return *this;
}

TReceiptReport& TReceiptReport::Empty()
{
    if (FMode == Receipt) FLines.append(QString());
    return *this;
}

TReceiptReport& TReceiptReport::Separator() { return Line(QString(FText.CharCount(), u'-')); }

TReceiptReport& TReceiptReport::Amount(const QString& label, const Currency& amount)
{
    return Value(label, AmountText(amount));
}

TReceiptReport& TReceiptReport::Quantity(const QString& label, qint64 quantity, const Currency& amount)
{
    // With 枚 taking two columns this makes 22+1+2+2+1+20 = 48, or 20+1+2+2+1+16 = 42. A quantity
    // of 100 or more widens the line, as %2d pads but does not cut.
    return Line(AnsiFormat(Wide() ? u"%-22.22s %2d枚 %20.20s"_s : u"%-20.20s %2d枚 %16.16s"_s,
                           {label, quantity, AmountText(amount)}));
}

TReceiptReport& TReceiptReport::Value(const QString& label, const QString& value)
{
    return Line(AnsiFormat(u"%-*.*s%20s"_s, {Wide() ? 28 : 22, Wide() ? 28 : 22, label, value}));
}

QString TReceiptReport::Result() const
{
    if (FMode == Memo) return FLines.join(u'\n');
    QString text = FHeader;
    for (const QString& line : FLines) text += line + u'\n';
    return text;
}

QString TReceiptReport::AmountText(const Currency& amount) { return ToZenkaku(AnsiFormat(u"%.0n"_s, {amount})); }
