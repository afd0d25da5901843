/*
 * Turns a class's template lines into the text of a card face, and converts lines between the form
 * typed on the screen and the form kept in the slots. A slot line carries "$" tokens, a value
 * token being followed by a printf-like format, as in "$2%-20s". Face runs the layout's lines
 * through FillCardLine, which puts in the values and cuts to the line width, then adds up the
 * heights and marks the lines that still fit. PrintFmt1 joins the slots into one text, and
 * TableDataToCardLines splits such a text into slots again.
 */
#include "devices/CardTemplates.h"

#include "platform/JapaneseText.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace {

bool IsValueToken(QChar c) { return c >= u'1' && c <= u'9'; }
bool IsMessageToken(QChar c) { return c >= u'A' && c <= u'E'; }
// As FillCardLine applies them, Y doubles the width, T the height, X both, and N neither.
bool IsSizeToken(QChar c) { return c == u'Y' || c == u'T' || c == u'X' || c == u'N'; }
bool IsToken(QChar c) { return IsValueToken(c) || IsMessageToken(c) || IsSizeToken(c); }

// The length of the format at the start of Text: "%" up to and including the first "d" or
// "s"; 0 when there is none.
qsizetype FormatLength(const QString& Text, qsizetype From = 0)
{
    if (From >= Text.size() || Text[From] != u'%') return 0;
    // What lies between is not checked: "%0.8d" gives 5, and a "%" with no "d" or "s" after it
    // gives 0 and stays ordinary text.
    for (qsizetype i = From + 1; i < Text.size(); ++i)
        if (Text[i] == u'd' || Text[i] == u's') return i - From + 1;
    return 0;
}

struct TFormatField {
    bool Left = false;
    int Width = 0;
    // -1 means that no precision was given; 0 is a real one and cuts a text to nothing.
    int Precision = -1;
};

// "%-20s" gives Left and width 20; "%0.8d" gives width 0 and precision 8. The final letter is not
// looked at, as the value's own type decides how it is formatted.
TFormatField ParseFormat(const QString& Format)
{
    TFormatField field;
    qsizetype i = 1;   // after "%"
    if (i < Format.size() && Format[i] == u'-') {
        field.Left = true;
        ++i;
    }
    auto number = [&]() {
        int n = 0;
        while (i < Format.size() && Format[i].isDigit()) n = n * 10 + Format[i++].digitValue();
        return n;
    };
    field.Width = number();
    if (i < Format.size() && Format[i] == u'.') {
        ++i;
        field.Precision = number();
    }
    return field;
}

// A value formatted as the system's format routine does, widths counted in characters: a
// number's precision is its least number of digits, a text's its most characters.
QString FormatValue(const QString& Format, const std::variant<int, QString>& Value)
{
    const TFormatField field = ParseFormat(Format);
    QString text;
    if (const int* number = std::get_if<int>(&Value)) {
        // Widened first, because the smallest int has no positive counterpart. With "%0.8d" the
        // number 123 becomes "00000123"; a minus sign comes on top of the digits counted.
        QString digits = QString::number(qAbs(qint64(*number)));
        if (field.Precision > digits.size()) digits = QString(field.Precision - digits.size(), u'0') + digits;
        text = (*number < 0 ? u"-"_s : QString()) + digits;
    } else {
        text = std::get<QString>(Value);
        if (field.Precision >= 0) text.truncate(field.Precision);
    }
    // Width only pads: a name of 25 characters under "%-20s" keeps its 25.
    if (text.size() < field.Width) {
        const QString pad(field.Width - text.size(), u' ');
        text = field.Left ? text + pad : pad + text;
    }
    return text;
}

std::variant<int, QString> TokenValue(QChar Token, const TCardPrintData& Data)
{
    switch (Token.unicode()) {
    case u'1': return Data.MemberNumber;
    case u'2': return Data.MemberName.trimmed();
    case u'3': return Data.MemberClassName.trimmed();
    case u'4': return Data.ThisPoint;
    case u'5': return Data.ValidPoint;
    case u'6': return Data.Kigen.isValid() ? Data.Kigen.toString(u"yyyy/MM/dd"_s) : u"なし"_s;
    case u'7': return Data.UsedPoint;
    case u'8': return Data.SpareValue;
    // Token 9, since FillCardLine passes value tokens alone.
    default: return Data.RaitenCount;
    }
}

// Nothing but half-width and full-width blanks and size marks.
bool IsBlank(const QString& Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Skips the letter after the mark, which would otherwise count as text.
        if (Text[i] == CardSizeMark) ++i;
        else if (Text[i] != u' ' && Text[i] != QChar(0x3000)) return false;
    }
    return true;
}

