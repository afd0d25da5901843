/*
 * Implements the standard expression functions and the library that finds them by name.
 * Registration stores a factory with each name, and GetFunction calls it to make a new element for
 * every use, so running totals are not shared between expressions. Ordinary functions work out a
 * result in Calculate from the arguments in ArgList. SUM, AVERAGE, MAX and MIN gather values in
 * Aggregate, report them in Calculate and start again at Reset, while COUNT does its counting in
 * Value. BRFunctionLibrary builds the shared library on first use, standard functions before
 * extended ones, and the first entry under a name is the one that stays.
 */
#include "reportengine/FunctionLibrary.h"

#include "platform/Clock.h"
#include "reportengine/BRFormat.h"

#include <cmath>

namespace {

const QString Vendor = QStringLiteral("Orvan");
// The placeholder is filled with the function's name where the error is made.
const QString WrongArguments = QStringLiteral("Wrong arguments for %1");
const QString TooManyArguments = QStringLiteral("Too many arguments");

// Tells whether a double can be converted to int64_t, which is undefined outside the range. The
// upper bound is excluded because 2^63 is itself one too large, and the largest int64_t has no
// exact double. NaN and infinities fail the isfinite test.
bool InInt64(double V) { return std::isfinite(V) && V >= -9223372036854775808.0 && V < 9223372036854775808.0; }

class TBREvIfFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // Both alternatives arrive as finished results; the chosen one is copied with its kind, so
        // the two may differ in kind. The condition has to be a real boolean: a number is not
        // taken as true or false.
        if (ArgList.size() == 3 && ArgList[0].Kind == resBool)
            Result = ArgList[0].booResult ? ArgList[1] : ArgList[2];
        else
            Result = TBREvResult::Error(WrongArguments.arg(QStringLiteral("IF")));
    }
};

class TBREvStrFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // A string is refused as well, so STR of something that is already text is a conversion
        // error.
        if (ArgList.size() == 1 && (ArgList[0].IsNumber() || ArgList[0].Kind == resBool))
            Result = TBREvResult::String(EvResultText(ArgList[0]));
        else
            Result = TBREvResult::Error(QStringLiteral("Conversion error"));
    }
};

// UPPER, LOWER and PRETTY: one text; another kind passes its own text on as the error.
class TBREvTextFunction : public TBREvElementFunction {
protected:
    // Used only in the message for a wrong number of arguments.
    virtual QString Name() const = 0;
    // Called with the text of a single string argument; Calculate has dealt with the other cases
    // by then.
    virtual QString Convert(const QString& Text) const = 0;
    void Calculate(TBREvResult& Result) override
    {
        if (ArgList.size() != 1)
            Result = TBREvResult::Error(QStringLiteral("Missing argument for %1").arg(Name()));
        else if (ArgList[0].Kind != resString)
            Result = TBREvResult::Error(ArgList[0].StringVal);
        else
            Result = TBREvResult::String(Convert(ArgList[0].StringVal));
    }
};

class TBREvUpperFunction : public TBREvTextFunction {
    QString Name() const override { return QStringLiteral("UPPER"); }
    // Qt's case mapping does not depend on the locale, and the result can be longer than the
    // input: the German sharp s becomes "SS".
    QString Convert(const QString& Text) const override { return Text.toUpper(); }
};

class TBREvLowerFunction : public TBREvTextFunction {
    QString Name() const override { return QStringLiteral("LOWER"); }
    QString Convert(const QString& Text) const override { return Text.toLower(); }
};

class TBREvPrettyFunction : public TBREvTextFunction {
    QString Name() const override { return QStringLiteral("PRETTY"); }
    QString Convert(const QString& Text) const override
    {
        // Needed before Text[0] is read, which an empty string does not have.
        if (Text.isEmpty())
            return Text;
        // A code that is a Shift-JIS lead byte keeps its second character with it.
        const ushort c = Text[0].unicode();
        const bool lead = c < 256 && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC));
        // The number of characters to put in upper case; the rest go to lower case, so "hELLO"
        // gives "H" + "ello". left() and mid() accept a head longer than the text, so a text of
        // one character needs no case of its own.
        const qsizetype head = lead ? 2 : 1;
        return Text.left(head).toUpper() + Text.mid(head).toLower();
    }
};

class TBREvTimeFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // The current time comes back as text in the user's long time format, the same format
        // CALCTIME writes.
        Result = ArgList.empty() ? TBREvResult::String(BRFormatDateTime(BRFormatSettings().LongTimeFormat, TClock::Now()))
                                 : TBREvResult::Error();
    }
};

class TBREvDateFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // Text in the short date format, as CALCDATE also returns it.
        Result = ArgList.empty() ? TBREvResult::String(BRFormatDateTime(BRFormatSettings().ShortDateFormat, TClock::Now()))
                                 : TBREvResult::Error();
    }
};

// Positions count from 1 and are UTF-16 code units. COPY("report", 3, 2) has start 3, length 2 and
// last 4, and takes mid(2, 2), which is "po".
class TBREvCopyFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        if (ArgList.size() != 3 || ArgList[0].Kind != resString || ArgList[1].Kind != resInt || ArgList[2].Kind != resInt) {
            Result = TBREvResult::Error();
            return;
        }
        const QString& text = ArgList[0].StringVal;
        const qsizetype size = text.size();
        // A start below 1 becomes 1 without shortening the length, and one beyond the end becomes
        // size + 1, where mid() finds nothing. Clamping both numbers first also keeps the sum in
        // last from overflowing.
        qsizetype start = qsizetype(std::clamp<int64_t>(ArgList[1].intResult, 1, size + 1));
        qsizetype length = qsizetype(std::clamp<int64_t>(ArgList[2].intResult, 0, size));
        // The position of the last requested character, taken before start can move. Skipping a
        // low surrogate raises start and lowers length together, so this end stays right.
        const qsizetype last = start + length - 1;
        // Never cut a surrogate pair in two.
        if (start <= size && text[start - 1].isLowSurrogate()) {
            // The requested start is the second half of a pair, so that half is left out. With
            // "a", a pair and "b" at positions 1 to 4, COPY from 3 for 2 moves to start 4 with
            // length 1 and gives "b".
            ++start;
            --length;
        }
        // Here the end falls on the first half of a pair, which is dropped. In the same text COPY
        // from 1 for 2 has last = 2 and gives only "a".
        if (last >= 1 && last <= size && text[last - 1].isHighSurrogate() && length > 0)
            --length;
        // The length can be -1 when an empty piece was asked for on a low surrogate. mid() reads a
        // negative length as "to the end", so it must be raised to 0.
        Result = TBREvResult::String(text.mid(start - 1, std::max<qsizetype>(0, length)));
    }
};

// The constants TRUE and FALSE are functions without arguments, so they are found through the
// library like any other name.
class TBREvTrue : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = ArgList.empty() ? TBREvResult::Bool(true) : TBREvResult::Error(TooManyArguments);
    }
};

class TBREvFalse : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        Result = ArgList.empty() ? TBREvResult::Bool(false) : TBREvResult::Error(TooManyArguments);
    }
};

class TBREvIntFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // An integer is passed through as it is, since a detour through double would lose digits
        // above 2^53. Doubles are cut towards zero, so -2.7 gives -2, and one that does not fit in
        // 64 bits is an Error.
        if (ArgList.size() == 1 && ArgList[0].Kind == resInt)
            Result = ArgList[0];
        else if (ArgList.size() == 1 && ArgList[0].Kind == resDouble && InInt64(std::trunc(ArgList[0].dblResult)))
            Result = TBREvResult::Int(int64_t(std::trunc(ArgList[0].dblResult)));
        else
            Result = TBREvResult::Error(WrongArguments.arg(QStringLiteral("INT")));
    }
};

class TBREvFracFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // The result is a Double even for an integer argument. The sign is kept: -2.75 minus its
        // truncated -2 gives -0.75.
        if (ArgList.size() == 1 && ArgList[0].Kind == resInt)
            Result = TBREvResult::Double(0);
        else if (ArgList.size() == 1 && ArgList[0].Kind == resDouble)
            Result = TBREvResult::Double(ArgList[0].dblResult - std::trunc(ArgList[0].dblResult));
        else
            Result = TBREvResult::Error();
    }
};

class TBREvSQRTFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // NaN fails this comparison too, so it ends in the same error as a negative number.
        if (ArgList.size() == 1 && ArgList[0].IsNumber() && ArgList[0].AsDouble() >= 0)
            Result = TBREvResult::Double(std::sqrt(ArgList[0].AsDouble()));
        else
            Result = TBREvResult::Error(QStringLiteral("Invalid argument to SQRT function"));
    }
};

// Integer division of two numbers, where doubles are first rounded to whole numbers. Each argument
// is converted in turn, and the result is set in the second pass, once both are known to be good.
class TBREvDivFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        int64_t v[2];
        // With a wrong number of arguments the body never runs, and a bad argument breaks out;
        // both ways lead to the error after the loop. v is therefore read only after both places
        // are filled.
        for (size_t i = 0; i < 2 && ArgList.size() == 2; ++i) {
            const TBREvResult& a = ArgList[i];
            // nearbyint follows the current rounding mode, by default halves to the even
            // neighbour: 2.5 becomes 2 and 7.5 becomes 8, so 7.5 DIV 2 is 4.
            const double rounded = a.Kind == resDouble ? std::nearbyint(a.dblResult) : 0;
            if (a.Kind == resInt)
                v[i] = a.intResult;
            else if (a.Kind == resDouble && InInt64(rounded))
                v[i] = int64_t(rounded);
            else
                break;
            if (i == 1) {
                // Tested after rounding, so a divisor of 0.4 counts as zero as well.
                if (v[1] == 0)
                    Result = TBREvResult::Error(QStringLiteral("Division by Zero"));
                else
                    Result = TBREvResult::Int(v[1] == -1 ? int64_t(0 - uint64_t(v[0])) : v[0] / v[1]);
                return;
            }
        }
        Result = TBREvResult::Error(WrongArguments.arg(QStringLiteral("DIV")));
    }
};

class TBREvTypeOfFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        // Indexed directly by the argument's Kind, so the order must match the values of
        // TBREvResultType; a new kind needs its name added here.
        static const char* const Names[] = {"INTEGER", "FLOAT", "STRING", "BOOLEAN", "ERROR"};
        Result = ArgList.size() == 1 ? TBREvResult::String(QString::fromLatin1(Names[ArgList[0].Kind]))
                                     : TBREvResult::Error(WrongArguments.arg(QStringLiteral("TypeOf")));
    }
};

class TBREvFormatNumericFunction : public TBREvElementFunction {
    void Calculate(TBREvResult& Result) override
    {
        if (ArgList.size() != 2 || ArgList[0].Kind != resString || !ArgList[1].IsNumber()) {
            Result = TBREvResult::Error();
            return;
        }
        // The mask is the first argument and the number the second. An empty optional means the
        // formatter could not apply the mask to the value.
        const std::optional<QString> text = BRFormatFloat(ArgList[0].StringVal, ArgList[1].AsDouble());
        Result = text ? TBREvResult::String(*text) : TBREvResult::Error(QStringLiteral("Invalid format or value specified"));
    }
};

// ---- aggregates: they accumulate while the evaluator aggregates and report otherwise.

