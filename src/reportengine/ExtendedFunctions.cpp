// The extended expression functions: report counters, text, date and time arithmetic,
// conversions and lookups outside the report (datasets and captions on open windows, INI files).
#include "reportengine/FunctionLibrary.h"

#include "platform/JapaneseText.h"
#include "reportengine/BRFormat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QWidget>
#include <cmath>

namespace {

// Base for the functions below. A derived Calculate tests its arguments with Args, reads them
// through S and N, and reaches the report or a dataset through Report and FindDataSet; those two
// answer null when nothing is found, and the callers turn that into an Error result.
class TBRExtendedFunction : public TBREvElementFunction {
protected:
    // The arguments are exactly of these kinds.
    bool Args(std::initializer_list<TBREvResultType> Kinds) const
    {
        // The size has to be compared first: it keeps ArgList[i++] in range in the loop below.
        if (ArgList.size() != Kinds.size())
            return false;
        size_t i = 0;
        // No conversion takes place: an integer argument does not satisfy resDouble, so a function
        // that accepts both, such as ABS, calls Args once for each kind.
        for (TBREvResultType k : Kinds)
            if (ArgList[i++].Kind != k)
                return false;
        return true;
    }
    // S and N check neither the index nor the kind, so call them only after Args has confirmed
    // both. In the one-line forms the conditional operator guarantees this, because its second
    // operand is evaluated only when Args is true.
    const QString& S(size_t i) const { return ArgList[i].StringVal; }
    int64_t N(size_t i) const { return ArgList[i].intResult; }
    TBREvReportContext* Report() const
    {
        // Null when there is no evaluator or no environment, for instance when an expression is
        // evaluated outside a report.
        return FEvaluator && FEvaluator->Environment() ? FEvaluator->Environment()->Report : nullptr;
    }

    // The result of a search. A null DataSet means not found; Field is a usable index only if the
    // search was given a field name.
    struct TFieldRef {
        const TBRDataSet* DataSet = nullptr;
        int Field = -1;
    };
    // The report's datasets first, then those on the open windows, in screen order.
    TFieldRef FindDataSet(const QString& Name, const QString* Field) const
    {
        // Tests one candidate. A null pointer is allowed, since the window search below passes on
        // the outcome of a failed cast.
        auto match = [&](const TBRDataSet* d) -> TFieldRef {
            if (!d || d->Name().compare(Name, Qt::CaseInsensitive) != 0)
                return {};
            // Without a field name the index is simply 0, so the dataset's name alone decides.
            // With one, a dataset that has the right name but lacks the field is no match, and the
            // search goes on to the next dataset of that name.
            const int f = Field ? d->FindField(*Field) : 0;
            return f >= 0 ? TFieldRef{d, f} : TFieldRef{};
        };
        if (FEvaluator && FEvaluator->Environment())
            for (const TBRDataSet* d : FEvaluator->Environment()->Datasets())
                if (const TFieldRef r = match(d); r.DataSet)
                    return r;
        if (FEvaluator)
            for (const TBRDataSet* d : FEvaluator->DataSets())
                if (const TFieldRef r = match(d); r.DataSet)
                    return r;
        // Only the direct children of each top-level widget are looked at; children() does not
        // descend into nested widgets. The cast gives null for a child that is no dataset, and
        // match rejects it.
        for (QWidget* form : QApplication::topLevelWidgets())
            for (QObject* child : form->children())
                if (const TFieldRef r = match(dynamic_cast<const TBRDataSet*>(child)); r.DataSet)
                    return r;
        return {};
    }
};

// The counter to call is a pointer to member fixed at compile time, so DETAILCOUNT, DETAILNO and
// COLUMNNO share this one body and differ only in the template argument given in the registration
// table.
template <int (TBREvReportContext::*Counter)() const>
class TBREvReportCounter : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = Report() ? TBREvResult::Int((Report()->*Counter)()) : TBREvResult::Error();
    }
};

class TBREvPageCountFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // The && binds tighter than the conditional, so the count is read only when there are no
        // arguments and a report exists.
        Result = ArgList.empty() && Report() ? TBREvResult::Int(Report()->TotalPageCount()) : TBREvResult::Error();
    }
};

class TBREvCurrencyFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override { Result = TBREvResult::String(BRFormatSettings().CurrencyString); }
};

class TBREvQueryParamFunction : public TBRExtendedFunction {};

