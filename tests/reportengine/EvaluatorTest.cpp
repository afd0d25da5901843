// Report expressions: operators, precedence, kinds, every function and its errors, fields,
// aggregates and environments. Each expected value is what a report label would print.
#include "reportengine/Evaluator.h"

#include "MemoryDataSet.h"
#include "reportengine/BRError.h"
#include "reportengine/FunctionLibrary.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks the report expression evaluator with tables of expressions and with small data sets in
// memory. Each TCase row gives an expression, the expected kind and the expected text, and
// ExpressionTest evaluates it in a fresh TBREvaluator and compares both. The later tests cover
// what a single expression cannot show: field lookup, aggregates, environments of named
// expressions, typed conversions, the function registry and INI files. Prepare has to come before
// Value; for aggregates, DoAggregate adds the current record and Reset starts again from nothing.
struct TCase {
    const char* Name;
    const char* Expression;
    TBREvResultType Kind;
    QString Text;   // the value as text, or the error message
};

// GoogleTest prints a parameter through this operator, so a failing row is reported by its name
// rather than as the raw bytes of the struct. This matters most for the first two tables, whose
// tests are only numbered.
std::ostream& operator<<(std::ostream& os, const TCase& c) { return os << c.Name; }

// The evaluator is passed in so that data sets and an environment set on it beforehand apply to
// the expression. It stays prepared afterwards, and a further call on the same evaluator replaces
// the expression.
TBREvResult Evaluate(const QString& Expression, TBREvaluator& Evaluator)
{
    Evaluator.Prepare(Expression);
    return Evaluator.Value();
}

class ExpressionTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ExpressionTest, Evaluates)
{
    TBREvaluator evaluator;
    const TBREvResult r = Evaluate(QString::fromUtf8(GetParam().Expression), evaluator);
    // The text alone would not be enough: 6 / 3 gives the float 2, which prints exactly like the
    // integer 2.
    EXPECT_EQ(r.Kind, GetParam().Kind) << GetParam().Expression << " -> " << EvResultText(r).toStdString();
    EXPECT_EQ(EvResultText(r), GetParam().Text) << GetParam().Expression;
}

QString S(const char* Text) { return QString::fromUtf8(Text); }

