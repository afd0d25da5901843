/*
 * Turns an expression text into a list of elements in prefix order and works out its value by
 * walking that list. Prepare splits the text at its operators, level by level, and puts each
 * operator before its operands, so 1+2*3 is stored as + 1 * 2 3. Value rewinds the list and asks
 * the first element for its value; operators and functions take their operands from the same list.
 * Names resolve to library functions, data set fields or named expressions of an environment.
 * Parse failures become error elements, whose error results the As... methods turn into
 * exceptions.
 */
#include "reportengine/Evaluator.h"

#include "platform/Clock.h"
#include "reportengine/BRError.h"
#include "reportengine/BRFormat.h"
#include "reportengine/FunctionLibrary.h"

#include <QCoreApplication>
#include <cmath>
#include <optional>

namespace {

const QString ErrorInExpression = QStringLiteral("Error in expression : %1");
const QString UnknownFunction = QStringLiteral("Unknown function : %1");
const QString Missing = QStringLiteral("Missing %1");
// Each bracket level passes through four counted calls (comparison, adding, multiplying, factor),
// so about 250 nested brackets reach the limit. A chain such as 1+1+1 counts too, one step for
// each operator, because the right side is parsed by recursion.
constexpr int MaxNesting = 1000;

// Only the space character counts. A tab or a line break is not a blank, so one beside "and" or
// "or" keeps the word from being seen as an operator.
bool IsBlank(QChar c) { return c == u' '; }

QString TrimBlanks(const QString& Text)
{
    qsizetype from = 0, to = Text.size();
    while (from < to && IsBlank(Text[from]))
        ++from;
    while (to > from && IsBlank(Text[to - 1]))
        --to;
    return Text.mid(from, to - from);
}

bool WordBefore(const QString& Text, qsizetype End, const char* Word)
{
    const qsizetype n = qsizetype(std::strlen(Word));
    // End is the index of the word's last character. The character before the word is tested
    // below, so that in "floor-1" the ending "or" is not taken for the operator and the sign stays
    // binary.
    const qsizetype start = End - n + 1;
    if (start < 0 || Text.mid(start, n).compare(QLatin1String(Word), Qt::CaseInsensitive) != 0)
        return false;
    return start == 0 || IsBlank(Text[start - 1]) || Text[start - 1] == u'(';
}

// A sign is unary when nothing but an operator, an opening bracket, a separator or the
// words and, or, not stands before it.
bool IsUnarySign(const QString& Text, qsizetype At)
{
    qsizetype j = At - 1;
    while (j >= 0 && IsBlank(Text[j]))
        --j;
    if (j < 0)
        return true;
    if (QStringLiteral("+-*/<>=(,").contains(Text[j]))
        return true;
    return WordBefore(Text, j, "or") || WordBefore(Text, j, "and") || WordBefore(Text, j, "not");
}

struct TOpMatch {
    qsizetype Pos = -1;
    qsizetype Length = 0;
    TBREvOperator Op = opPlus;
};

// The leftmost operator of one level at depth 0, outside quotes and brackets, never at the
// first or the last character.
template <class TMatch>
TOpMatch FindOperator(const QString& Text, TMatch Match)
{
    // Quotes inside square brackets are plain characters, and square brackets inside quotes are
    // too, so whichever opens first hides the other until it closes.
    bool quoted = false, bracket = false;
    int depth = 0;
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'\'' && !bracket)
            quoted = !quoted;
        else if (c == u'(' && !quoted && !bracket)
            ++depth;
        else if (c == u')' && !quoted && !bracket)
            --depth;
        else if (c == u'[' && !quoted)
            bracket = true;
        else if (c == u']' && !quoted)
            bracket = false;
        else if (i > 0 && depth == 0 && !quoted && !bracket) {
            // The match may start one character later than i, because a word operator is
            // recognised at the blank before it.
            TOpMatch m = Match(Text, i);
            if (m.Length > 0)
                return m;
        }
    }
    return {};
}

bool KeywordAt(const QString& Text, qsizetype At, const char* Word)
{
    // A blank, the word, a blank.
    const qsizetype n = qsizetype(std::strlen(Word));
    // Both blanks are required: "a and b" matches at the first blank, while "a and(b)" does not
    // match.
    return At + 1 + n < Text.size() && IsBlank(Text[At]) && IsBlank(Text[At + 1 + n])
        && Text.mid(At + 1, n).compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

// Exchanges the binary signs of one pair (+ and -, or * and /) at depth 0 outside quotes and
// brackets, so that a right operand of - or / reads from left to right.
QString ExchangeOperators(const QString& Text, QChar A, QChar B, bool SignsOnly)
{
    // For 10-4+3 the right side 4+3 becomes 4-3, and 10-(4-3) gives 9, the same as reading from
    // left to right. In 8/4*2 the right side becomes 4/2, and 8/(4/2) gives 4. Signs that belong
    // to a number are left alone, or the operand itself would change.
    QString out = Text;
    bool quoted = false, bracket = false;
    int depth = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == u'\'' && !bracket)
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'[')
            bracket = true;
        else if (c == u']')
            bracket = false;
        else if (bracket)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (c == A || c == B) && !(SignsOnly && IsUnarySign(Text, i)))
            out[i] = c == A ? B : A;
    }
    return out;
}