// Accepts an optional sign followed by decimal digits, or by hexadecimal digits after $ or 0x.
// Whatever cannot be read in full, or does not fit in 64 bits, is an Error and not 0.
class TBREvStrToIntFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = TBREvResult::Error();
        if (!Args({resString}))
            return;
        QString text = S(0).trimmed();
        bool negative = false;
        // The sign is taken off before the prefix is examined, so it may stand in front of a
        // hexadecimal number: "-$1F" becomes "$1F", which reads as 31 and returns -31.
        if (text.startsWith(u'-') || text.startsWith(u'+')) {
            negative = text[0] == u'-';
            text = text.mid(1);
        }
        bool ok = false;
        // If none of the three forms below applies, ok stays false and the Error set at the start
        // remains. The digit test on the decimal form stops a second sign: "--5" is cut to "-5",
        // which does not begin with a digit.
        qlonglong v = 0;
        if (text.startsWith(u'$'))
            v = text.mid(1).toLongLong(&ok, 16);
        else if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
            v = text.mid(2).toLongLong(&ok, 16);
        else if (!text.isEmpty() && text[0].isDigit())
            v = text.toLongLong(&ok, 10);
        if (ok)
            Result = TBREvResult::Int(negative ? -v : v);
    }
};

class TBREvStrToNumFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = TBREvResult::Error();
        if (!Args({resString}))
            return;
        QString text = S(0).trimmed();
        // The number is parsed in the C locale, so the user's decimal separator becomes a point
        // first. With a comma as separator "3,5" turns into "3.5"; a point that is already in the
        // text still counts as the decimal point.
        if (BRFormatSettings().DecimalSeparator != u'.')
            text.replace(BRFormatSettings().DecimalSeparator, u'.');
        bool ok = false;
        const double v = QLocale::c().toDouble(text, &ok);
        if (ok)
            Result = TBREvResult::Double(v);
    }
};

// Looks for a component by object name, in any case, among the direct children of the top-level
// widgets, and returns the first "text" or "title" property it can find under that name.
class TBREvGetCaptionFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = TBREvResult::Error();
        if (!Args({resString}))
            return;
        bool named = false;
        for (QWidget* form : QApplication::topLevelWidgets())
            for (QObject* child : form->children()) {
                if (child->objectName().compare(S(0), Qt::CaseInsensitive) != 0)
                    continue;
                // Remembers that the name exists. The loop carries on, because another window may
                // have a component of the same name that does have a caption.
                named = true;
                // property() returns an invalid QVariant when the object has no such property. A
                // button answers to "text", a group box to "title"; "text" is preferred if both
                // exist.
                for (const char* property : {"text", "title"})
                    if (const QVariant v = child->property(property); v.isValid()) {
                        Result = TBREvResult::String(v.toString());
                        return;
                    }
            }
        // A component that was found but has neither property gives an empty string; only an
        // unknown name stays an Error.
        if (named)
            Result = TBREvResult::String(QString());
    }
};

class TBREvRecordCountFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // The null field pointer makes FindDataSet match on the dataset's name alone.
        const TFieldRef ref = Args({resString}) ? FindDataSet(S(0), nullptr) : TFieldRef{};
        Result = ref.DataSet ? TBREvResult::Int(ref.DataSet->RecordCount()) : TBREvResult::Error();
    }
};

// The value of a key in an INI file: sections and keys in any case, blanks and one pair of
// quotes around the value removed; UTF-8 or Shift-JIS text.
QString ReadIni(const QString& FileName, const QString& Section, const QString& Key)
{
    // A relative name is resolved against the current directory of the process; an absolute one is
    // used as it is.
    QFile file(QDir::current().absoluteFilePath(FileName));
    // A missing file, section or key all end in an empty string, so READINI reports an Error only
    // for wrong arguments.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object and the conversion runs on assignment to the QString, so
    // hasError() has a meaning only after this line. UTF-8 is tried first because its strict byte
    // patterns make other encodings show up as errors.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = FromShiftJis(bytes);
    bool inSection = false;
    for (QString line : text.split(u'\n')) {
        // Trimming also removes the carriage return that splitting on the line feed leaves behind
        // in files with Windows line ends.
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Recomputed at each header, so leaving the section switches matching off, and a
            // section that occurs twice in the file is searched in both places.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first equals sign splits the line, so the value may contain more of them: "a=b=c"
        // gives key "a" and value "b=c".
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0 || line.left(equals).trimmed().compare(Key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // The length test keeps a single quote character from being taken for both ends of a pair.
        // Blanks inside the quotes survive, because trimming was done before the quotes are
        // removed.
        if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
            value = value.mid(1, value.size() - 2);
        // The first matching key wins; later duplicates are not read.
        return value;
    }
    return {};
}

class TBREvReadINIFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = Args({resString, resString, resString}) ? TBREvResult::String(ReadIni(S(0), S(1), S(2))) : TBREvResult::Error();
    }
};