// The format the settings screen writes for token Token (1 to 6).
QString ScreenFormat(QChar Token, const TCardTokenFormats& F)
{
    auto text = [](int width, bool right) { return u"%"_s + (right ? QString() : u"-"_s) + QString::number(width) + u's'; };
    switch (Token.unicode()) {
    case u'1': return u"%0.8d"_s;
    case u'2': return text(F.NameWidth, F.NameRight);
    case u'3': return text(F.ClassNameWidth, F.ClassNameRight);
    case u'4': return u"%"_s + QString::number(F.ThisPointWidth) + u'd';
    case u'5': return u"%"_s + QString::number(F.ValidPointWidth) + u'd';
    // Token 6; 10 is the length of a date as yyyy/MM/dd, and なし is padded on the left to the same
    // width.
    default: return u"%10s"_s;
    }
}

bool HasScreenFormat(QChar c) { return c >= u'1' && c <= u'6'; }

// Rewrites the formats after $1 to $6: each token's format in the line is handed to Take,
// and Put gives what follows the token instead.
template <typename Take, typename Put>
QString RewriteFormats(const QString& Line, Take take, Put put)
{
    QString out;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        out += Line[i];
        // A "$" at the very end of the line is kept as it is.
        if (Line[i] != u'$' || i + 1 >= Line.size()) continue;
        const QChar token = Line[++i];
        out += token;
        if (!HasScreenFormat(token)) continue;   // "$$" and the other tokens stay as written
        // i stands on the token, so the format starts one further on; adding its length leaves i
        // on the format's last character, and the loop steps past it.
        const qsizetype length = FormatLength(Line, i + 1);
        take(token, Line.mid(i + 1, length));
        i += length;
        out += put(token);
    }
    return out;
}

} // namespace

// Any value other than coVertical gets the horizontal layout.
TCardLayout CardLayout(int Orientation)
{
    return Orientation == coVertical ? TCardLayout{17, 25, 17} : TCardLayout{11, 38, 11};
}

int FirstLineBeyondCard(const QStringList& Lines, int Orientation)
{
    for (qsizetype i = CardLayout(Orientation).Lines; i < Lines.size(); ++i)
        if (!Lines[i].trimmed().isEmpty()) return int(i) + 1;
    return 0;
}

// Consumes the template from "$" to "$": the text before a token is appended, then the token is
// replaced. Once something no longer fits, cut ends the line and the remainder is left out.
TCardLine FillCardLine(const QString& TemplateLine, const TCardPrintData& Data, int Width)
{
    TCardLine line;
    int columns = 0;
    bool doubleWidth = false;
    // Appends Text when it fits; otherwise the part that fits, and the line ends there.
    auto append = [&](const QString& text) {
        const int width = int(text.size()) * (doubleWidth ? 2 : 1);
        // With 25 columns, 20 of them used, and double width on, four characters would need 8, so
        // the limit for the cut is (25 - 20) / 2 = 2.
        if (columns + width > Width) {
            line.Text += AnsiTruncate(text, doubleWidth ? (Width - columns) / 2 : Width - columns);
            return false;
        }
        line.Text += text;
        columns += width;
        return true;
    };
    QString rest = TemplateLine;
    bool cut = false;
    for (qsizetype at = rest.indexOf(u'$'); at >= 0 && !cut; at = rest.indexOf(u'$')) {
        if (!append(rest.left(at))) {
            cut = true;
            break;
        }
        rest.remove(0, at + 1);
        if (rest.isEmpty()) break;
        const QChar token = rest[0];
        if (token == u'$') {
            rest.remove(0, 1);
            cut = !append(u"$"_s);
            continue;
        }
        if (!IsToken(token)) continue;   // the "$" is dropped, the character stays as text
        rest.remove(0, 1);
        // Read after each kind of token; behind a message or size token it is removed and has no
        // effect.
        const QString format = rest.left(FormatLength(rest));
        rest.remove(0, format.size());
        if (IsValueToken(token)) {
            // A value token without a format prints nothing. The settings screen adds formats for
            // $1 to $6, while $7 to $9 need theirs typed in the template.
            if (!format.isEmpty()) cut = !append(FormatValue(format, TokenValue(token, Data)));
        } else if (IsMessageToken(token)) {
            cut = !append(Data.PointMessage[size_t(token.unicode() - u'A')]);
        } else {
            // Added past append, so the mark and its letter use up no columns.
            line.Text += CardSizeMark;
            line.Text += token;
            doubleWidth = token == u'Y' || token == u'X';
            // Height holds for the whole line: a later $N ends the double width but does not set
            // it back.
            if (token == u'T' || token == u'X') line.Height = 2;
        }
    }
    if (!cut) append(rest);
    if (IsBlank(line.Text)) line.Text.clear();
    return line;
}

