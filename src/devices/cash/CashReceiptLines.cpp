/*
 * Builds the text lines from which cash receipts are put together. The line builders start with
 * ReceiptPad, format with AnsiFormat and pass the amount through WideMoney10, so amounts line up
 * across receipts. StoredMoney stands apart, as its text goes to the database and not to the
 * printer.
 */
#include "devices/cash/CashReceiptLines.h"

#include "devices/SuitouDataModule.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

QString ReceiptPad(const TReceiptText& Text)
{
    return Text.CharCount() == 48 ? u"    "_s : u" "_s;
}

QString WideMoney10(Currency Amount)
{
    return ToZenkaku(AnsiFormat(u"%10.0m"_s, {Amount}));
}

QString StoredMoney(const QString& Format, Currency Amount)
{
    return AnsiFormat(Format, {Amount}).replace(QChar(0x00A5), QChar(0xFFE5));
}

QString LabelledAmountLine(const TReceiptText& Text, const QString& Label, Currency Amount)
{
    return ReceiptPad(Text) + AnsiFormat(u"%20s"_s, {Label}) + WideMoney10(Amount) + u'\n';
}

QString DenominationLines(const TReceiptText& Text, const std::array<int, 10>& Counts)
{
    QString lines;
    // Counts[i] belongs to Denominations[i], so both must keep the same order and length. A count
    // of 0 still gets its line. The product is taken in 64 bits: 300 notes of 10,000 give
    // 3,000,000.
    for (size_t i = 0; i < Denominations.size(); ++i)
        lines += ReceiptPad(Text) + AnsiFormat(u"%10s   "_s, {QString::fromUtf16(Denominations[i].Name)})
                 + AnsiFormat(u"%4d   "_s, {Counts[i]})
                 + WideMoney10(Currency(qint64(Counts[i]) * Denominations[i].Value)) + u'\n';
    return lines;
}