// Comparisons joined by AND or OR need brackets: without them "2 = 2" reaches the number reader in
// one piece and fails. Operators of equal rank run from left to right, so 10 - 4 - 3 is 6 - 3 = 3.
// Division gives a float even when it comes out even. Whole numbers have 64 bits, and a literal
// too large for that becomes a float. Error messages are compared letter by letter, so a change of
// wording in the evaluator must be made here as well.
INSTANTIATE_TEST_SUITE_P(Operators, ExpressionTest, ::testing::Values(
    TCase{"Empty", "", resString, S(" ")},                        // an empty label prints a blank
    TCase{"Precedence", "2 + 3 * 4", resInt, S("14")},
    TCase{"DivisionIsFloat", "7 / 2", resDouble, S("3.5")},
    TCase{"ExactDivisionStaysFloat", "6 / 3", resDouble, S("2")},
    TCase{"MinusChain", "10 - 4 - 3", resInt, S("3")},             // (10 - 4) - 3
    TCase{"MinusPlusChain", "10 - 4 + 3", resInt, S("9")},         // (10 - 4) + 3
    TCase{"DivisionChain", "8 / 4 * 2", resDouble, S("4")},        // (8 / 4) * 2
    TCase{"LeadingMinus", "-5 + 2", resInt, S("-3")},
    TCase{"MinusOfNegative", "5--3", resInt, S("8")},              // the operand keeps its sign
    TCase{"MinusOfNegativeSpaced", "5 - -3 + 1", resInt, S("9")},
    TCase{"TimesNegative", "2 * -3", resInt, S("-6")},
    TCase{"FieldAfterMinusKeepsItsName", "1 - [A-B]", resError, S("Unknown function : A-B")},
    TCase{"PlusNegative", "4 + -1", resInt, S("3")},
    TCase{"TextPlusNumber", "'ab' + 1", resString, S("ab1")},      // mixed kinds become text
    TCase{"TextEqualsNumber", "'5' = 5", resBool, S("True")},
    TCase{"IntPlusFloat", "1 + 1.5", resDouble, S("2.5")},
    TCase{"BoolEqualsText", "TRUE = 'True'", resBool, S("True")},
    TCase{"AndBindsTighter", "1 = 1 and 2 = 2", resError, S("Illegal character in numeric contant \"2 = 2\"")},
    TCase{"AndInBrackets", "(1 = 1) and (2 = 2)", resBool, S("True")},
    TCase{"OrOfBools", "(1 = 2) or (2 = 2)", resBool, S("True")},
    TCase{"BitwiseOr", "6 or 3", resInt, S("7")},
    TCase{"BitwiseAnd", "6 and 3", resInt, S("2")},
    TCase{"Not", "not (1 = 2)", resBool, S("True")},
    TCase{"NotOfNumber", "not 5", resError, S("Invalid use of NOT")},
    TCase{"NoteIsAName", "NOTE", resError, S("Unknown function : NOTE")},
    TCase{"NoticeWithArgument", "NOTICE(1)", resError, S("Unknown function : NOTICE")},
    TCase{"SixtyFourBits", "3000000000 * 3", resInt, S("9000000000")},   // monthly yen totals
    TCase{"BigLiteralIsInt", "2147483648", resInt, S("2147483648")},
    TCase{"HugeLiteralIsFloat", "99999999999999999999", resDouble, S("1e+20")},
    TCase{"Exponent", "1e3", resDouble, S("1000")},
    TCase{"QuotedQuote", "'it''s'", resString, S("it''s")},        // a doubled quote stays two
    TCase{"TextCompare", "'B' < 'a'", resBool, S("True")},         // by UTF-16 code units
    TCase{"TextUnequal", "'a' <> 'A'", resBool, S("True")},
    TCase{"FloatCompare", "2.5 >= 2.5", resBool, S("True")},
    TCase{"DivideByZero", "1 / 0", resError, S("Cannot divide by 0")},
    TCase{"DivideFloatByZero", "1.5 / 0.0", resError, S("Cannot divide by 0")},
    TCase{"SubtractText", "'a' - 'b'", resError, S("Cannot subtract string expressions")},
    TCase{"MultiplyText", "'a' * 'b'", resError, S("Cannot multiply string expressions")},
    TCase{"AddBools", "TRUE + TRUE", resError, S("Cannot add boolean expressions")},
    TCase{"CompareBools", "TRUE < FALSE", resError, S("Operator < is not compatible with boolean expressions")},
    TCase{"OrOfFloats", "1.5 or 2.5", resError, S("Operator OR is not compatible with numeric expressions")},
    TCase{"AndOfText", "'a' and 'b'", resError, S("Operator AND is not compatible with string expressions")},
    TCase{"ErrorOperandWins", "XYZ + 1", resError, S("Unknown function : XYZ")},
    TCase{"OpenQuote", "'abc", resError, S("Missing '")},
    TCase{"OpenBracket", "(1 + 2", resError, S("Missing )")},
    TCase{"OpenField", "[Name", resError, S("Missing ]")},
    TCase{"StrayCharacter", "#1", resError, S("Error in expression : #1")},
    TCase{"LetterInNumber", "12abc", resError, S("Illegal character in numeric contant \"12abc\"")},
    TCase{"EmptyOperand", "1 + ()", resError, S("Error in expression : ")},
    TCase{"EmptyArgument", "STR(1,,2)", resError, S("Conversion error")},      // three arguments, one of them faulty
    TCase{"UnknownWithArguments", "XYZ(1)", resError, S("Unknown function : XYZ")},
    TCase{"DeepBrackets", "((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))", resInt, S("1")}));

