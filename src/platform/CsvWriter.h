#pragma once
// The CSV files of the reports: Shift-JIS (code page 932), lines ended by CR LF, text and
// captions in double quotes with inner quotes doubled, amounts and counts unquoted in plain
// decimal (no grouping, decimals only when present), an empty field for a missing date. The
// file is written beside its place and renamed over it once whole, so a failed write leaves
// no half file and the old file, if any, as it was.
//
//     TCsvWriter csv;
//     csv.Header({u"日付"_s, u"キャスト名"_s, u"給与"_s});
//     for (const TDayRow& r : rows)
//         csv.Date(r.Day, u"yyyy/m/d"_s).Text(r.Name).Number(r.Pay).EndRow();
//     csv.Save(path);                      // throws ECsvWriteError
//
// A file too long to hold (every member of a club) is written as it is filled: a writer made
// with the file's path writes beside it and Commit renames it over it.
//     QString name = CsvFileName(u"キャスト給与期間集計"_s, PeriodText(from, to));

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class QSaveFile;

// The file and why it could not be written, in the staff's words.
class ECsvWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCsvWriter {
public:
    TCsvWriter();
    // Rows go to a file beside path as the writer fills; throws ECsvWriteError when the file
    // cannot be made.
    explicit TCsvWriter(const QString& path);
    ~TCsvWriter();   // a file not committed is removed
    TCsvWriter(TCsvWriter&&) noexcept;
    TCsvWriter& operator=(TCsvWriter&&) noexcept;

    // One row of quoted captions (a section's header where a report repeats it).
    TCsvWriter& Header(const QStringList& captions);
    TCsvWriter& Text(const QString& text);
    TCsvWriter& Number(qint64 value);
    TCsvWriter& Number(int value) { return Number(qint64(value)); }
    // A code written with leading zeros to width digits, unquoted: 00001234.
    TCsvWriter& ZeroPadded(qint64 value, int width);
    TCsvWriter& Number(const Currency& value);
    // Up to decimals places, trailing zeros dropped: 12.5, 3.
    TCsvWriter& Number(double value, int decimals = 4);
    // Exactly decimals places, trailing zeros kept: 12.50.
    TCsvWriter& Fixed(double value, int decimals);
    // A figure with its unit, unquoted as it stands: 12.5%.
    TCsvWriter& Plain(const QString& text);
    // A date or time by a DateText mask, unquoted; an empty field when there is none.
    TCsvWriter& Date(const QDate& value, const QString& mask);
    TCsvWriter& Date(const QDateTime& value, const QString& mask);
    // An empty field.
    TCsvWriter& Empty();
    // Ends the row (CR LF).
    TCsvWriter& EndRow();

    // The text so far as Shift-JIS bytes (of a writer in memory).
    const QByteArray& Bytes() const { return FBytes; }
    // Writes the file at path whole or not at all; throws ECsvWriteError with the system's
    // reason when it cannot.
    void Save(const QString& path) const;
    // A writer to a file: writes the rest and puts the file in its place, whole or not at all
    // (ECsvWriteError).
    void Commit();

private:
    // The separator before a field that is not the row's first.
    void BeginField();
    void Field(const QByteArray& bytes);
    void Flush();
    [[noreturn]] void Fail() const;

    QByteArray FBytes;
    bool FRowStarted = false;
    std::unique_ptr<QSaveFile> FFile;
};

// The file name a report's save dialog proposes: the title, the subject (a person, a day or a
// period) in parentheses, ".csv"; without a subject the title alone.
QString CsvFileName(const QString& title, const QString& subject = {});
// A name or a selector's text made fit for a file name: "/", "\\" and control characters become
// "_", the rest of the text is kept.
QString SafeFileNamePart(const QString& text);
// A period as the file names write it: "yyyymmdd-yyyymmdd".
QString PeriodText(const QDate& from, const QDate& to);