// Integer sums, differences and products are computed unsigned, because signed overflow is
// undefined in C++. They wrap instead: 9223372036854775807 + 1 gives -9223372036854775808.
uint64_t U(int64_t v) { return uint64_t(v); }

TBREvResult OperatorError(const char* Op, const char* Kind)
{
    return TBREvResult::Error(QStringLiteral("Operator %1 is not compatible with %2 expressions").arg(QLatin1String(Op), QLatin1String(Kind)));
}

TBREvResult CannotError(const char* Verb, const char* Kind)
{
    return TBREvResult::Error(QStringLiteral("Cannot %1 %2 expressions").arg(QLatin1String(Verb), QLatin1String(Kind)));
}

const char* OperatorText(TBREvOperator Op)
{
    // Indexed by the operator's value, so the order of the texts must follow the order of
    // TBREvOperator.
    static const char* const Texts[] = {"<", "<=", ">", ">=", "=", "<>", "+", "-", "OR", "*", "/", "AND"};
    return Texts[Op];
}

template <class T>
TBREvResult Compare(TBREvOperator Op, const T& l, const T& r)
{
    switch (Op) {
    case opLess: return TBREvResult::Bool(l < r);
    case opLessOrEqual: return TBREvResult::Bool(l <= r);
    case opGreater: return TBREvResult::Bool(l > r);
    case opGreaterOrEqual: return TBREvResult::Bool(l >= r);
    case opEqual: return TBREvResult::Bool(l == r);
    // Reached for opUnequal; callers pass only comparison operators.
    default: return TBREvResult::Bool(l != r);
    }
}

TBREvResult Apply(TBREvOperator Op, TBREvResult l, TBREvResult r)
{
    // Operands of different kinds are brought to one kind first. An integer and a double become
    // doubles; every other mix becomes text, so 1 + 'a' gives "1a", and 10 < '9' is true because
    // the character 1 sorts before 9.
    if (l.Kind != resError && r.Kind != resError && l.Kind != r.Kind) {
        if (l.IsNumber() && r.IsNumber()) {
            l = TBREvResult::Double(l.AsDouble());
            r = TBREvResult::Double(r.AsDouble());
        } else {
            l = TBREvResult::String(EvResultText(l));
            r = TBREvResult::String(EvResultText(r));
        }
    }
    // Errors pass through unchanged, and if both sides failed the left one is reported.
    if (l.Kind == resError)
        return l;
    if (r.Kind == resError)
        return r;
    // Relies on the comparison operators standing before the arithmetic and logical ones in
    // TBREvOperator.
    const bool comparison = Op <= opUnequal;
    switch (l.Kind) {
    case resInt:
        if (comparison)
            return Compare(Op, l.intResult, r.intResult);
        switch (Op) {
        case opPlus: return TBREvResult::Int(int64_t(U(l.intResult) + U(r.intResult)));
        case opMinus: return TBREvResult::Int(int64_t(U(l.intResult) - U(r.intResult)));
        case opMul: return TBREvResult::Int(int64_t(U(l.intResult) * U(r.intResult)));
        case opDiv:
            if (r.intResult == 0)
                return TBREvResult::Error(QStringLiteral("Cannot divide by 0"));
            // Dividing two integers gives a double even when it comes out even: 7/2 is 3.5, and
            // 6/2 is the double 3.
            return TBREvResult::Double(double(l.intResult) / double(r.intResult));
        // On integers OR and AND work on the bits: 6 or 3 is 7, and 6 and 3 is 2.
        case opOr: return TBREvResult::Int(l.intResult | r.intResult);
        default: return TBREvResult::Int(l.intResult & r.intResult);
        }
    case resDouble:
        // Direct comparisons: anything compared with a value that is not a number is false.
        if (comparison)
            return Compare(Op, l.dblResult, r.dblResult);
        switch (Op) {
        case opPlus: return TBREvResult::Double(l.dblResult + r.dblResult);
        case opMinus: return TBREvResult::Double(l.dblResult - r.dblResult);
        case opMul: return TBREvResult::Double(l.dblResult * r.dblResult);
        case opDiv:
            if (r.dblResult == 0)
                return TBREvResult::Error(QStringLiteral("Cannot divide by 0"));
            return TBREvResult::Double(l.dblResult / r.dblResult);
        default: return OperatorError(OperatorText(Op), "numeric");
        }
    case resString:
        if (comparison)
            return Compare(Op, l.StringVal, r.StringVal);
        switch (Op) {
        case opPlus: return TBREvResult::String(l.StringVal + r.StringVal);
        case opMinus: return CannotError("subtract", "string");
        case opMul: return CannotError("multiply", "string");
        case opDiv: return CannotError("divide", "string");
        default: return OperatorError(OperatorText(Op), "string");
        }
    default:   // resBool
        // Booleans can be tested only for equal and unequal; the four ordering operators end in
        // the default branch as errors.
        switch (Op) {
        case opEqual: return TBREvResult::Bool(l.booResult == r.booResult);
        case opUnequal: return TBREvResult::Bool(l.booResult != r.booResult);
        case opOr: return TBREvResult::Bool(l.booResult || r.booResult);
        case opAnd: return TBREvResult::Bool(l.booResult && r.booResult);
        case opPlus: return CannotError("add", "boolean");
        case opMinus: return CannotError("subtract", "boolean");
        case opMul: return CannotError("multiply", "boolean");
        case opDiv: return CannotError("divide", "boolean");
        default: return OperatorError(OperatorText(Op), "boolean");
        }
    }
}

