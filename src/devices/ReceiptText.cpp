/*
 * Builds the text blocks of a receipt as strings and sends nothing to the printer. Layout is done
 * by counting Shift-JIS bytes, where a full-width character takes two columns, against the line
 * width given at construction. The escape sequences added around a title are left out of that
 * count.
 */
#include "devices/ReceiptText.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

QString PosEsc::LogoMarker(int BitmapNo, int Align)
{
    return u"\x1cp"_s + QChar(BitmapNo) + QChar(Align);
}

QString TReceiptText::ReceiptHeaderString(const QString& Title, bool CheckNoPrintCheckOutTimeFlag) const
{
    const int b = ShiftJisLength(Title);
    // Double size takes two columns per byte. On 42 columns an 8-byte title gets (42 - 16) / 2 =
    // 13 blanks, and a 30-byte one stays single width with (42 - 30) / 2 = 6.
    const int half = FCharCount / 2;
    QString result;
    if (b == half)
        result = PosEsc::DoubleSize + Title + PosEsc::Normal;
    else if (b < half)
        result = AnsiFormat(u"%*s"_s, {(FCharCount - 2 * b) / 2, QString()}) + PosEsc::DoubleSize + Title + PosEsc::Normal;
    else // a title wider than the line gets no negative indent
        result = AnsiFormat(u"%*s"_s, {std::max(0, (FCharCount - b) / 2), QString()}) + PosEsc::DoubleHigh + Title
                 + PosEsc::Normal;
    result += u"\n\n"_s;

    const QDateTime now = TClock::Now();
    const bool dateOnly = CheckNoPrintCheckOutTimeFlag
                          && SystemOption(spNoPrintCheckOutTime);
    if (dateOnly)
        result += QString(10, u' ') + u"印刷日付  "_s + GetBusinessDate(now).toString(u"yyyy/MM/dd"_s) + u'\n';
    else
        result += QString(7, u' ') + u"印刷日時  "_s + now.toString(u"yyyy/MM/dd hh:mm"_s) + u'\n';
    return result;
}

QString TReceiptText::ReceiptSeparator() const
{
    return QString(FCharCount, u'-') + u'\n';
}

QString TReceiptText::ReceiptSeparator42()
{
    return QString(42, u'-') + u'\n';
}

QString TReceiptText::Centering(const QString& Text) const
{
    QString text = Text;
    // Done before trimming, so one loop handles both kinds of blank; full-width blanks inside the
    // text also shrink to one column.
    text.replace(QChar(0x3000), u' ');
    // Only blanks are trimmed, not line feeds or other white space.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    text = text.mid(first, last - first);
    const int pad = (FCharCount - ShiftJisLength(text)) / 2;
    return pad > 0 ? QString(pad, u' ') + text : text;
}