// INT cuts toward zero, so -2.7 gives -2. DIV first rounds its arguments, halves to the even
// neighbour, and then cuts: 7.5 becomes 8 and 8 / 2 is 4, 2.5 becomes 2, and -7 / 2 gives -3. COPY
// counts UTF-16 units from 1, takes a start of 0 as 1 and stops at the end of the text; the emoji
// fills two units, so asking for one of them yields nothing. Several functions answer a wrong kind
// with an error whose text is empty, and then only Kind tells it from an empty string.
INSTANTIATE_TEST_SUITE_P(StandardFunctions, ExpressionTest, ::testing::Values(
    TCase{"IfTrue", "IF(1 = 1, 'a', 2)", resString, S("a")},
    TCase{"IfNotBoolean", "IF(1, 2, 3)", resError, S("Wrong arguments for IF")},
    TCase{"IfTwoArguments", "IF(TRUE, 1)", resError, S("Wrong arguments for IF")},
    TCase{"StrFloat", "STR(2.5)", resString, S("2.5")},
    TCase{"StrBool", "STR(1 = 1)", resString, S("True")},
    TCase{"StrText", "STR('x')", resError, S("Conversion error")},
    TCase{"Upper", "UPPER('abc')", resString, S("ABC")},
    TCase{"UpperOfNumber", "UPPER(5)", resError, S("")},
    TCase{"UpperMissing", "UPPER()", resError, S("Missing argument for UPPER")},
    TCase{"Lower", "LOWER('ÄBC')", resString, S("äbc")},
    TCase{"Pretty", "PRETTY('hELLO wORLD')", resString, S("Hello world")},
    TCase{"PrettyEmpty", "PRETTY('')", resString, S("")},
    TCase{"CopyFromZero", "COPY('abcdef', 0, 3)", resString, S("abc")},
    TCase{"CopyClipped", "COPY('abcdef', 5, 10)", resString, S("ef")},
    TCase{"CopyFloatStart", "COPY('abc', 2.0, 1)", resError, S("")},
    TCase{"CopyKeepsPairs", "COPY('a😀b', 2, 1)", resString, S("")},   // half a pair is not taken
    TCase{"CopyWholePair", "COPY('a😀b', 2, 2)", resString, S("😀")},
    TCase{"IntOfNegative", "INT(-2.7)", resInt, S("-2")},
    TCase{"IntOfText", "INT('1')", resError, S("Wrong arguments for INT")},
    TCase{"FracOfNegative", "FRAC(-2.75)", resDouble, S("-0.75")},
    TCase{"FracOfInt", "FRAC(3)", resDouble, S("0")},
    TCase{"Div", "DIV(7, 2)", resInt, S("3")},
    TCase{"DivNegative", "DIV(-7, 2)", resInt, S("-3")},
    TCase{"DivRoundsFloats", "DIV(7.5, 2)", resInt, S("4")},           // 7.5 goes to 8
    TCase{"DivHalfToEven", "DIV(2.5, 1)", resInt, S("2")},
    TCase{"DivByZero", "DIV(1, 0)", resError, S("Division by Zero")},
    TCase{"DivOneArgument", "DIV(1)", resError, S("Wrong arguments for DIV")},
    TCase{"SqrtNegative", "SQRT(-1)", resError, S("Invalid argument to SQRT function")},
    TCase{"Sqrt", "SQRT(16)", resDouble, S("4")},
    TCase{"TypeOfFloat", "TYPEOF(1/2)", resString, S("FLOAT")},
    TCase{"TypeOfError", "TYPEOF(XYZ)", resString, S("ERROR")},
    TCase{"TypeOfNone", "TYPEOF()", resError, S("Wrong arguments for TypeOf")},
    TCase{"FormatThousands", "FORMATNUMERIC('#,##0', 1234)", resString, S("1,234")},
    TCase{"FormatDecimal", "FORMATNUMERIC('0.0', 2)", resString, S("2.0")},
    TCase{"FormatSections", "FORMATNUMERIC('#,##0円;△#,##0円', -5000)", resString, S("△5,000円")},
    TCase{"FormatNegative", "FORMATNUMERIC('0.00', -1.005)", resString, S("-1.00")},
    TCase{"FormatText", "FORMATNUMERIC('0', 'x')", resError, S("")},
    TCase{"TrueWord", "true", resBool, S("True")},
    TCase{"TrueWithArgument", "TRUE(1)", resError, S("Too many arguments")},
    TCase{"FalseWord", "FALSE", resBool, S("False")},
    TCase{"CountWithArgument", "COUNT(1)", resError, S("COUNT - Too many arguments")},
    TCase{"SumBeforeRecords", "SUM(1)", resInt, S("0")}));

