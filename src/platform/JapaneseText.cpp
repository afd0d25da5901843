#include "platform/JapaneseText.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {

// One converter per direction and thread: iconv descriptors are not shareable.
class TIconv {
public:
    TIconv(const char* to, const char* from) : FHandle(iconv_open(to, from))
    {
        if (FHandle == iconv_t(-1)) throw std::runtime_error("iconv: code page 932 is not available");
    }
    ~TIconv() { iconv_close(FHandle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // Converts in, replacing each sequence the target lacks by replacement; skip
    // tells how many input bytes such a sequence takes.
    template <class Skip>
    QByteArray Convert(const QByteArray& in, const QByteArray& replacement, Skip skip)
    {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = size_t(in.size());
        char* dst = out.data();
        size_t dstLeft = size_t(out.size());
        while (srcLeft > 0) {
            if (iconv(FHandle, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
            if (errno == E2BIG) break;   // cannot happen: four output bytes per input byte
            const size_t n = std::min(srcLeft, size_t(skip(reinterpret_cast<const unsigned char*>(src), srcLeft)));
            src += n;
            srcLeft -= n;
            for (char c : replacement) { *dst++ = c; --dstLeft; }
        }
        out.truncate(int(dst - out.data()));
        return out;
    }

private:
    iconv_t FHandle;
};

// Length of the UTF-8 sequence that starts with lead.
int Utf8Length(const unsigned char* p, size_t)
{
    if (p[0] < 0x80) return 1;
    if ((p[0] & 0xE0) == 0xC0) return 2;
    if ((p[0] & 0xF0) == 0xE0) return 3;
    if ((p[0] & 0xF8) == 0xF0) return 4;
    return 1;
}

// Code page 932 of the characters of the basic plane, read from the converter a block of 256
// characters at a time, the first time a character of the block is written: the bytes are the
// converter's own, and a look-up costs far less than a call into it (the member CSV converts
// every text of every member). A text touches few blocks (ASCII, kana, the kanji it uses), so a
// process reads only those. A character beyond the basic plane is outside the code page, as is
// half a surrogate pair on its own (written "?" in UTF-8).
class TShiftJisTable {
public:
    void Append(QByteArray& out, QStringView text)
    {
        const qsizetype start = out.size();
        out.resize(start + 2 * text.size());
        char* dst = out.data() + start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // A surrogate pair is taken whole; the table lacks every surrogate.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
            const quint16 code = Code(c);
            if (code == Lacks) {
                *dst++ = '?';
            } else if (code < 0x100) {
                *dst++ = char(code);
            } else {
                *dst++ = char(code >> 8);
                *dst++ = char(code & 0xFF);
            }
        }
        out.truncate(dst - out.data());
    }

private:
    // One byte below 0x100, two with the lead byte high; no lead byte is 0xFF.
    static constexpr quint16 Lacks = 0xFFFF;

    quint16 Code(char16_t c)
    {
        const int block = c >> 8;
        std::call_once(FRead[block], [this, block] { ReadBlock(block); });
        return FCodes[c];
    }

    void ReadBlock(int block)
    {
        TIconv cv("CP932", "UTF-8");
        for (char16_t c = char16_t(block << 8), end = char16_t(c + 0xFF);; ++c) {
            // With no replacement, a character the code page lacks leaves no bytes.
            const QByteArray bytes =
                QChar::isSurrogate(c) ? QByteArray() : cv.Convert(QString(QChar(c)).toUtf8(), {}, Utf8Length);
            FCodes[c] = bytes.size() == 1   ? quint16(quint8(bytes[0]))
                        : bytes.size() == 2 ? quint16(quint8(bytes[0]) << 8 | quint8(bytes[1]))
                                            : Lacks;
            if (c == end) break;
        }
    }

    std::array<std::once_flag, 256> FRead;
    std::array<quint16, 0x10000> FCodes{};
};

// A bad Shift-JIS sequence: a lead byte takes a following trail byte with it; anything
// else (a line feed after a stray lead byte) stays for the next character.
int ShiftJisBadLength(const unsigned char* p, size_t left)
{
    const bool lead = (p[0] >= 0x81 && p[0] <= 0x9F) || (p[0] >= 0xE0 && p[0] <= 0xFC);
    const bool trail = left >= 2 && p[1] >= 0x40 && p[1] <= 0xFC && p[1] != 0x7F;
    return lead && trail ? 2 : 1;
}

// Half-width katakana U+FF61..U+FF9F and their full-width forms, in code order.
constexpr char16_t HalfKanaFirst = 0xFF61;
const char16_t FullKana[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
constexpr char16_t HalfVoiced = 0xFF9E;       // ﾞ
constexpr char16_t HalfSemiVoiced = 0xFF9F;   // ﾟ

bool TakesVoicedMark(char16_t h) { return (h >= 0xFF76 && h <= 0xFF84) || (h >= 0xFF8A && h <= 0xFF8E) || h == 0xFF73; }
bool TakesSemiVoicedMark(char16_t h) { return h >= 0xFF8A && h <= 0xFF8E; }

// Full-width form of a half-width kana with its mark (ｶﾞ → ガ, ｳﾞ → ヴ, ﾊﾟ → パ).
char16_t Voiced(char16_t half, char16_t mark)
{
    if (half == 0xFF73) return u'ヴ';
    const char16_t full = FullKana[half - HalfKanaFirst];
    return char16_t(full + (mark == HalfVoiced ? 1 : 2));
}

// Signs outside ASCII that have a full-width twin.
const char16_t HalfSigns[] = {0x00A2, 0x00A3, 0x00AC, 0x00AF, 0x00A6, 0x00A5};
const char16_t FullSigns[] = {0xFFE0, 0xFFE1, 0xFFE2, 0xFFE3, 0xFFE4, 0xFFE5};

// Full width → half width, one character to one or two.
const QHash<char16_t, QString>& HankakuTable()
{
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        t.insert(0x3000, QStringLiteral(" "));
        for (char16_t c = 0x21; c <= 0x7E; ++c) t.insert(char16_t(0xFF01 + c - 0x21), QString(QChar(c)));
        for (size_t i = 0; i < std::size(HalfSigns); ++i) t.insert(FullSigns[i], QString(QChar(HalfSigns[i])));
        for (char16_t h = HalfKanaFirst; h <= HalfSemiVoiced; ++h) {
            t.insert(FullKana[h - HalfKanaFirst], QString(QChar(h)));
            if (TakesVoicedMark(h)) t.insert(Voiced(h, HalfVoiced), QString(QChar(h)) + QChar(HalfVoiced));
            if (TakesSemiVoicedMark(h)) t.insert(Voiced(h, HalfSemiVoiced), QString(QChar(h)) + QChar(HalfSemiVoiced));
        }
        return t;
    }();
    return table;
}

char16_t ZenkakuOf(char16_t c)
{
    if (c == u' ') return 0x3000;
    if (c >= 0x21 && c <= 0x7E) return char16_t(0xFF01 + c - 0x21);
    if (c >= HalfKanaFirst && c <= HalfSemiVoiced) return FullKana[c - HalfKanaFirst];
    for (size_t i = 0; i < std::size(HalfSigns); ++i)
        if (HalfSigns[i] == c) return FullSigns[i];
    return c;
}

// Bytes of one character (or surrogate pair) in Shift-JIS.
int CharBytes(const QString& text, qsizetype i, qsizetype n)
{
    return int(ToShiftJis(text.mid(i, n)).size());
}

// Length of the character starting at i (two for a surrogate pair).
qsizetype CharSpan(const QString& text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// ----- AnsiFormat -----

struct TField {
    bool LeftAlign = false;
    int Width = -1;
    int Precision = -1;
    QChar Type;
};

// Pads text with blanks to width Shift-JIS bytes.
QString Pad(const QString& text, int width, bool left)
{
    const int missing = width - ShiftJisLength(text);
    if (missing <= 0) return text;
    const QString blanks(missing, QLatin1Char(' '));
    return left ? text + blanks : blanks + text;
}

qint64 IntegerOf(const TFormatArg& arg, const QString& format)
{
    if (const auto* v = std::get_if<qint64>(&arg.Value())) return *v;
    throw EFormatError(format);
}

// |value| with exactly decimals digits after the point; negative tells the sign of the
// rounded value (a value that rounds to zero carries no sign).
QString FixedDigits(const TFormatArg& arg, int decimals, bool& negative, const QString& format)
{
    QString digits;
    negative = false;
    if (const auto* i = std::get_if<qint64>(&arg.Value())) {
        negative = *i < 0;
        digits = QString::number(negative ? -(unsigned long long)(*i) : (unsigned long long)(*i));
        if (decimals > 0) digits += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return digits;
    }
    if (const auto* d = std::get_if<double>(&arg.Value())) {
        digits = QString::number(std::abs(*d), 'f', decimals);
        negative = *d < 0 && std::any_of(digits.cbegin(), digits.cend(), [](QChar k) { return k >= u'1' && k <= u'9'; });
        return digits;
    }
    if (const auto* c = std::get_if<Currency>(&arg.Value())) {
        // Money keeps four decimals; fewer are rounded half away from zero.
        __int128 scaled = c->Scaled();
        negative = scaled < 0;
        if (negative) scaled = -scaled;
        int shown = std::min(decimals, 4);
        __int128 div = 1;
        for (int k = shown; k < 4; ++k) div *= 10;
        const __int128 rounded = (scaled + div / 2) / div;
        __int128 unit = 1;
        for (int k = 0; k < shown; ++k) unit *= 10;
        digits = QString::number(qulonglong(rounded / unit));
        if (decimals > 0) {
            const QString frac = QString::number(qulonglong(rounded % unit)).rightJustified(shown, QLatin1Char('0'));
            digits += QLatin1Char('.') + frac + QString(decimals - shown, QLatin1Char('0'));
        }
        negative = negative && rounded != 0;
        return digits;
    }
    throw EFormatError(format);
}

// Thousands separators into the whole part of a digit string.
QString Grouped(const QString& digits)
{
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    for (qsizetype k = whole.size() - 3; k > 0; k -= 3) whole.insert(k, QLatin1Char(','));
    return point < 0 ? whole : whole + digits.mid(point);
}

// Money: the sign, the yen sign, the whole part grouped in thousands.
QString MoneyText(const TFormatArg& arg, int decimals, const QString& format)
{
    bool negative = false;
    const QString digits = QChar(0x00A5) + Grouped(FixedDigits(arg, decimals, negative, format));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FormatField(const TField& f, const TFormatArg& arg, const QString& format)
{
    switch (f.Type.toLower().unicode()) {
    case u'd':
    case u'x': {
        const qint64 v = IntegerOf(arg, format);
        const bool hex = f.Type.toLower() == QLatin1Char('x');
        const unsigned long long mag = v < 0 && !hex ? -(unsigned long long)v : (unsigned long long)v;
        QString digits = QString::number(mag, hex ? 16 : 10).toUpper();
        if (f.Precision > digits.size()) digits = digits.rightJustified(f.Precision, QLatin1Char('0'));
        return (v < 0 && !hex ? QStringLiteral("-") : QString()) + digits;
    }
    case u's': {
        const auto* s = std::get_if<QString>(&arg.Value());
        if (!s) throw EFormatError(format);
        return f.Precision >= 0 ? AnsiTruncate(*s, f.Precision) : *s;
    }
    case u'm':
        return MoneyText(arg, f.Precision >= 0 ? f.Precision : 0, format);
    case u'f':
    case u'n': {
        bool negative = false;
        QString digits = FixedDigits(arg, f.Precision >= 0 ? f.Precision : 2, negative, format);
        if (f.Type.toLower() == QLatin1Char('n')) digits = Grouped(digits);
        return negative ? QLatin1Char('-') + digits : digits;
    }
    default:
        throw EFormatError(format);
    }
}

} // namespace

void AppendShiftJis(QByteArray& Out, QStringView Text)
{
    static TShiftJisTable table;
    table.Append(Out, Text);
}

QByteArray ToShiftJis(const QString& Text)
{
    QByteArray bytes;
    AppendShiftJis(bytes, Text);
    return bytes;
}

QString FromShiftJis(const QByteArray& Bytes)
{
    thread_local TIconv cv("UTF-8", "CP932");
    return QString::fromUtf8(cv.Convert(Bytes, QByteArrayLiteral("?"), ShiftJisBadLength));
}

QString YenText(Currency Amount) { return MoneyText(Amount, 0, QStringLiteral("%m")); }

int ShiftJisLength(const QString& Text) { return int(ToShiftJis(Text).size()); }

QString ToZenkaku(qint64 Number) { return ToZenkaku(QString::number(Number)); }

QString ToZenkaku(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text.at(i).unicode();
        if (i + 1 < Text.size()) {
            const char16_t mark = Text.at(i + 1).unicode();
            if ((mark == HalfVoiced && TakesVoicedMark(c)) || (mark == HalfSemiVoiced && TakesSemiVoicedMark(c))) {
                out += QChar(Voiced(c, mark));
                ++i;
                continue;
            }
        }
        out += QChar(ZenkakuOf(c));
    }
    return out;
}

QString ToHankaku(const QString& Text)
{
    const auto& table = HankakuTable();
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        const auto it = table.constFind(c.unicode());
        if (it != table.constEnd()) out += *it;
        else out += c;
    }
    return out;
}

QString AnsiTruncate(const QString& Text, int Bytes)
{
    // Whole characters are taken while they fit, so a double-byte character is never split.
    int used = 0;
    qsizetype i = 0;
    while (i < Text.size()) {
        const qsizetype n = CharSpan(Text, i);
        const int b = CharBytes(Text, i, n);
        if (used + b > Bytes) break;
        used += b;
        i += n;
    }
    return Text.left(i);
}

EFormatError::EFormatError(const QString& Format)
    : std::runtime_error(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Format).toStdString())
{
}

QString AnsiFormat(const QString& Format, std::initializer_list<TFormatArg> Args)
{
    QString out;
    auto next = Args.begin();
    auto take = [&]() -> const TFormatArg& {
        if (next == Args.end()) throw EFormatError(Format);
        return *next++;
    };
    auto number = [&](qsizetype& i) {
        if (i < Format.size() && Format.at(i) == QLatin1Char('*')) {
            ++i;
            return int(IntegerOf(take(), Format));
        }
        int v = 0;
        while (i < Format.size() && Format.at(i).isDigit()) v = v * 10 + Format.at(i++).digitValue();
        return v;
    };
    for (qsizetype i = 0; i < Format.size(); ++i) {
        const QChar c = Format.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (++i >= Format.size()) throw EFormatError(Format);
        if (Format.at(i) == QLatin1Char('%')) {
            out += c;
            continue;
        }
        TField f;
        if (Format.at(i) == QLatin1Char('-')) {
            f.LeftAlign = true;
            ++i;
        }
        if (i < Format.size() && (Format.at(i).isDigit() || Format.at(i) == QLatin1Char('*'))) f.Width = number(i);
        if (i < Format.size() && Format.at(i) == QLatin1Char('.')) {
            ++i;
            f.Precision = number(i);
        }
        if (i >= Format.size()) throw EFormatError(Format);
        f.Type = Format.at(i);
        out += Pad(FormatField(f, take(), Format), f.Width, f.LeftAlign);
    }
    return out;
}