TBREvResult NextValue(TBRFiFo& FiFo)
{
    TBREvResult r;
    // The element takes its own operands from the list, so on return the list stands just behind
    // the whole subexpression. With nothing left to read, the result keeps its default value.
    if (TBREvElement* e = FiFo.Get())
        e->Value(FiFo, r);
    return r;
}

// NOT of the following operand.
class TBREvElementNot : public TBREvElement {
public:
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override
    {
        const TBREvResult v = NextValue(FiFo);
        // An operand that is not boolean gives this error, and so does one that is itself an
        // error, whose own message is then replaced.
        Result = v.Kind == resBool ? TBREvResult::Bool(!v.booResult) : TBREvResult::Error(QStringLiteral("Invalid use of NOT"));
    }
};

// Nesting depth of the parser, so that a text of thousands of brackets ends in an error
// instead of exhausting the stack.
thread_local int ParseNesting = 0;
// Counts for as long as the parse step that owns it is running; the destructor takes the step back
// on every way out, early returns and exceptions included. The counter belongs to the thread, not
// to an evaluator, so named expressions that are prepared in the middle of another parse add to
// the same depth.
struct TNesting {
    TNesting() { ++ParseNesting; }
    ~TNesting() { --ParseNesting; }
    bool TooDeep() const { return ParseNesting > MaxNesting; }
};

} // namespace

// One level of binary operators: how its operators are found, and the operator after which
// the right side reads with the pair A and B exchanged (- and /, so that "a-b+c" is a-(b-c)).
struct TBROperatorLevel {
    // Returns a Length of 0 when no operator of the level starts at this place.
    TOpMatch (*Match)(const QString& Text, qsizetype At);
    std::optional<TBREvOperator> Inverting;
    QChar A, B;
    bool SignsOnly = false;
};

namespace {

const TBROperatorLevel Comparisons{[](const QString& t, qsizetype i) -> TOpMatch {
    const QChar c = t[i];
    const QChar next = i + 1 < t.size() ? t[i + 1] : QChar();
    // The two-character forms are tried before "<" alone; otherwise the right side of a<=b would
    // begin with the equals sign.
    if (c == u'<')
        return next == u'>' ? TOpMatch{i, 2, opUnequal} : next == u'=' ? TOpMatch{i, 2, opLessOrEqual} : TOpMatch{i, 1, opLess};
    if (c == u'=')
        return {i, 1, opEqual};
    if (c == u'>')
        return next == u'=' ? TOpMatch{i, 2, opGreaterOrEqual} : TOpMatch{i, 1, opGreater};
    // With no inverting operator in this level, the right side of a comparison is never rewritten.
    return {};
}, std::nullopt, {}, {}, false};

const TBROperatorLevel Adding{[](const QString& t, qsizetype i) -> TOpMatch {
    const QChar c = t[i];
    if ((c == u'+' || c == u'-') && !IsUnarySign(t, i))
        return {i, 1, c == u'+' ? opPlus : opMinus};
    // OR ranks with plus and minus, and AND with times and divide, so both bind tighter than a
    // comparison. Conditions joined by them need brackets: (a=1) and (b=2).
    if (KeywordAt(t, i, "or"))
        return {i + 1, 2, opOr};
    return {};
}, opMinus, u'+', u'-', true};

const TBROperatorLevel Multiplying{[](const QString& t, qsizetype i) -> TOpMatch {
    const QChar c = t[i];
    if (c == u'*' || c == u'/')
        return {i, 1, c == u'*' ? opMul : opDiv};
    if (KeywordAt(t, i, "and"))
        return {i + 1, 3, opAnd};
    return {};
}, opDiv, u'*', u'/', false};

} // namespace

QString EvResultText(const TBREvResult& Value)
{
    switch (Value.Kind) {
    case resInt: return QString::number(Value.intResult);
    case resDouble: {
        // Fifteen significant digits hide binary rounding, so 0.1+0.2 reads 0.3. Numbers from 1e15
        // upwards come out in exponent form.
        QString text = QString::number(Value.dblResult, 'g', 15);
        if (BRFormatSettings().DecimalSeparator != u'.')
            text.replace(u'.', BRFormatSettings().DecimalSeparator);
        return text;
    }
    case resBool: return Value.booResult ? QStringLiteral("True") : QStringLiteral("False");
    default: return Value.StringVal;
    }
}