// There is no registry here; the function exists so that stored reports still parse.
class TBREvReadRegistryFunction : public TBRExtendedFunction {};

class TBREvReformatDateFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // S(0) is the date text and S(1) the format to write it in. Text that cannot be parsed as
        // a date gives an Error.
        const std::optional<QDateTime> d = Args({resString, resString}) ? BRParseDateTime(S(0)) : std::nullopt;
        Result = d ? TBREvResult::String(BRFormatDateTime(S(1), *d)) : TBREvResult::Error();
    }
};

// Months and years are applied first, to the first day of the month, and the days are added
// afterwards. The result is text in the short date format, without a time.
class TBREvCalcDateFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = TBREvResult::Error();
        const std::optional<QDateTime> d = Args({resString, resInt, resInt, resInt}) ? BRParseDateTime(S(0)) : std::nullopt;
        // These limits keep the sums below well inside the range of int, to which year and month
        // are narrowed.
        if (!d || std::abs(N(1)) > 3000000 || std::abs(N(2)) > 120000 || std::abs(N(3)) > 10000)
            return;
        const QDate date = d->date();
        // Counted from zero (January is 0), so that division by 12 separates years from months.
        const int64_t months = date.month() - 1 + N(2);
        // Rounds down for negative values too, where plain division would round towards zero.
        // January minus one month gives months = -1 and yearShift = (-1 - 11) / 12 = -1; the month
        // is then -1 + 12 + 1 = 12, December of the year before.
        const int64_t yearShift = months >= 0 ? months / 12 : (months - 11) / 12;
        const int year = int(date.year() + N(3) + yearShift);
        const int month = int(months - yearShift * 12) + 1;
        // A day beyond the month's end runs on into the next month.
        const QDate result = QDate(year, month, 1).addDays(date.day() - 1 + N(1));
        // QDate has no year 0, so a calculation that lands there is invalid and keeps the Error.
        if (result.isValid())
            Result = TBREvResult::String(BRFormatDateTime(BRFormatSettings().ShortDateFormat, QDateTime(result, QTime())));
    }
};

// Part picks the number out of the parsed date; the four functions after this class are the
// choices used in the registration table.
template <int (*Part)(const QDate&)>
class TBREvDatePartFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        const std::optional<QDateTime> d = Args({resString}) ? BRParseDateTime(S(0)) : std::nullopt;
        Result = d ? TBREvResult::Int(Part(d->date())) : TBREvResult::Error();
    }
};
int DayOf(const QDate& D) { return D.day(); }
int MonthOf(const QDate& D) { return D.month(); }
int YearOf(const QDate& D) { return D.year(); }
// Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, so Sunday gives 1,
// Monday 2 and Saturday 7.
int WeekdayOf(const QDate& D) { return D.dayOfWeek() % 7 + 1; }   // 1 Sunday .. 7 Saturday

class TBREvDayStringFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // The reverse of WeekdayOf: 1 goes back to Qt's 7 for Sunday, the others drop by one, so
        // DAYSTRING can take what DAYOFWEEK returns.
        if (Args({resInt}) && N(0) >= 1 && N(0) <= 7)
            Result = TBREvResult::String(BRFormatSettings().Names.dayName(N(0) == 1 ? 7 : int(N(0)) - 1, QLocale::LongFormat));
        else
            Result = TBREvResult::Error();
    }
};

class TBREvMonthStringFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        if (Args({resInt}) && N(0) >= 1 && N(0) <= 12)
            Result = TBREvResult::String(BRFormatSettings().Names.monthName(int(N(0)), QLocale::LongFormat));
        else
            Result = TBREvResult::Error();
    }
};

// Works on the time of day alone: what runs past midnight in either direction wraps round, and no
// day is carried out.
class TBREvCalcTimeFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        const std::optional<QTime> t = Args({resString, resInt, resInt, resInt}) ? BRParseTime(S(0)) : std::nullopt;
        if (!t) {
            Result = TBREvResult::Error();
            return;
        }
        // Reduces value to 0..unit-1 and returns how many whole units were taken out, rounding
        // down. For -1 second, steps is (-1 - 60 + 1) / 60 = -1 and value becomes 59, so one
        // minute is borrowed.
        auto carry = [](int64_t& value, int64_t unit) {
            int64_t steps = value >= 0 ? value / unit : (value - unit + 1) / unit;
            value -= steps * unit;
            return steps;
        };
        // Seconds, minutes, hours is the required order, because each carry feeds the next line.
        // 23:59:50 plus 15 seconds gives 65, so 5 carry 1; the minutes reach 60, so 0 carry 1; the
        // hours reach 24 and wrap to 0: 00:00:05.
        int64_t seconds = t->second() + N(3);
        int64_t minutes = t->minute() + N(2) + carry(seconds, 60);
        int64_t hours = t->hour() + N(1) + carry(minutes, 60);
        carry(hours, 24);
        const QTime result(int(hours), int(minutes), int(seconds), t->msec());
        // The formatter takes a QDateTime, so the time is given a fixed date, which keeps the
        // result independent of the current day.
        Result = TBREvResult::String(BRFormatDateTime(BRFormatSettings().LongTimeFormat, QDateTime(QDate(1899, 12, 30), result)));
    }
};

class TBREvTrimFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        if (!Args({resString})) {
            Result = TBREvResult::Error();
            return;
        }
        QString s = S(0);
        // Only the plain space is removed. Tabs, line ends and the wide Japanese space stay, which
        // is why QString::trimmed() would not do here.
        while (s.endsWith(u' '))
            s.chop(1);
        qsizetype from = 0;
        // The size test ends the loop for a string of blanks only, which the loop above has
        // already emptied.
        while (from < s.size() && s[from] == u' ')
            ++from;
        Result = TBREvResult::String(s.mid(from));
    }
};

class TBREvChrFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // Yields one UTF-16 code unit from the low 16 bits, so larger numbers wrap: 65601 is 65536
        // + 65 and gives "A".
        Result = Args({resInt}) ? TBREvResult::String(QString(QChar(char16_t(N(0) & 0xFFFF)))) : TBREvResult::Error();
    }
};

class TBREvIsNullFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // An unknown dataset or field is an Error, not true, so a misspelt name is not mistaken
        // for an empty field.
        const TFieldRef ref = Args({resString, resString}) ? FindDataSet(S(0), &S(1)) : TFieldRef{};
        Result = ref.DataSet ? TBREvResult::Bool(ref.DataSet->FieldValue(ref.Field).isNull()) : TBREvResult::Error();
    }
};

class TBREvAbsFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        // Negating in unsigned arithmetic avoids signed overflow, which is undefined for the
        // smallest 64-bit integer; that one value comes back unchanged. The result keeps the kind
        // of the argument.
        if (Args({resInt}))
            Result = TBREvResult::Int(N(0) < 0 ? int64_t(0 - uint64_t(N(0))) : N(0));
        else if (Args({resDouble}))
            Result = TBREvResult::Double(std::fabs(ArgList[0].dblResult));
        else
            Result = TBREvResult::Error();
    }
};

class TBREvFieldLenFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        const TFieldRef ref = Args({resString, resString}) ? FindDataSet(S(0), &S(1)) : TFieldRef{};
        Result = ref.DataSet ? TBREvResult::Int(ref.DataSet->FieldSize(ref.Field)) : TBREvResult::Error();
    }
};

// Left puts the blanks in front of the text (PADLEFT), otherwise they follow it (PADRIGHT).
template <bool Left>
class TBREvPadFunction : public TBRExtendedFunction {
    void Calculate(TBREvResult& Result) override
    {
        if (!Args({resString, resInt})) {
            Result = TBREvResult::Error();
            return;
        }
        // The second argument is the total width, not the number of blanks: "ab" with 5 gets
        // three. A text already that long gives a negative difference, clamped to 0, so it is
        // never cut. The upper limit bounds the memory a single call can claim.
        const qsizetype fill = qsizetype(std::clamp<int64_t>(N(1) - S(0).size(), 0, 100000));
        const QString blanks(fill, u' ');
        Result = TBREvResult::String(Left ? blanks + S(0) : S(0) + blanks);
    }
};

} // namespace

