/*
 * Keeps string settings in two lists joined by position and turns binary data into ASCII85 text.
 * Lookups and removals go through one linear, case-insensitive search that stops at the first
 * match, so of duplicate keys the earliest added counts.
 */
#include "reportengine/PDFConst.h"

int TDictionary::IndexOf(const QString& Key) const
{
    for (int i = 0; i < Keys.size(); ++i)
        if (Keys[i].compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDictionary::Add(const QString& Key, const QString& Value)
{
    Keys.append(Key);
    Values.append(Value);
}

QString TDictionary::Value(const QString& Key) const
{
    const int i = IndexOf(Key);
    return i >= 0 ? Values[i] : QString();
}

void TDictionary::RemoveKey(const QString& Key)
{
    // Removes one entry from both lists at the same index, keeping them paired. A later duplicate
    // then becomes the visible one.
    const int i = IndexOf(Key);
    if (i >= 0) {
        Keys.removeAt(i);
        Values.removeAt(i);
    }
}

void TDictionary::Clear()
{
    Keys.clear();
    Values.clear();
}

QByteArray ASCII85Encode(const QByteArray& Data)
{
    QByteArray out;
    out.reserve(Data.size() * 5 / 4 + Data.size() / 100 + 8);
    int lineCount = 0;
    for (qsizetype at = 0; at < Data.size(); at += 4) {
        const int n = int(std::min<qsizetype>(4, Data.size() - at));
        quint32 value = 0;
        // Missing bytes of the last group count as zero.
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | (i < n ? quint8(Data[at + i]) : 0);
        if (n == 4 && value == 0) {
            out.append('z');
        } else {
            char digits[5];
            for (int i = 4; i >= 0; --i) {
                digits[i] = char(value % 85 + 33);
                value /= 85;
            }
            // n bytes give n + 1 characters: a lone "A" becomes "5l".
            out.append(digits, n + 1);
        }
        // A "z" also counts as five, so a break comes after 41 full groups.
        lineCount += n + 1;
        if (lineCount > 200) {
            out.append("\r\n");
            lineCount = 0;
        }
    }
    out.append("~>");
    return out;
}