std::unique_ptr<TBREvElement> TBRFiFo::GetAndFree()
{
    if (FFiFo.empty())
        return nullptr;
    // Hands the element over to the caller and shortens the list, while Get only lends an element
    // and leaves the list whole for the next evaluation.
    std::unique_ptr<TBREvElement> first = std::move(FFiFo.front());
    FFiFo.erase(FFiFo.begin());
    return first;
}

void TBREvElementOperator::Value(TBRFiFo& FiFo, TBREvResult& Result)
{
    // Both operands are always evaluated, even when the left one already decides an AND or OR,
    // because the elements of the right one have to be taken off the list. Two separate statements
    // also fix the order, which C++ leaves open for the arguments of one call.
    const TBREvResult l = NextValue(FiFo);
    const TBREvResult r = NextValue(FiFo);
    Result = Apply(FOpCode, l, r);
}

void TBREvElementDataField::Value(TBRFiFo& FiFo, TBREvResult& Result)
{
    // The element holds the data set and the field number, not the value, so each evaluation reads
    // the record that is current then.
    const QVariant v = FDataSet->FieldValue(FFieldNo);
    switch (FDataSet->FieldType(FFieldNo)) {
    case TBRFieldType::ftString:
    case TBRFieldType::ftWideString:
    case TBRFieldType::ftMemo:
        Result = TBREvResult::String(v.toString());
        break;
    case TBRFieldType::ftInteger:
    case TBRFieldType::ftSmallint:
    case TBRFieldType::ftLargeint:
    case TBRFieldType::ftWord:
        Result = TBREvResult::Int(v.toLongLong());
        break;
    case TBRFieldType::ftBCD:
    case TBRFieldType::ftFMTBcd:
    case TBRFieldType::ftFloat:
    case TBRFieldType::ftCurrency:
        Result = TBREvResult::Double(v.toDouble());
        break;
    case TBRFieldType::ftBoolean:
        Result = TBREvResult::Bool(v.toBool());
        break;
    case TBRFieldType::ftDate:
        // Dates and times enter expressions as text in the current format settings, so comparing
        // two of them compares characters. A null one becomes an empty text.
        Result = TBREvResult::String(v.isNull() ? QString() : BRFormatDateTime(BRFormatSettings().ShortDateFormat, QDateTime(v.toDate(), QTime())));
        break;
    case TBRFieldType::ftTime:
        // The date only completes the QDateTime for the formatter; it is day zero of the TDateTime
        // calendar.
        Result = TBREvResult::String(v.isNull() ? QString() : BRFormatDateTime(BRFormatSettings().LongTimeFormat, QDateTime(QDate(1899, 12, 30), v.toTime())));
        break;
    case TBRFieldType::ftDateTime:
    case TBRFieldType::ftTimeStamp:
        Result = TBREvResult::String(v.isNull() ? QString()
            : BRFormatDateTime(BRFormatSettings().ShortDateFormat + u' ' + BRFormatSettings().LongTimeFormat, v.toDateTime()));
        break;
    default:
        Result = TBREvResult::Error(QStringLiteral("Field %1 is of unknown type").arg(FDataSet->FieldName(FFieldNo)));
    }
}

void TBREvElementFunction::CollectArguments(TBRFiFo& FiFo)
{
    FEvaluator = FiFo.Owner();
    ArgList.clear();
    // Arguments run up to the end marker that ParseFunctionCall puts behind them. A nested call
    // consumes its own marker while its value is taken, so the first marker seen here belongs to
    // this function.
    while (TBREvElement* e = FiFo.Get()) {
        if (dynamic_cast<TBREvElementArgumentEnd*>(e))
            break;
        TBREvResult r;
        e->Value(FiFo, r);
        ArgList.push_back(std::move(r));
    }
}

void TBREvElementFunction::Value(TBRFiFo& FiFo, TBREvResult& Result)
{
    CollectArguments(FiFo);
    // Aggregation comes before the calculation and uses the same arguments, so the result of an
    // aggregating run already includes the current record's values. Outside such a run the
    // arguments are still evaluated, but nothing is accumulated.
    if (FiFo.Aggreg)
        Aggregate();
    Calculate(Result);
    ArgList.clear();
}

void TBREvElementWrapper::Value(TBRFiFo& FiFo, TBREvResult& Result) { FEmbeddedFunction->Value(Result); }
// A named expression has an evaluator and a list of its own, so a reset has to be passed on to
// reach the functions inside it.
void TBREvElementWrapper::Reset() { FEmbeddedFunction->Evaluator().Reset(); }

TBREvElement* TBREvEmbeddedFunction::Peek(int Index) const
{
    // Index counts elements in prefix order. An expression that is not prepared has no list and
    // gives null, as does an index out of range.
    const TBRFiFo* fifo = FEvaluator.FiFo();
    if (!fifo || Index < 0 || size_t(Index) >= fifo->Elements().size())
        return nullptr;
    return fifo->Elements()[size_t(Index)].get();
}

void TBREvEmbeddedFunction::Prepare(TBREvEnvironment* Environment, TBRDataSetList* DataSets)
{
    // Data sets and environment have to be set before the parse, because names are looked up while
    // parsing and not at evaluation.
    FEvaluator.SetDataSets(DataSets);
    FEvaluator.SetEnvironment(Environment);
    // Tells Element that this function is being parsed. Without it, an expression that names
    // itself, directly or through another one, would be prepared again and again without end.
    FPreparing = true;
    FEvaluator.Prepare(FExpression);
    FPreparing = false;
}