// CALCDATE takes days, months and years in that order. A day the month lacks runs on: one month
// after 31 January 2024 is 31 February, two days past the 29th, hence 2 March. CALCTIME wraps at
// midnight in both directions. In REFORMATDATE, mm means minutes when it follows the hour and the
// month otherwise. The function at the end names each test after its row, so a Name must be unique
// in this table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ExtendedFunctions, ExpressionTest, ::testing::Values(
    TCase{"CalcDateRunsOn", "CALCDATE('2024/01/31',0,1,0)", resString, S("2024/03/02")},
    TCase{"CalcDateYearBack", "CALCDATE('2024/01/15',0,-12,0)", resString, S("2023/01/15")},
    TCase{"CalcDateDays", "CALCDATE('2024/12/30',3,0,1)", resString, S("2026/01/02")},
    TCase{"CalcDateFloat", "CALCDATE('2024/01/15',1.0,0,0)", resError, S("")},
    TCase{"CalcTimeCarry", "CALCTIME('10:00:30',0,0,30)", resString, S("10:01:00")},
    TCase{"CalcTimeMidnight", "CALCTIME('23:30:00',1,0,0)", resString, S("00:30:00")},
    TCase{"CalcTimeBack", "CALCTIME('00:10:00',0,-20,0)", resString, S("23:50:00")},
    TCase{"DayOfWeekSunday", "DAYOFWEEK('2026/03/01')", resInt, S("1")},
    TCase{"DayString", "DAYSTRING(1)", resString, S("日曜日")},
    TCase{"DayStringOutside", "DAYSTRING(8)", resError, S("")},
    TCase{"MonthString", "MONTHSTRING(3)", resString, S("3月")},
    TCase{"MonthStringOutside", "MONTHSTRING(0)", resError, S("")},
    TCase{"ExtractYear", "EXTRACTYEAR('2024/02/29 13:05')", resInt, S("2024")},
    TCase{"ExtractMonth", "EXTRACTMONTH('2024/02/29')", resInt, S("2")},
    TCase{"ExtractDay", "EXTRACTDAY('2024/02/29')", resInt, S("29")},
    TCase{"ExtractDayBadDate", "EXTRACTDAY('2024/02/30')", resError, S("")},
    TCase{"ReformatDate", "REFORMATDATE('2024/02/29 13:05:09', 'yyyy\"年\"m\"月\"d\"日\" hh:nn')", resString, S("2024年2月29日 13:05")},
    TCase{"ReformatMinutesAfterHour", "REFORMATDATE('2024/02/29 13:05:09', 'hh:mm')", resString, S("13:05")},
    TCase{"PadLeft", "PADLEFT('7', 3)", resString, S("  7")},
    TCase{"PadLeftLonger", "PADLEFT('1234', 2)", resString, S("1234")},
    TCase{"PadRight", "PADRIGHT('ab', 4)", resString, S("ab  ")},
    TCase{"Trim", "TRIM('  a b  ')", resString, S("a b")},
    TCase{"TrimNumber", "TRIM(5)", resError, S("")},
    TCase{"Chr", "CHR(65)", resString, S("A")},
    TCase{"ChrFloat", "CHR(65.0)", resError, S("")},
    TCase{"AbsInt", "ABS(-3)", resInt, S("3")},
    TCase{"AbsFloat", "ABS(-2.5)", resDouble, S("2.5")},
    TCase{"AbsText", "ABS('x')", resError, S("")},
    TCase{"StrToIntHex", "STRTOINT('$FF')", resInt, S("255")},
    TCase{"StrToIntLarge", "STRTOINT('-5000000000')", resInt, S("-5000000000")},
    TCase{"StrToIntBad", "STRTOINT('12x')", resError, S("")},
    TCase{"StrToNum", "STRTONUM('2.5')", resDouble, S("2.5")},
    TCase{"Currency", "CURRENCY", resString, S("¥")},
    TCase{"QueryParam", "QUERYPARAM('Q', 'P')", resError, S("")},
    TCase{"ReadRegistry", "READREGISTRY('Software', 'Orvan', 'Key')", resError, S("")},
    TCase{"RecordCountUnknown", "RECORDCOUNT('NoSuchQuery')", resError, S("")},
    TCase{"IsNullUnknown", "ISNULL('NoSuchQuery', 'F')", resError, S("")},
    TCase{"DetailNoOutsideARun", "DETAILNO", resError, S("")}),
    [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

} // namespace