class TBREvSumFunction : public TBREvElementFunction {
public:
    // Marks the function as an aggregate through the flag inherited from the element class; the
    // other aggregates do the same.
    TBREvSumFunction() { FIsAggreg = true; }
    void Aggregate() override
    {
        if (ArgList.size() != 1) {
            SumResult = TBREvResult::Error();
            return;
        }
        const TBREvResult& v = ArgList[0];
        // The first value is stored as it came and so decides the kind of the sum. If it is no
        // number the sum becomes an Error, and later values leave that untouched until Reset.
        if (!ResAssigned) {
            SumResult = v.IsNumber() ? v : TBREvResult::Error();
            ResAssigned = true;
        } else if (SumResult.Kind == resError) {
        } else if (v.Kind == resString) {
            SumResult = TBREvResult::Error();
        } else if (v.Kind == resInt && SumResult.Kind == resInt) {
            // Integers stay integers, added as unsigned so that an overflow wraps instead of being
            // undefined.
            SumResult.intResult = int64_t(uint64_t(SumResult.intResult) + uint64_t(v.intResult));
        } else if (v.IsNumber()) {
            // Once a double takes part the sum is a Double and stays one: 2 and 3 give the integer
            // 5, and a further 0.5 gives 5.5.
            SumResult = TBREvResult::Double(SumResult.AsDouble() + v.AsDouble());
        }
    }
    // Without values the sum is the integer 0, not an error.
    void Calculate(TBREvResult& Result) override { Result = ResAssigned ? SumResult : TBREvResult::Int(0); }
    // Clearing the flag is enough, because the next first value overwrites SumResult.
    void Reset() override { ResAssigned = false; }

protected:
    TBREvResult SumResult;
    bool ResAssigned = false;
};

// Uses the sum of the base class and adds a count. The average is worked out at each Aggregate, so
// Calculate only hands it over and never has to divide by a count of zero.
class TBREvAverageFunction : public TBREvSumFunction {
public:
    void Aggregate() override
    {
        // The sum must take in the new value before the division below. That division is done in
        // double, so the integers 2 and 3 average to 2.5.
        TBREvSumFunction::Aggregate();
        ++Count;
        aResult = SumResult.Kind == resError ? TBREvResult::Error() : TBREvResult::Double(SumResult.AsDouble() / Count);
    }
    void Calculate(TBREvResult& Result) override { Result = aResult; }
    void Reset() override
    {
        TBREvSumFunction::Reset();
        Count = 0;
        // With no values the average is a Double 0, whereas SUM then returns an integer.
        aResult = TBREvResult::Double(0);
    }

private:
    int Count = 0;
    TBREvResult aResult = TBREvResult::Double(0);
};

// MAX and MIN keep one value; numbers of either kind compare by value and the winner is kept
// as it came, strings by code units, booleans false below true.
class TBREvExtremeFunction : public TBREvElementFunction {
public:
    TBREvExtremeFunction() { FIsAggreg = true; }
    void Aggregate() override
    {
        if (ArgList.size() != 1) {
            // A wrong number of arguments is kept as an Error, which no later value replaces until
            // Reset.
            Kept = TBREvResult::Error();
            ResAssigned = true;
            return;
        }
        const TBREvResult& v = ArgList[0];
        if (!ResAssigned) {
            // The first value is kept whatever its kind, as there is nothing to compare it with.
            Kept = v;
            ResAssigned = true;
        } else if (Kept.Kind != resError && Better(v)) {
            Kept = v;
        }
    }
    void Calculate(TBREvResult& Result) override { Result = ResAssigned ? Kept : TBREvResult::Int(0); }
    void Reset() override { ResAssigned = false; }

protected:
    // Gets a negative number, zero or a positive number for a new value that is below, equal to or
    // above the kept one. MAX and MIN both refuse zero, so of equal values the first one stays.
    virtual bool Wins(int Comparison) const = 0;

private:
    bool Better(const TBREvResult& v) const
    {
        if (Kept.IsNumber() && v.IsNumber()) {
            const double a = v.AsDouble(), b = Kept.AsDouble();
            // NaN has no order, so when either side is NaN the newer value replaces the kept one.
            if (std::isnan(a) || std::isnan(b))
                return true;
            // Two integers are compared as integers, because beyond 2^53 neighbouring values can
            // turn into the same double.
            if (v.Kind == resInt && Kept.Kind == resInt)
                return Wins(v.intResult < Kept.intResult ? -1 : v.intResult > Kept.intResult ? 1 : 0);
            return Wins(a < b ? -1 : a > b ? 1 : 0);
        }
        if (Kept.Kind == resBool && v.Kind == resBool)
            return Wins(int(v.booResult) - int(Kept.booResult));
        // Strings, and values of different kinds, are compared by their text. Among strings "9"
        // therefore ranks above "10", since the first character decides.
        return Wins(EvResultText(v).compare(EvResultText(Kept)));
    }
    TBREvResult Kept;
    bool ResAssigned = false;
};