void TBREvEmbeddedFunction::Value(TBREvResult& Result)
{
    // A self-reference passes the parse as an ordinary wrapper and is caught here: the inner call
    // finds the outer one still running and gets an error instead of recursing.
    if (FInEvaluate) {
        Result = TBREvResult::Error(QStringLiteral("Recursive calls not allowed"));
        return;
    }
    if (!FEvaluator.Prepared()) {
        Result = TBREvResult::Error();
        return;
    }
    FInEvaluate = true;
    Result = FEvaluator.Value();
    FInEvaluate = false;
}

// ---- evaluator

TBREvaluator::TBREvaluator() = default;
TBREvaluator::~TBREvaluator() = default;

TBRDataSetList& TBREvaluator::DataSets()
{
    // An evaluator that was given no data sets makes and owns an empty list on first use, so
    // callers can add to it.
    if (!FDataSets) {
        FOwnDataSets = std::make_unique<TBRDataSetList>();
        FDataSets = FOwnDataSets.get();
    }
    return *FDataSets;
}

void TBREvaluator::Prepare(const QString& StrExpr)
{
    if (FPrepared)
        UnPrepare();
    FFiFo = std::make_unique<TBRFiFo>(this);
    // An empty expression is parsed as a quoted blank, so its value is a text of one space and not
    // an error.
    ParseExpression(StrExpr.isEmpty() ? QStringLiteral("' '") : StrExpr);
    FPrepared = true;
}

void TBREvaluator::UnPrepare()
{
    FFiFo.reset();
    FPrepared = false;
}

void TBREvaluator::Reset()
{
    if (FFiFo)
        for (const auto& e : FFiFo->Elements())
            e->Reset();
}

TBREvResult TBREvaluator::Value()
{
    if (!FPrepared)
        throw EBRError(QStringLiteral("Evaluator not prepared"));
    // Rewinds to the first element; the list itself stays, so one Prepare serves any number of
    // evaluations.
    FFiFo->Start();
    return NextValue(*FFiFo);
}

void TBREvaluator::DoAggregate()
{
    // Walks the expression once with aggregation on, only for what its functions accumulate; the
    // value is dropped. Like Value, it needs a prepared expression.
    SetAggregate(true);
    Value();
    SetAggregate(false);
}

TBREvResult TBREvaluator::Calculate(const QString& StrExpr)
{
    // Replaces whatever expression this evaluator had prepared, and leaves it unprepared
    // afterwards.
    Prepare(StrExpr);
    const TBREvResult r = Value();
    UnPrepare();
    return r;
}

bool TBREvaluator::IsAggreg() const
{
    if (!FFiFo)
        return false;
    for (const auto& e : FFiFo->Elements())
        if (e->IsAggreg())
            return true;
    return false;
}

QString TBREvaluator::AsString()
{
    const TBREvResult r = Value();
    if (r.Kind == resError)
        throw EBRError(ErrorInExpression.arg(r.StringVal));
    return EvResultText(r);
}

int64_t TBREvaluator::AsInteger()
{
    const TBREvResult r = Value();
    if (r.Kind == resInt)
        return r.intResult;
    // The bound lies just under the largest 64-bit integer, about 9.223e18, so the cast cannot
    // overflow; larger, infinite and not-a-number values go to the exception. In the default
    // rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (r.Kind == resDouble && std::isfinite(r.dblResult) && std::fabs(r.dblResult) < 9.2e18)
        return int64_t(std::nearbyint(r.dblResult));
    throw EBRError(QStringLiteral("Not a %1 value").arg(QStringLiteral("numeric")));
}

double TBREvaluator::AsFloat()
{
    const TBREvResult r = Value();
    if (!r.IsNumber())
        throw EBRError(QStringLiteral("Not a %1 value").arg(QStringLiteral("numeric")));
    return r.AsDouble();
}