void RegisterExtendedFunctions(TBRFunctionLibrary& Library)
{
    // Each row holds the factory, the name, the data string, the syntax and the description.
    // Parameterised classes appear once per template argument, so the choice of counter, date part
    // or padding side is made here.
    const TBRFunctionRow functions[] = {
        {ItemOf<TBREvPageCountFunction>(), "PAGECOUNT", "7", "PAGECOUNT", "Returns the total number of pages"},
        {ItemOf<TBREvReportCounter<&TBREvReportContext::RecordCount>>(), "DETAILCOUNT", "4", "DETAILCOUNT", "Returns the number of detail records"},
        {ItemOf<TBREvReportCounter<&TBREvReportContext::RecordNumber>>(), "DETAILNO", "4", "DETAILNO", "Returns the current record number"},
        {ItemOf<TBREvReportCounter<&TBREvReportContext::CurrentColumn>>(), "COLUMNNO", "4", "COLUMNNO", "Returns the current column number"},
        {ItemOf<TBREvCurrencyFunction>(), "CURRENCY", "7", "CURRENCY", "Returns Windows'' default currency "},
        {ItemOf<TBREvQueryParamFunction>(), "QUERYPARAM", "7SS", "QUERYPARAM(<Q>,<P>)", "Gets parameter value from a query"},
        {ItemOf<TBREvStrToIntFunction>(), "STRTOINT", "7S", "STRTOINT(<X>)", "Converts String to Integer"},
        {ItemOf<TBREvStrToNumFunction>(), "STRTONUM", "7S", "STRTONUM(<X>)", "Converts String to number"},
        {ItemOf<TBREvGetCaptionFunction>(), "GETCAPTION", "7S", "GETCAPTION(<S>)", "Returns a component''s caption"},
        {ItemOf<TBREvRecordCountFunction>(), "RECORDCOUNT", "7S", "RECORDCOUNT(<DS>)", "Returns a dataset's record count"},
        {ItemOf<TBREvReadINIFunction>(), "READINI", "7SSS", "READINI(<S1>,<S2>,<S3>)", "Reads entry S3 in section S2 from INI file S1"},
        {ItemOf<TBREvReadRegistryFunction>(), "READREGISTRY", "7SSS", "READREGISTRY(S1,S2,S3)", "Reads entry S3 in section S2 from registry key S1"},
        {ItemOf<TBREvReformatDateFunction>(), "REFORMATDATE", "7SS", "REFORMATDATE(<D>,<F>)", "Formats a date (and time)"},
        {ItemOf<TBREvCalcDateFunction>(), "CALCDATE", "1SNNN", "CALCDATE( DT, D, M, Y )", "Adds D days, M months and Y years to a given date DT"},
        {ItemOf<TBREvDatePartFunction<DayOf>>(), "EXTRACTDAY", "1S", "EXTRACTDAY(<DATE>)", "Gets only the day from a given date."},
        {ItemOf<TBREvDatePartFunction<MonthOf>>(), "EXTRACTMONTH", "1S", "EXTRACTMONTH(<DATE>)", "Gets only the month from a given date."},
        {ItemOf<TBREvDatePartFunction<YearOf>>(), "EXTRACTYEAR", "1S", "EXTRACTYEAR(<DATE>)", "Gets only the year from a given date."},
        {ItemOf<TBREvDatePartFunction<WeekdayOf>>(), "DAYOFWEEK", "1S", "DAYOFWEEK(<DATE>)", "Returns the day of the week (1..7) for a given date."},
        {ItemOf<TBREvDayStringFunction>(), "DAYSTRING", "1N", "DAYSTRING(<D>)", "Returns the day name for the given day (1=Sunday,2=...)."},
        {ItemOf<TBREvMonthStringFunction>(), "MONTHSTRING", "1N", "MONTHSTRING(<M>)", "Returns the month name for the given month (1..12)."},
        {ItemOf<TBREvCalcTimeFunction>(), "CALCTIME", "1SNNN", "CALCTIME( T, H, M, S )", "Adds H hours, M minutes and S seconds to a given time T"},
        {ItemOf<TBREvTrimFunction>(), "TRIM", "7S", "TRIM(<S>)", "Removes leading and trailing blanks from a string"},
        {ItemOf<TBREvChrFunction>(), "CHR", "7N", "CHR(<I>)", "Converts the ordinal ASCII value to a character"},
        {ItemOf<TBREvIsNullFunction>(), "ISNULL", "4SS", "ISNULL(TABLE,FIELD)", "Checks if a table's field contains no data."},
        {ItemOf<TBREvAbsFunction>(), "ABS", "2N", "ABS(<I>)", "Returns the absolute value of I."},
        {ItemOf<TBREvFieldLenFunction>(), "FIELDLEN", "4SS", "FIELDLEN(TABLE,FIELD)", "Returns the data field size in characters."},
        {ItemOf<TBREvPadFunction<true>>(), "PADLEFT", "7SN", "PADLEFT(<S>,<Len>)", "Fills up the string S to Len characters."},
        {ItemOf<TBREvPadFunction<false>>(), "PADRIGHT", "7SN", "PADRIGHT(<S>,<Len>)", "Fills up the string S to Len characters"},
    };
    // The array may be local, because AddFunctions turns its texts into QStrings. Names that the
    // library already contains are skipped.
    AddFunctions(Library, functions);
}
