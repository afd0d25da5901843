/*
 * Builds CSV rows as Shift-JIS bytes in FBytes: the field methods append, BeginField sets the
 * commas by FRowStarted, and EndRow closes the row. A writer without a path keeps all rows for
 * Save. One with a path hands them to a QSaveFile at row ends and needs Commit at the end, since
 * an uncommitted file is discarded.
 */
#include "platform/CsvWriter.h"

#include "platform/DateText.h"
#include "platform/FileError.h"
#include "platform/JapaneseText.h"

#include <QSaveFile>
#include <cerrno>
#include <charconv>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {
// A writer to a file passes its bytes on in pieces of about this size.
constexpr qsizetype FlushSize = 64 * 1024;

// Why path could not be written, from the errno of the call that failed.
[[noreturn]] void CannotWrite(const QString& path)
{
    throw ECsvWriteError(u"%1 に書き込めません（%2）"_s.arg(path, FileErrorReason(errno)).toStdString());
}
} // namespace

TCsvWriter::TCsvWriter() = default;

TCsvWriter::TCsvWriter(const QString& path) : FFile(std::make_unique<QSaveFile>(path))
{
    // Cleared before the call, so that a failure that sets no errno is not explained by an older
    // one.
    errno = 0;
    if (!FFile->open(QIODevice::WriteOnly)) Fail();
}

// Defaulted here rather than in the header, where QSaveFile is incomplete and unique_ptr could not
// delete it.
TCsvWriter::~TCsvWriter() = default;
TCsvWriter::TCsvWriter(TCsvWriter&&) noexcept = default;
TCsvWriter& TCsvWriter::operator=(TCsvWriter&&) noexcept = default;

TCsvWriter& TCsvWriter::Header(const QStringList& captions)
{
    for (const QString& caption : captions) Text(caption);
    return EndRow();
}

TCsvWriter& TCsvWriter::Text(const QString& text)
{
    // A double quote (0x22) is never part of a Shift-JIS character: the quotes go round the
    // converted bytes, and those inside are doubled there.
    BeginField();
    FBytes += '"';
    const qsizetype start = FBytes.size();
    AppendShiftJis(FBytes, text);
    // The text a"b ends up as "a""b"; the search begins after the opening quote, which must stay
    // single.
    if (FBytes.indexOf('"', start) >= 0) {
        const QByteArray quoted = FBytes.sliced(start).replace("\"", "\"\"");
        FBytes.truncate(start);
        FBytes += quoted;
    }
    FBytes += '"';
    return *this;
}

TCsvWriter& TCsvWriter::Number(qint64 value)
{
    return ZeroPadded(value, 0);
}

TCsvWriter& TCsvWriter::ZeroPadded(qint64 value, int width)
{
    char digits[24];
    const qsizetype n = std::to_chars(digits, std::end(digits), value).ptr - digits;
    BeginField();
    // A number longer than width is written whole: 12345 at width 4 stays 12345.
    if (n < width) FBytes.append(width - n, '0');
    FBytes.append(digits, n);
    return *this;
}

TCsvWriter& TCsvWriter::Number(const Currency& value)
{
    Field(value.ToString().toLatin1());
    return *this;
}

TCsvWriter& TCsvWriter::Number(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Zeros are dropped only after a point, or 100 with no decimals would shrink to 1. With four
    // decimals, -0.00001 goes from -0.0000 to -0 and then to 0.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    if (text == u"-0"_s) text = u"0"_s;
    Field(text.toLatin1());
    return *this;
}

TCsvWriter& TCsvWriter::Fixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // All but the sign and the point are zeros: -0.00 has 5 characters and 3 zeros, so it loses
    // its sign, while -0.05 keeps it.
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2) text.remove(0, 1);   // "-0.00"
    Field(text.toLatin1());
    return *this;
}

// Nothing is quoted or doubled, so the text must hold no comma, quote or line break.
TCsvWriter& TCsvWriter::Plain(const QString& text)
{
    BeginField();
    AppendShiftJis(FBytes, text);
    return *this;
}

TCsvWriter& TCsvWriter::Date(const QDate& value, const QString& mask)
{
    return Plain(value.isValid() ? DateText(mask, value) : QString());
}

TCsvWriter& TCsvWriter::Date(const QDateTime& value, const QString& mask)
{
    return Plain(value.isValid() ? DateText(mask, value) : QString());
}

TCsvWriter& TCsvWriter::Empty()
{
    Field({});
    return *this;
}

TCsvWriter& TCsvWriter::EndRow()
{
    FBytes += "\r\n";
    FRowStarted = false;
    // The size is tested only at row ends, so the buffer may exceed the limit by one row.
    if (FFile && FBytes.size() >= FlushSize) Flush();
    return *this;
}

void TCsvWriter::Flush()
{
    errno = 0;
    if (FFile->write(FBytes) != FBytes.size()) Fail();
    // From here on Bytes holds only what has not been passed to the file.
    FBytes.clear();
}

// Needs a writer made with a path, as FFile is used unchecked.
void TCsvWriter::Commit()
{
    Flush();
    errno = 0;
    if (!FFile->commit()) Fail();
}

void TCsvWriter::Fail() const
{
    CannotWrite(FFile->fileName());
}

void TCsvWriter::BeginField()
{
    if (FRowStarted) FBytes += ',';
    FRowStarted = true;
}

void TCsvWriter::Field(const QByteArray& bytes)
{
    BeginField();
    FBytes += bytes;
}

void TCsvWriter::Save(const QString& path) const
{
    QSaveFile file(path);
    errno = 0;
    // The chain stops at the first failure, so errno still belongs to that call when CannotWrite
    // reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(FBytes) != FBytes.size() || !file.commit())
        CannotWrite(path);
}

QString CsvFileName(const QString& title, const QString& subject)
{
    return subject.isEmpty() ? title + u".csv"_s : title + u'(' + subject + u")"_s + u".csv"_s;
}

QString SafeFileNamePart(const QString& text)
{
    QString safe = text;
    for (QChar& c : safe)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
    return safe;
}

QString PeriodText(const QDate& from, const QDate& to)
{
    return DateText(u"yyyymmdd"_s, from) + u'-' + DateText(u"yyyymmdd"_s, to);
}