// ---- fields

class EvaluatorFieldTest : public ::testing::Test {
protected:
    TMemoryDataSet Sales{QStringLiteral("Sales"), {{QStringLiteral("Amount"), TBRFieldType::ftLargeint, 0},
                                                    {QStringLiteral("Name"), TBRFieldType::ftWideString, 20},
                                                    {QStringLiteral("Rate"), TBRFieldType::ftFloat, 0},
                                                    {QStringLiteral("Paid"), TBRFieldType::ftBoolean, 0},
                                                    {QStringLiteral("Day"), TBRFieldType::ftDate, 0},
                                                    {QStringLiteral("Memo"), TBRFieldType::ftBlob, 0}}};
    TMemoryDataSet Casts{QStringLiteral("Casts"), {{QStringLiteral("Name"), TBRFieldType::ftString, 30}}};
    // Holds pointers to the two members above and is declared after them, so it is destroyed
    // first. Its order matters: both data sets have a field called Name, and Sales answers for the
    // plain name because it comes first.
    TBRDataSetList Lists{&Sales, &Casts};
    TBREvaluator Evaluator;

    void SetUp() override
    {
        // The first row holds values at the edges: an amount beyond 32 bits and a rate that is not
        // a number. The second has a null name for the null checks.
        Sales.Rows = {{qlonglong(5000000000), QStringLiteral("山田"), std::nan(""), true, QDate(2026, 3, 1), QVariant()},
                      {qlonglong(1), QVariant(), 2.5, false, QVariant(), QVariant()}};
        Casts.Rows = {{QStringLiteral("あい")}};
        // The list stays set through every later Prepare, so a test only has to pass expressions.
        Evaluator.SetDataSets(&Lists);
    }
    // An error comes back as its message, which lets the same helper check values and failures
    // alike.
    QString Text(const QString& Expression) { return EvResultText(Evaluate(Expression, Evaluator)); }
};

TEST_F(EvaluatorFieldTest, FieldsAreFoundByNameAndRead)
{
    EXPECT_EQ(Text(QStringLiteral("Amount * 2")), QStringLiteral("10000000000"));   // BIGINT stays 64-bit
    EXPECT_EQ(Text(QStringLiteral("Name")), QStringLiteral("山田"));                  // first dataset with the field
    EXPECT_EQ(Text(QStringLiteral("casts.name")), QStringLiteral("あい"));            // dataset name in any case
    EXPECT_EQ(Text(QStringLiteral("[Casts.Name] + '様'")), QStringLiteral("あい様"));
    EXPECT_EQ(Text(QStringLiteral("Day")), QStringLiteral("2026/03/01"));
    EXPECT_EQ(Text(QStringLiteral("IF(Paid, 'paid', 'open')")), QStringLiteral("paid"));
    // A dotted name that matches no data set is taken for a function, which is why the message
    // speaks of one and shows it in upper case.
    EXPECT_EQ(Text(QStringLiteral("t.x")), QStringLiteral("Unknown function : T.X"));
    EXPECT_EQ(Text(QStringLiteral("Sales..Name")), QStringLiteral("Unknown function : SALES..NAME"));
    // The field is found, but a blob has no kind that an expression could use, so the error names
    // the field instead of calling it unknown.
    EXPECT_EQ(Text(QStringLiteral("Memo")), QStringLiteral("Field Memo is of unknown type"));
    // A comparison with a value that is not a number is false.
    EXPECT_EQ(Text(QStringLiteral("Rate < 1")), QStringLiteral("False"));
    // False here and for < above, so >= must not be worked out as the opposite of <.
    EXPECT_EQ(Text(QStringLiteral("Rate >= 1")), QStringLiteral("False"));
    EXPECT_EQ(Text(QStringLiteral("ISNULL('Sales', 'Name')")), QStringLiteral("False"));
    EXPECT_EQ(Text(QStringLiteral("FIELDLEN('Casts', 'Name')")), QStringLiteral("30"));
    // A field the data set lacks gives an empty text, not a length of 0.
    EXPECT_EQ(Text(QStringLiteral("FIELDLEN('Casts', 'Nothing')")), QString());
    EXPECT_EQ(Text(QStringLiteral("RECORDCOUNT('Sales')")), QStringLiteral("2"));
    // Moves to the second row, where Name is null. Fields are read from whichever row is current
    // at evaluation, so the same expressions now give other results.
    Sales.Current = 1;
    EXPECT_EQ(Text(QStringLiteral("ISNULL('Sales', 'Name')")), QStringLiteral("True"));
    EXPECT_EQ(Text(QStringLiteral("Name + '-'")), QStringLiteral("-"));   // null text reads empty
}