class TBREvMaxFunction : public TBREvExtremeFunction {
    bool Wins(int Comparison) const override { return Comparison > 0; }
};

class TBREvMinFunction : public TBREvExtremeFunction {
    bool Wins(int Comparison) const override { return Comparison < 0; }
};

class TBREvCountFunction : public TBREvElementFunction {
public:
    TBREvCountFunction() { FIsAggreg = true; }
    // Counts here and not in Aggregate, because COUNT has no argument to gather: one evaluation in
    // aggregating mode is one step, and any other evaluation only reads the total.
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override
    {
        CollectArguments(FiFo);
        if (!ArgList.empty()) {
            Result = TBREvResult::Error(QStringLiteral("COUNT - ") + TooManyArguments);
        } else {
            if (FiFo.Aggreg)
                ++FCount;
            Result = TBREvResult::Int(FCount);
        }
        // Empties the list again so that arguments from this evaluation are not still there at the
        // next one.
        ArgList.clear();
    }
    void Reset() override { FCount = 0; }

private:
    int64_t FCount = 0;
};

} // namespace

// Appends without looking for duplicates; AddFunctions asks Contains first.
void TBRLibrary::Add(TBRLibraryItemClass Item, const QString& Name, const QString& Description, const QString& VendorText, const QString& Data)
{
    // The initialisers follow the order of the entry's fields, which differs from the parameter
    // order. Several of them are QStrings, so a swapped pair would still compile.
    FEntries.push_back({Description, Data, std::move(Item), Name, VendorText});
}

// The library keeps ownership of the entry. An index outside 0..Count()-1 gives null, and the test
// for negative numbers has to precede the cast to an unsigned type.
const TBRLibraryEntry* TBRLibrary::GetEntry(int Index) const
{
    return Index >= 0 && Index < Count() ? &FEntries[size_t(Index)] : nullptr;
}

bool TBRLibrary::Contains(const QString& Name) const
{
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const TBRLibraryEntry& e) { return e.Name.compare(Name, Qt::CaseInsensitive) == 0; });
}

