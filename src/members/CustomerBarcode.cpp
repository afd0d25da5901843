/*
 * Turns a postal code and an address into barcode text in stages. The address is first cut after
 * its town name, then reduced to half-width digits, single letters and hyphens, and finally
 * encoded, padded to a fixed length and given a check character. The order matters, because each
 * stage relies on the form the one before it leaves.
 */
#include "members/CustomerBarcode.h"

#include "members/PostAddress.h"
#include "platform/JapaneseText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A numeral's position is its value; 十 is listed only so that it counts as part of a run.
const QString KanjiDigits = u"〇一二三四五六七八九十"_s;
// The position is the character's value for the check sum. There are 19 characters, hence the
// modulus 19.
const QString BarcodeChars = u"0123456789-ABCDEFGH"_s;

bool IsLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// One run of kanji numerals as Arabic digits: 十 opens "1" or follows another 十, and a run
// ending in 十 gets a final "0".
QString KanjiRunDigits(const QString& run)
{
    // 二十三 gives "23", as 十 after another digit adds nothing; 十五 gives "15", 二十 "20" and 十 alone
    // "10".
    QString digits;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (run[i] == u'十') {
            if (i == 0 || run[i - 1] == u'十')
                digits += u'1';
        } else {
            digits += QChar(char16_t(u'0' + KanjiDigits.indexOf(run[i])));
        }
    }
    if (run.endsWith(u'十'))
        digits += u'0';
    return digits;
}

} // namespace

QString ConvertKanjiNumerals(const QString& address)
{
    QString text = address;
    // Only the first occurrence of each marker is looked at. "丁" also finds a "丁目" already
    // handled, which does no harm: its numerals are digits by then, so the run before it is empty.
    for (const QString& marker : {u"丁目"_s, u"丁"_s, u"番地"_s, u"番"_s, u"号"_s, u"地割"_s, u"線"_s, u"の"_s, u"ノ"_s}) {
        const qsizetype at = text.indexOf(marker);
        if (at <= 0)
            continue;
        qsizetype start = at;
        while (start > 0 && KanjiDigits.contains(text[start - 1]))
            --start;
        if (start < at)
            text.replace(start, at - start, KanjiRunDigits(text.mid(start, at - start)));
    }
    return text;
}

int CustomerBarcodeCharValue(QChar c)
{
    const qsizetype value = BarcodeChars.indexOf(c);
    return value < 0 ? 0 : int(value);
}

QString CustomerBarcodeText(int zip, const QString& afterTown)
{
    if (zip % 100 == 0 || afterTown.isEmpty())
        return {};
    QString a = ToHankaku(afterTown).toUpper();
    for (const QString& drop : {u"&"_s, u"/"_s, u"･"_s, u","_s})
        a.remove(drop);
    // Must come before the next loop, which turns each remaining run of kanji into one hyphen and
    // would lose the numerals.
    a = ConvertKanjiNumerals(a);

    // Letters and digits stay; every run of anything else is one "-".
    QString separated;
    for (const QChar c : a) {
        if (IsLetter(c) || IsDigit(c))
            separated += c;
        else if (!separated.endsWith(u'-'))
            separated += u'-';
    }
    // A single letter stays, longer runs go; a single F after a digit is a floor.
    QString lettered;
    const qsizetype last = separated.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = separated[i];
        if (!IsLetter(c)) {
            lettered += c;
            continue;
        }
        qsizetype end = i;
        while (end < last && IsLetter(separated[end + 1]))
            ++end;
        // Two or more letters in a row: jumping to the end of the run drops them all.
        if (end > i) {
            i = end;
            continue;
        }
        // The floor's F is dropped, with a hyphen in its place when at least two characters
        // follow: "2F101" becomes "2-101". A double hyphen this may leave is removed below.
        if (c == u'F' && i > 0 && IsDigit(separated[i - 1])) {
            if (i < last && i + 1 != last)
                lettered += u'-';
            continue;
        }
        lettered += c;
    }
    QString collapsed;
    for (const QChar c : lettered)
        if (c != u'-' || (!collapsed.isEmpty() && !collapsed.endsWith(u'-')))
            collapsed += c;
    QString data;
    for (qsizetype i = 0; i < collapsed.size(); ++i) {
        const QChar c = collapsed[i];
        const bool afterLetter = i > 0 && IsLetter(collapsed[i - 1]);
        const bool beforeLetter = i + 1 < collapsed.size() && IsLetter(collapsed[i + 1]);
        // Hyphens next to a letter or at the end go: "3-A-5" becomes "3A5". The neighbours are
        // read from collapsed, so removals do not affect later tests.
        if (c == u'-' && (afterLetter || beforeLetter || i + 1 == collapsed.size()))
            continue;
        data += c;
    }
    if (data.endsWith(u'-'))
        data.chop(1);

    // The code is a number and has lost its leading zeros; 600001 becomes "0600001" again.
    QString encoded = u"%1"_s.arg(zip, 7, 10, QChar(u'0'));
    for (const QChar c : data) {
        if (!IsLetter(c)) {
            encoded += c;
            continue;
        }
        // A letter takes two characters, a control code for the tens and a digit for the units: A
        // is "A0", K (10) is "B0", Z (25) is "C5".
        const int n = c.unicode() - u'A';
        encoded += QChar(char16_t(u'A' + n / 10));
        encoded += QChar(char16_t(u'0' + n % 10));
    }
    // Seven digits are the least there can be, so 13 fillers always reach 20; anything longer is
    // cut.
    encoded = (encoded + QString(13, u'D')).left(20);
    int sum = 0;
    for (const QChar c : encoded)
        sum += CustomerBarcodeCharValue(c);
    // Brings the sum up to a multiple of 19: for "26300233-30-8-403DDD" it is 109, remainder 14,
    // so the check value is 5. The outer modulus turns 19 into 0 when the remainder is already 0.
    const int check = (19 - sum % 19) % 19;
    return u'(' + encoded + BarcodeChars[check] + u')';
}

QString GetCustomerBarcode(const TPostAddressBook& book, int zip, const QString& address)
{
    return zip % 100 == 0 ? QString() : GetCustomerBarcode(book.TownNames(zip), zip, address);
}

QString GetCustomerBarcode(const QStringList& townNames, int zip, const QString& address)
{
    if (zip % 100 == 0)
        return {};
    const QString a = TPostAddressBook::RemovePrefecture(address);
    // The first name in list order that occurs in the address wins. The names are copied, as each
    // is cut before the search.
    for (QString town : townNames) {
        for (const QString& cut : {u"（"_s, u"以下に掲載"_s, u"一円"_s}) {
            const qsizetype at = town.indexOf(cut);
            if (at >= 0)
                town.truncate(at);
        }
        // A name that is all catch-all phrase is empty after the cuts. It must be skipped, since
        // an empty string would be found at position 0 of any address.
        const qsizetype at = town.isEmpty() ? -1 : a.indexOf(town);
        if (at >= 0)
            return CustomerBarcodeText(zip, a.mid(at + town.size()));
    }
    return {};
}