TEST_F(EvaluatorFieldTest, AggregatesAccumulatePerRecord)
{
    TMemoryDataSet values(QStringLiteral("V"), {{QStringLiteral("X"), TBRFieldType::ftFloat, 0},
                                                {QStringLiteral("N"), TBRFieldType::ftInteger, 0},
                                                {QStringLiteral("T"), TBRFieldType::ftString, 5},
                                                {QStringLiteral("B"), TBRFieldType::ftBoolean, 0}});
    values.Rows = {{1.0, 1, QStringLiteral("a"), true}, {2.5, 2, QStringLiteral("b"), false}, {3.0, 3, QStringLiteral("c"), true}};
    TBRDataSetList list{&values};
    // Runs one expression over the three rows as a report would: reset, one DoAggregate for each
    // record, then the value. With aggregateAll false the rows are passed without being added,
    // which shows what an aggregate gives when it has seen no records.
    auto run = [&](const QString& expression, bool aggregateAll = true) {
        TBREvaluator e;
        e.SetDataSets(&list);
        e.Prepare(expression);
        e.Reset();
        for (values.Current = 0; values.Current < 3; ++values.Current)
            if (aggregateAll)
                e.DoAggregate();
        // The loop leaves Current at 3, past the last row. Going back to row 0 gives plain fields
        // a record to read; the IF case below counts on N being 1 there.
        values.Current = 0;
        return e.Value();
    };
    // 1.0 + 2.5 + 3.0 is 6.5.
    EXPECT_EQ(EvResultText(run(QStringLiteral("SUM(X)"))), QStringLiteral("6.5"));
    // A sum takes its kind from the values added: whole numbers stay whole, and text is refused
    // with an error.
    EXPECT_EQ(run(QStringLiteral("SUM(N)")).Kind, resInt);
    EXPECT_EQ(run(QStringLiteral("SUM(T)")).Kind, resError);
    EXPECT_EQ(EvResultText(run(QStringLiteral("AVERAGE(N)"))), QStringLiteral("2"));
    // With no records the average is 0 and not a division by zero.
    EXPECT_EQ(EvResultText(run(QStringLiteral("AVERAGE(N)"), false)), QStringLiteral("0"));
    EXPECT_EQ(EvResultText(run(QStringLiteral("COUNT"))), QStringLiteral("3"));
    EXPECT_EQ(EvResultText(run(QStringLiteral("COUNT"), false)), QStringLiteral("0"));
    // False ranks below True, so the one False among three rows is the minimum.
    EXPECT_EQ(EvResultText(run(QStringLiteral("MIN(B)"))), QStringLiteral("False"));
    EXPECT_EQ(EvResultText(run(QStringLiteral("MAX(B)"))), QStringLiteral("True"));
    EXPECT_EQ(EvResultText(run(QStringLiteral("MAX(T)"))), QStringLiteral("c"));
    EXPECT_EQ(EvResultText(run(QStringLiteral("MIN(X)"))), QStringLiteral("1"));
    // Both branches of IF are evaluated, so the sum grows whatever the condition says.
    EXPECT_EQ(EvResultText(run(QStringLiteral("IF(N = 1, SUM(N), 0)"))), QStringLiteral("6"));
    TBREvaluator e;
    e.SetDataSets(&list);
    e.Prepare(QStringLiteral("SUM(N) * 10"));
    EXPECT_TRUE(e.IsAggreg());
    // The last run left row 0 current, so both calls add N = 1 and the result is 2 * 10 = 20. No
    // Reset is needed before them, because a newly prepared aggregate starts from nothing.
    e.DoAggregate();
    e.DoAggregate();
    EXPECT_EQ(EvResultText(e.Value()), QStringLiteral("20"));
    // Reset clears the running sum but keeps the expression prepared, so Value can be asked for
    // again at once.
    e.Reset();
    EXPECT_EQ(EvResultText(e.Value()), QStringLiteral("0"));
}