// A format already written after $1 to $6 is replaced by the one from Formats, not kept beside it.
QString WithTokenFormats(const QString& Line, const TCardTokenFormats& Formats)
{
    return RewriteFormats(Line, [](QChar, const QString&) {}, [&](QChar token) { return ScreenFormat(token, Formats); });
}

// Formats goes in and out: a token without a format leaves its values alone, and when a token
// occurs twice the later format wins. "$4%6d" returns "$4" and sets ThisPointWidth to 6.
QString WithoutTokenFormats(const QString& Line, TCardTokenFormats& Formats)
{
    auto take = [&Formats](QChar token, const QString& format) {
        if (format.isEmpty()) return;
        const TFormatField field = ParseFormat(format);
        switch (token.unicode()) {
        case u'2':
            Formats.NameWidth = field.Width;
            Formats.NameRight = !field.Left;
            break;
        case u'3':
            Formats.ClassNameWidth = field.Width;
            Formats.ClassNameRight = !field.Left;
            break;
        case u'4': Formats.ThisPointWidth = field.Width; break;
        case u'5': Formats.ValidPointWidth = field.Width; break;
        default: break;   // $1 and $6 are fixed
        }
    };
    return RewriteFormats(Line, take, [](QChar) { return QString(); });
}

// "A\nB\n" fills two slots and "A\nB" just the first. Slots past the last line keep their text,
// unlike in SetLines, and an empty Data1 changes none.
void TCardTemplates::TableDataToCardLines(int RankNo, const QString& Data1, const QString& /*Data2*/)
{
    if (!IsClass(RankNo)) return;
    QStringList lines = Data1.split(u'\n');
    lines.removeLast();   // what follows the last line feed is no whole line
    for (int i = 0; i < SlotCount && i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        FLines[size_t(RankNo)][size_t(i)] = line;
    }
}

// Lines are numbered from 1 and the slots from 0; an unknown class or number gives an empty line.
QString TCardTemplates::Line(int RankNo, int LineNo) const
{
    if (!IsClass(RankNo) || LineNo < 1 || LineNo > SlotCount) return {};
    return FLines[size_t(RankNo)][size_t(LineNo - 1)];
}

void TCardTemplates::SetLines(int RankNo, const QStringList& Lines)
{
    if (!IsClass(RankNo)) return;
    for (int i = 0; i < SlotCount; ++i) FLines[size_t(RankNo)][size_t(i)] = i < Lines.size() ? Lines[i] : QString();
}

QStringList TCardTemplates::Lines(int RankNo) const
{
    QStringList lines;
    for (int n = 1; n <= SlotCount; ++n) lines << Line(RankNo, n);
    return lines;
}

int TCardTemplates::Orientation(int RankNo) const
{
    return IsClass(RankNo) ? FOrientation[size_t(RankNo)] : coVertical;
}

void TCardTemplates::SetOrientation(int RankNo, int Orientation)
{
    if (IsClass(RankNo)) FOrientation[size_t(RankNo)] = Orientation;
}

// Empty slots are written too, so the text has SlotCount line feeds and each line returns to its
// own slot when read back.
QString TCardTemplates::PrintFmt1(int RankNo) const
{
    QString text;
    for (const QString& line : Lines(RankNo)) text += line + u'\n';
    return text;
}

void TCardTemplates::Copy(int FromRank, int ToRank)
{
    if (!IsClass(FromRank) || !IsClass(ToRank)) return;
    FLines[size_t(ToRank)] = FLines[size_t(FromRank)];
    FOrientation[size_t(ToRank)] = FOrientation[size_t(FromRank)];
}

std::vector<TCardLine> TCardTemplates::Face(const TCardPrintData& Data) const
{
    return Face(Data, Orientation(Data.MemberClass));
}

// Orientation here overrides the class's own, which lets the settings screen show both layouts of
// one template.
std::vector<TCardLine> TCardTemplates::Face(const TCardPrintData& Data, int Orientation) const
{
    const TCardLayout layout = CardLayout(Orientation);
    std::vector<TCardLine> face;
    int height = 0;
    for (int n = 1; n <= layout.Lines; ++n) {
        TCardLine line = FillCardLine(Line(Data.MemberClass, n), Data, layout.Width);
        // The sum covers the lines so far: 16 lines of height 1 and one of height 2 make 18, over
        // the vertical budget of 17, so the last line is not taken. It stays in the result with
        // Taken false.
        height += line.Height;
        line.Taken = height <= layout.Budget;
        face.push_back(line);
    }
    return face;
}

QString TCardTemplates::FaceText(const TCardPrintData& Data) const
{
    QStringList lines;
    // Lines over the height budget are left out, while empty ones that fit remain as blank lines.
    for (const TCardLine& line : Face(Data))
        if (line.Taken) lines << line.Text;
    return lines.join(u"\r\n"_s);
}