// Makes a new element on each call and hands it to the caller, so two SUMs in a report have
// separate totals. An unknown name yields an error element with a message instead of a null
// pointer.
std::unique_ptr<TBREvElement> TBRFunctionLibrary::GetFunction(const QString& Name) const
{
    for (const TBRLibraryEntry& e : FEntries)
        if (e.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return e.Item();
    return std::make_unique<TBREvElementError>(QStringLiteral("Unknown function : %1").arg(Name));
}

TBRFunctionLibrary& BRFunctionLibrary()
{
    static TBRFunctionLibrary library;
    // A static local is initialised once, even if several threads arrive together. The lambda uses
    // library directly; calling BRFunctionLibrary() from inside it would re-enter this unfinished
    // initialisation, which is undefined.
    static const bool registered = [] {
        RegisterStandardFunctions(library);
        RegisterExtendedFunctions(library);
        return true;
    }();
    (void)registered;
    return library;
}

// Fills the library from a table. Names are compared in any case and existing ones are left alone,
// so calling it again with the same rows adds nothing.
void AddFunctions(TBRFunctionLibrary& Library, std::span<const TBRFunctionRow> Rows)
{
    for (const TBRFunctionRow& f : Rows) {
        const QString name = QString::fromLatin1(f.Name);
        if (!Library.Contains(name))
            Library.Add(f.Item, name, QString::fromLatin1(f.Syntax) + u'|' + QString::fromLatin1(f.Description), Vendor,
                        QString::fromLatin1(f.Data));
    }
}

void RegisterStandardFunctions(TBRFunctionLibrary& Library)
{
    // The same row layout as in RegisterExtendedFunctions. The names here are what expressions
    // use, in any case, and are independent of the class names.
    const TBRFunctionRow functions[] = {
        {ItemOf<TBREvIfFunction>(), "IF", "5BVV", "IF(<Exp>, <X>, <Y>)", "Returns <X> or <Y> depending on the boolean expression <Exp>"},
        {ItemOf<TBREvStrFunction>(), "STR", "7N", "STR(<X>)", "Convert a numeric <X> to a string"},
        {ItemOf<TBREvUpperFunction>(), "UPPER", "7S", "UPPER(<X>)", "Converts a string to upper case letters"},
        {ItemOf<TBREvLowerFunction>(), "LOWER", "7S", "LOWER(<X>)", "Converts a string to lower case letters"},
        {ItemOf<TBREvPrettyFunction>(), "PRETTY", "7S", "PRETTY(<X>)", "Makes the first character upper case and the rest lower case"},
        {ItemOf<TBREvTimeFunction>(), "TIME", "1", "TIME", "Return current time as a string"},
        {ItemOf<TBREvDateFunction>(), "DATE", "1", "DATE", "Return current date as a string"},
        {ItemOf<TBREvCopyFunction>(), "COPY", "7SNN", "COPY(<X>, <St>,<Len>)", "Returns a substring of string X"},
        {ItemOf<TBREvSumFunction>(), "SUM", "3N", "SUM(<X>)", "Sums the numeric <X>"},
        {ItemOf<TBREvCountFunction>(), "COUNT", "3", "COUNT", "Increments for each iteration"},
        {ItemOf<TBREvMaxFunction>(), "MAX", "3V", "MAX(<X>)", "Returns the highest <X>"},
        {ItemOf<TBREvMinFunction>(), "MIN", "3V", "MIN(<X>)", "Returns the lowest <X>"},
        {ItemOf<TBREvAverageFunction>(), "AVERAGE", "3N", "AVERAGE(<X>)", "Returns the average of numeric <X>"},
        {ItemOf<TBREvTrue>(), "TRUE", "5", "TRUE", "boolean value"},
        {ItemOf<TBREvFalse>(), "FALSE", "5", "FALSE", "boolean value"},
        {ItemOf<TBREvIntFunction>(), "INT", "2N", "INT(<X>)", "Returns the integer part of <X>"},
        {ItemOf<TBREvFracFunction>(), "FRAC", "2N", "FRAC(<X>)", "Returns the fractional part of <X>"},
        {ItemOf<TBREvSQRTFunction>(), "SQRT", "2N", "SQRT(<X>)", "Returns square root of <X>"},
        {ItemOf<TBREvDivFunction>(), "DIV", "2NN", "DIV(<X>, <Y>) ", " Integer division of <X> by <Y>"},
        {ItemOf<TBREvTypeOfFunction>(), "TYPEOF", "6N", "TYPEOF(<Exp>)", "Returns the data type of <Exp>"},
        {ItemOf<TBREvFormatNumericFunction>(), "FORMATNUMERIC", "7SN", "FORMATNUMERIC(<F>,<N>)", "Formats numeric <N> using the mask in <F>"},
    };
    AddFunctions(Library, functions);
}