// ---- environments and conversions

class TRunningReport : public TBREvReportContext {
public:
    // The four numbers all differ, so a function that reads the wrong one shows up in the text
    // "4/12 2 7".
    int RecordCount() const override { return 12; }
    int RecordNumber() const override { return 4; }
    int CurrentColumn() const override { return 2; }
    int TotalPageCount() const override { return 7; }
};

TEST(EvaluatorEnvironmentTest, EntriesWorkAsVariablesAndNamedExpressions)
{
    TBREvEnvironment functions;
    // PageNumber and ReportTitle are placeholders: their first values serve only until the
    // constants are set below.
    functions.AddFunction(QStringLiteral("PageNumber"), QStringLiteral("0"));
    functions.AddFunction(QStringLiteral("ReportTitle"), QStringLiteral("''"));
    functions.AddFunction(QStringLiteral("Twice"), QStringLiteral("PAGENUMBER * 2"));
    // Refers to itself on purpose, for the recursion check below.
    functions.AddFunction(QStringLiteral("Loop"), QStringLiteral("Loop + 1"));
    functions.AddFunction(QStringLiteral("pagenumber"), QStringLiteral("99"));   // kept: the name exists
    functions.Prepare();
    // Five additions, four entries: "pagenumber" differs from the first name only in case and is
    // dropped without an error.
    EXPECT_EQ(functions.Count(), 4);
    // A constant can change after Prepare, and expressions built on it follow without being
    // prepared again: Twice is now 3 * 2 = 6, so Twice + 1 gives 7.
    TBREvEnvironment::SetIntegerConstant(functions.GetConstant(QStringLiteral("PAGENUMBER")), 3);
    TBREvEnvironment::SetStringConstant(functions.GetConstant(QStringLiteral("REPORTTITLE")), QStringLiteral("売上日報"));
    TBREvaluator e;
    e.SetEnvironment(&functions);
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("Twice + 1"), e)), QStringLiteral("7"));
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("ReportTitle + ' ' + STR(PageNumber)"), e)), QStringLiteral("売上日報 3"));
    // The evaluator has to notice the cycle and answer with an error, or the call would never end.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("Loop"), e)), QStringLiteral("Recursive calls not allowed"));
    // The program's name depends on where the test runs, so it is compared with itself. An unknown
    // name would give an error text instead of True.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("AppName = AppName"), e)), QStringLiteral("True"));
    EXPECT_EQ(Evaluate(QStringLiteral("AppStartDate"), e).Kind, resString);
    // No report is attached yet, so there is no record number to give and the text is empty.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("DETAILNO"), e)), QString());
    TRunningReport report;
    functions.Report = &report;
    // Record 4 of 12, column 2 and 7 pages, all taken from the attached report. The same evaluator
    // serves before and after the context is set.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("STR(DETAILNO) + '/' + STR(DETAILCOUNT) + ' ' + STR(COLUMNNO) + ' ' + STR(PAGECOUNT)"), e)),
              QStringLiteral("4/12 2 7"));
    // Deletion ignores case too: the entry was added as "Twice".
    functions.DeleteFunction(QStringLiteral("twice"));
    EXPECT_EQ(functions.Count(), 3);
    // Asking for a deleted name gives an error result and does not throw.
    EXPECT_EQ(functions.Value(QStringLiteral("Twice")).Kind, resError);
}