bool TBREvaluator::AsBoolean()
{
    const TBREvResult r = Value();
    if (r.Kind == resBool)
        return r.booResult;
    // The words true and false are accepted as text in any letter case; numbers are not.
    if (r.Kind == resString && r.StringVal.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (r.Kind == resString && r.StringVal.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    throw EBRError(QStringLiteral("Not a %1 value").arg(QStringLiteral("boolean")));
}

QVariant TBREvaluator::AsVariant()
{
    const TBREvResult r = Value();
    switch (r.Kind) {
    case resInt: return QVariant(qlonglong(r.intResult));
    case resDouble: return QVariant(r.dblResult);
    case resString: return QVariant(r.StringVal);
    case resBool: return QVariant(r.booResult);
    default: throw EBRError(ErrorInExpression.arg(r.StringVal));
    }
}

void TBREvaluator::PutError(const QString& Message) { FFiFo->Put(std::make_unique<TBREvElementError>(Message)); }

void TBREvaluator::ParseExpression(const QString& Text)
{
    // The right side goes one level down rather than back to this one, so a<b<c is not read as two
    // comparisons; a second one needs brackets.
    ParseOperation(Text, Comparisons, &TBREvaluator::ParseSimpleExpression, &TBREvaluator::ParseSimpleExpression);
}

void TBREvaluator::ParseSimpleExpression(const QString& Text)
{
    ParseOperation(Text, Adding, &TBREvaluator::ParseTerm, &TBREvaluator::ParseSimpleExpression);
}

void TBREvaluator::ParseTerm(const QString& Text)
{
    ParseOperation(Text, Multiplying, &TBREvaluator::ParseFactor, &TBREvaluator::ParseTerm);
}

void TBREvaluator::ParseOperation(const QString& Text, const TBROperatorLevel& Level, TParseStep Operand, TParseStep Rest)
{
    const TNesting nesting;
    if (nesting.TooDeep()) {
        // The error takes the place of the operand that was expected here, so the prefix list
        // stays complete and the operator before it still finds something to read.
        PutError(ErrorInExpression.arg(Text));
        return;
    }
    const TOpMatch m = FindOperator(Text, Level.Match);
    // No operator of this level, so the whole text is one operand and goes on to the next tighter
    // level.
    if (m.Length == 0) {
        (this->*Operand)(Text);
        return;
    }
    // The operator goes in before its operands. As it is the leftmost one, the text before it
    // holds no other operator of this level, while the rest may hold more and is parsed by the
    // Rest step.
    FFiFo->Put(std::make_unique<TBREvElementOperator>(m.Op));
    (this->*Operand)(Text.left(m.Pos));
    const QString right = Text.mid(m.Pos + m.Length);
    (this->*Rest)(Level.Inverting == m.Op ? ExchangeOperators(right, Level.A, Level.B, Level.SignsOnly) : right);
}

void TBREvaluator::ParseFactor(const QString& Text)
{
    const TNesting nesting;
    const QString t = TrimBlanks(Text);
    if (t.isEmpty() || nesting.TooDeep()) {
        PutError(ErrorInExpression.arg(t));
        return;
    }
    // NOT only as a word of its own: NOTE and NOTICE are names.
    if (t.left(3).compare(QStringLiteral("not"), Qt::CaseInsensitive) == 0
        && (t.size() == 3 || IsBlank(t[3]) || t[3] == u'(' || t[3] == u'[')) {
        FFiFo->Put(std::make_unique<TBREvElementNot>());
        ParseSimpleExpression(t.mid(3));
        return;
    }
    const QChar first = t[0];
    const QChar last = t[t.size() - 1];
    if (first == u'\'') {
        // The length test keeps a lone quote, which is both first and last character, from passing
        // as a closed text.
        if (t.size() >= 2 && last == u'\'')
            FFiFo->Put(std::make_unique<TBREvElementString>(t.mid(1, t.size() - 2)));
        else
            PutError(Missing.arg(QStringLiteral("'")));
    } else if (first == u'(') {
        if (last == u')')
            ParseExpression(t.mid(1, t.size() - 2));
        else
            PutError(Missing.arg(QStringLiteral(")")));
    } else if (first == u'+') {
        ParseFactor(t.mid(1));
    } else if (first == u'-') {
        // A negative factor is rewritten as a subtraction from zero, so -5 is stored as the three
        // elements - 0 5.
        ParseSimpleExpression(QStringLiteral("0-") + t.mid(1));
    } else if (first >= u'0' && first <= u'9') {
        ParseNumber(t);
    } else if ((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')) {
        ParseName(t);
    } else if (first == u'[') {
        if (last == u']' && t.size() >= 2)
            ParseIdentifier(t.mid(1, t.size() - 2));
        else
            PutError(Missing.arg(QStringLiteral("]")));
    } else {
        PutError(ErrorInExpression.arg(t));
    }
}

void TBREvaluator::ParseNumber(const QString& Text)
{
    qsizetype i = 0;
    // Digits alone make an integer; any further character from the set below makes the text a
    // double.
    while (i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9')
        ++i;
    bool isDouble = false;
    while (i < Text.size() && QStringLiteral("+-.0123456789Ee").contains(Text[i])) {
        ++i;
        isDouble = true;
    }
    const QString illegal = QStringLiteral("Illegal character in numeric contant \"%1\"").arg(Text);
    if (i < Text.size()) {
        PutError(illegal);
        return;
    }
    bool ok = false;
    if (!isDouble) {
        const qlonglong v = Text.toLongLong(&ok);
        if (ok) {
            FFiFo->Put(std::make_unique<TBREvElementConstant>(TBREvResult::Int(v)));
            return;
        }
    }
    // Also reached by whole numbers too large for 64 bits, which become doubles:
    // 9223372036854775808 is read as about 9.22e18. The C locale keeps the point as decimal
    // separator whatever the user's settings are.
    const double d = QLocale::c().toDouble(Text, &ok);
    if (ok)
        FFiFo->Put(std::make_unique<TBREvElementConstant>(TBREvResult::Double(d)));
    else
        PutError(illegal);
}

void TBREvaluator::ParseName(const QString& Text)
{
    const qsizetype open = Text.indexOf(u'(');
    if (open < 0) {
        ParseFunctionCall(Text, nullptr);
    } else if (Text.endsWith(u')')) {
        // The length leaves out the name, the opening bracket and the closing one: in "SUM(a)" the
        // bracket is at 3 and the size is 6, which leaves 1 character.
        const QString args = Text.mid(open + 1, Text.size() - open - 2);
        ParseFunctionCall(Text.left(open), &args);
    } else {
        ParseFunctionCall(QString(), nullptr);
    }
}

void TBREvaluator::ParseFunctionCall(const QString& Name, const QString* ArgText)
{
    const QString upper = Name.toUpper();
    std::unique_ptr<TBREvElement> element = BRFunctionLibrary().GetFunction(upper);
    if (dynamic_cast<TBREvElementError*>(element.get())) {
        // A name that the library does not know may still be a field or a named expression, but
        // those take no arguments. So with arguments the library's error is kept, and without
        // them, or with empty brackets, the name is looked up further.
        if (ArgText && !ArgText->isEmpty())
            FFiFo->Put(std::move(element));
        else
            ParseIdentifier(upper);
        return;
    }
    FFiFo->Put(std::move(element));
    QString rest = ArgText ? *ArgText : QString();
    // Cuts off one argument per round at the first separator outside quotes and round brackets, so
    // the separators of a nested call stay with that call. Nothing before a separator gives an
    // error element as argument, while empty brackets give no argument at all.
    for (;;) {
        qsizetype separator = -1;
        bool quoted = false;
        int depth = 0;
        for (qsizetype i = 0; i + 1 < rest.size() && separator < 0; ++i) {
            const QChar c = rest[i];
            if (c == u'\'')
                quoted = !quoted;
            else if (!quoted && c == u'(')
                ++depth;
            else if (!quoted && c == u')')
                --depth;
            else if (!quoted && depth == 0 && c == BRArgumentSeparator)
                separator = i;
        }
        if (separator < 0)
            break;
        ParseExpression(rest.left(separator));
        rest = rest.mid(separator + 1);
    }
    if (!rest.isEmpty())
        ParseExpression(rest);
    // Put even when there are no arguments; without it the function would go on to read the
    // elements that follow the call.
    FFiFo->Put(std::make_unique<TBREvElementArgumentEnd>());
}

void TBREvaluator::ParseIdentifier(const QString& Text)
{
    // Fields come first, so a field hides a named expression with the same name. Without a dot the
    // data sets are tried in list order and the first with such a field wins; with a dot only the
    // first data set of that name is tried.
    if (FDataSets && !FDataSets->empty()) {
        const qsizetype dot = Text.indexOf(u'.');
        const QString dataSetName = dot < 0 ? QString() : Text.left(dot).toUpper();
        const QString fieldName = (dot < 0 ? Text : Text.mid(dot + 1)).toUpper();
        for (const TBRDataSet* dataSet : *FDataSets) {
            if (!dataSetName.isEmpty() && dataSet->Name().compare(dataSetName, Qt::CaseInsensitive) != 0)
                continue;
            const int field = dataSet->FindField(fieldName);
            if (field >= 0) {
                FFiFo->Put(std::make_unique<TBREvElementDataField>(dataSet, field));
                return;
            }
            if (!dataSetName.isEmpty())
                break;
        }
    }
    // The environment set for this evaluator goes before the global one, so its entries can
    // replace global names. If both fail, the error element of the global one is stored.
    std::unique_ptr<TBREvElement> element;
    if (FEnvironment)
        element = FEnvironment->Element(Text);
    if (!element || dynamic_cast<TBREvElementError*>(element.get()))
        element = BRGlobalEnvironment().Element(Text);
    FFiFo->Put(std::move(element));
}

// ---- environments

TBREvEnvironment::TEntry* TBREvEnvironment::Find(const QString& Name)
{
    // Entry names are stored in upper case, so only the wanted name has to be converted for a
    // comparison that ignores case.
    const QString upper = Name.toUpper();
    for (TEntry& e : FEntries)
        if (e.Name == upper)
            return &e;
    return nullptr;
}

void TBREvEnvironment::AddFunction(const QString& Name, const QString& Expression)
{
    // The first definition of a name stays; adding it again changes nothing.
    if (Find(Name))
        return;
    FEntries.push_back({Name.toUpper(), std::make_unique<TBREvEmbeddedFunction>(Expression)});
    // The common Prepare has already run for the other entries, so a late one has to catch up by
    // itself.
    if (Prepared())
        PrepareEntry(FEntries.back());
}

void TBREvEnvironment::DeleteFunction(const QString& Name)
{
    const QString upper = Name.toUpper();
    // Parsed expressions refer to the function by its address, so those that name this entry must
    // be prepared again before their next evaluation.
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Name == upper; });
}

// Index must be in range, as it is not checked. Expressions parsed earlier keep pointing to the
// same function under its new name.
void TBREvEnvironment::RenameFunction(int Index, const QString& Name) { FEntries[size_t(Index)].Name = Name.toUpper(); }

bool TBREvEnvironment::ChangeFunction(int Index, const QString& Expression)
{
    // Changing an entry replaces its function object, so it is refused while the environment is
    // prepared.
    if (Prepared())
        return false;
    FEntries[size_t(Index)].Function = std::make_unique<TBREvEmbeddedFunction>(Expression);
    return true;
}

TBRDataSetList& TBREvEnvironment::Datasets()
{
    if (!FDatasets) {
        FOwnDatasets = std::make_unique<TBRDataSetList>();
        FDatasets = FOwnDatasets.get();
    }
    return *FDatasets;
}

void TBREvEnvironment::PrepareEntry(TEntry& Entry)
{
    Entry.Function->Prepare(this, &Datasets());
}

void TBREvEnvironment::Prepare()
{
    const std::lock_guard lock(FPrepareLock);
    // Several users can share the environment: only the first Prepare parses, and the last
    // Unprepare drops the lists. An entry already prepared because another one named it is parsed
    // once more here, which leaves wrappers valid, since they point to the function and not to its
    // list.
    if (++FPrepareCount == 1)
        for (TEntry& e : FEntries)
            PrepareEntry(e);
}

void TBREvEnvironment::Unprepare()
{
    const std::lock_guard lock(FPrepareLock);
    // A call without a matching Prepare is ignored, so the count cannot fall below zero.
    if (FPrepareCount == 0)
        return;
    if (--FPrepareCount == 0)
        for (TEntry& e : FEntries)
            e.Function->Evaluator().UnPrepare();
}

std::unique_ptr<TBREvElement> TBREvEnvironment::Element(const QString& Name)
{
    TEntry* e = Find(Name);
    if (!e)
        return std::make_unique<TBREvElementError>(UnknownFunction.arg(Name));
    // Entries are prepared when first named, unless the entry is the one being prepared.
    if (!e->Function->Evaluator().Prepared() && !e->Function->Preparing())
        PrepareEntry(*e);
    // The wrapper only points to the function, so all expressions that use this name share one
    // function and its accumulated state.
    return std::make_unique<TBREvElementWrapper>(e->Function.get());
}

TBREvResult TBREvEnvironment::Value(const QString& Name)
{
    TEntry* e = Find(Name);
    if (!e)
        return TBREvResult::Error();
    TBREvResult r;
    e->Function->Value(r);
    return r;
}

TBREvElement* TBREvEnvironment::GetConstant(const QString& Name)
{
    TEntry* e = Find(Name);
    // The first element is the whole expression when that is a lone number or quoted text. The
    // setters below then change it in place, with no new parse. The pointer lasts only until the
    // function is prepared again or unprepared.
    return e ? e->Function->Peek(0) : nullptr;
}

void TBREvEnvironment::SetConstant(TBREvElement* Constant, const TBREvResult& Value)
{
    // A number element takes over a value of any kind, a text element only a string. Any other
    // element, or null, is left alone without an error.
    if (auto* c = dynamic_cast<TBREvElementConstant*>(Constant))
        c->FValue = Value;
    else if (auto* s = dynamic_cast<TBREvElementString*>(Constant); s && Value.Kind == resString)
        s->FValue = Value.StringVal;
}

void TBREvEnvironment::SetStringConstant(TBREvElement* Constant, const QString& Value)
{
    if (auto* s = dynamic_cast<TBREvElementString*>(Constant))
        s->FValue = Value;
}

void TBREvEnvironment::SetIntegerConstant(TBREvElement* Constant, int64_t Value)
{
    if (auto* c = dynamic_cast<TBREvElementConstant*>(Constant))
        c->FValue = TBREvResult::Int(Value);
}

void TBREvEnvironment::SetFloatConstant(TBREvElement* Constant, double Value)
{
    if (auto* c = dynamic_cast<TBREvElementConstant*>(Constant))
        c->FValue = TBREvResult::Double(Value);
}

void TBREvEnvironment::SetBooleanConstant(TBREvElement* Constant, bool Value)
{
    if (auto* c = dynamic_cast<TBREvElementConstant*>(Constant))
        c->FValue = TBREvResult::Bool(Value);
}

TBREvEnvironment& BRGlobalEnvironment()
{
    static TBREvEnvironment global;
    // The initialiser of this static runs once, on the first call, so the clock is read then and
    // the texts stay the same for the rest of the run.
    static const bool filled = [] {
        TBREvEnvironment* env = &global;
        const QDateTime start = TClock::Now();
        const TBRFormatSettings& f = BRFormatSettings();
        // Quotes make each value a text literal. A bare name unknown to the library would send
        // ParseIdentifier back into this function while the static is still being initialised.
        auto quoted = [](const QString& s) { return u'\'' + s + u'\''; };
        env->AddFunction(QStringLiteral("AppStartTime"), quoted(BRFormatDateTime(f.LongTimeFormat, start)));
        env->AddFunction(QStringLiteral("AppStartDate"), quoted(BRFormatDateTime(f.ShortDateFormat, start)));
        env->AddFunction(QStringLiteral("AppName"), quoted(QCoreApplication::applicationName()));
        env->Prepare();
        return true;
    }();
    (void)filled;
    return global;
}