TEST(EvaluatorConversionTest, ConversionsRaiseWhereTheValueDoesNotFit)
{
    TBREvaluator e;
    // Nothing has been prepared yet, so there is no expression to evaluate and the call raises.
    EXPECT_THROW(e.Value(), EBRError);
    e.Prepare(QStringLiteral("2.5"));
    EXPECT_EQ(e.AsInteger(), 2);    // halves go to the even neighbour
    e.Prepare(QStringLiteral("3.5"));
    EXPECT_EQ(e.AsInteger(), 4);
    EXPECT_DOUBLE_EQ(e.AsFloat(), 3.5);
    EXPECT_EQ(e.AsString(), QStringLiteral("3.5"));
    e.Prepare(QStringLiteral("'true'"));
    // The word is recognised in lower case, although the evaluator itself prints "True". The same
    // text is no number, so AsInteger raises.
    EXPECT_TRUE(e.AsBoolean());
    EXPECT_THROW(e.AsInteger(), EBRError);
    e.Prepare(QStringLiteral("1 / 0"));
    // EXPECT_THROW could not look at the message, so the exception is caught by hand, and FAIL
    // covers the case where none comes.
    try {
        e.AsString();
        FAIL();
    } catch (const EBRError& error) {
        // The conversion puts its own prefix before the evaluator's message. Value, by contrast,
        // returns the error as a result and does not raise.
        EXPECT_EQ(error.Message(), QStringLiteral("Error in expression : Cannot divide by 0"));
    }
    EXPECT_THROW(e.AsVariant(), EBRError);
    e.Prepare(QStringLiteral("1 = 1"));
    EXPECT_EQ(e.AsVariant(), QVariant(true));
    // Calculate does the whole round in one call: it replaces the earlier expression, evaluates
    // the new one and leaves nothing prepared, as the next line confirms.
    EXPECT_EQ(EvResultText(e.Calculate(QStringLiteral("2 * 21"))), QStringLiteral("42"));
    EXPECT_FALSE(e.Prepared());
}

TEST(FunctionLibraryTest, RegistryHoldsBothSetsInOrder)
{
    const TBRFunctionLibrary& library = BRFunctionLibrary();
    // The positions checked below depend on the order of registration. A function added in the
    // middle shifts those after it, so the count and the indexes have to be changed together.
    EXPECT_EQ(library.Count(), 49);
    EXPECT_EQ(library.GetEntry(0)->Name, QStringLiteral("IF"));
    // The leading digit is the category under which the expression builder lists the function.
    // Three letters follow, as many as IF has arguments.
    EXPECT_EQ(library.GetEntry(0)->Data, QStringLiteral("5BVV"));
    EXPECT_EQ(library.GetEntry(18)->Description, QStringLiteral("DIV(<X>, <Y>) | Integer division of <X> by <Y>"));
    EXPECT_EQ(library.GetEntry(21)->Name, QStringLiteral("PAGECOUNT"));
    EXPECT_EQ(library.GetEntry(48)->Description, QStringLiteral("PADRIGHT(<S>,<Len>)|Fills up the string S to Len characters"));
    // Valid positions run from 0 to 48; the first one past the end gives null instead of raising.
    EXPECT_EQ(library.GetEntry(49), nullptr);
    // An unknown name yields an error element, so a caller can evaluate what it gets without a
    // null check. The temporary pointer lives to the end of the statement, long enough for the
    // cast.
    EXPECT_TRUE(dynamic_cast<TBREvElementError*>(library.GetFunction(QStringLiteral("NOPE")).get()));
    EXPECT_FALSE(dynamic_cast<TBREvElementError*>(library.GetFunction(QStringLiteral("sum")).get()));
}

TEST(ExtendedFunctionsTest, ReadIniReadsOnlyTheNamedKey)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Orvan4Local.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // PointUnit stands in two sections with different values, so a reader that ignored the section
    // could return 5. The Name line adds blanks around the equals sign and quotes around the
    // value.
    file.write("[SYSTEM]\r\nPointUnit=100\r\nName = \"本店\"\r\n[OTHER]\r\nPointUnit=5\r\n");
    // Closing writes the buffered text to disk; until then the evaluator, which opens the file by
    // its path, might find it empty.
    file.close();
    TBREvaluator e;
    const QString path = file.fileName();
    // Section and key are given in lower case and still match, and the value comes from SYSTEM,
    // not from OTHER.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("READINI('%1', 'system', 'pointunit')").arg(path), e)), QStringLiteral("100"));
    // The blanks and the quotes are stripped, and the bytes are read as UTF-8.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("READINI('%1', 'SYSTEM', 'Name')").arg(path), e)), QStringLiteral("本店"));
    // A missing key gives an empty text, while a missing argument, in the next check, is an error.
    EXPECT_EQ(EvResultText(Evaluate(QStringLiteral("READINI('%1', 'SYSTEM', 'Missing')").arg(path), e)), QString());
    EXPECT_EQ(Evaluate(QStringLiteral("READINI('%1', 'SYSTEM')").arg(path), e).Kind, resError);
}
