// The expression label: values through masks, totals that accumulate per detail record and
// start again after each print, and the label outside a run.
#include "MemoryDataSet.h"
#include "ReportProbe.h"

#include "reportengine/BRExpr.h"
#include "reportengine/BRGroup.h"
#include "reportengine/PageText.h"

#include <gtest/gtest.h>

using enum TBRBandType;

namespace {

struct TValueCase {
    const char* Name;
    TBREvResult Value;
    const char16_t* Mask;
    const char16_t* Text;
};

class BRExprValueTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(BRExprValueTest, PrintsTheValueThroughTheMask)
{
    TBRExpr expr;
    expr.SetMask(QString::fromUtf16(GetParam().Mask));
    EXPECT_EQ(expr.ValueText(GetParam().Value), QString::fromUtf16(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, BRExprValueTest, ::testing::Values(
    // The masks of the report forms.
    TValueCase{"Thousands", TBREvResult::Int(1234567), u"#,##0", u"1,234,567"},
    TValueCase{"ThousandsOfAFloat", TBREvResult::Double(98765.4), u"#,###,##0", u"98,765"},
    // A point without decimal places after it is left out.
    TValueCase{"PointMask", TBREvResult::Int(42), u"0.", u"42"},
    // No mask: the general format.
    TValueCase{"General", TBREvResult::Double(2.5), u"", u"2.5"},
    // Money in the yen format, without decimals, the minus before the sign.
    TValueCase{"Money", TBREvResult::Double(1234.4), u"%m", u"¥1,234"},
    TValueCase{"NegativeMoney", TBREvResult::Double(-56000), u"計 %m", u"計 -¥56,000"},
    TValueCase{"String", TBREvResult::String(QStringLiteral("あかり")), u"#,##0", u"あかり"},
    TValueCase{"Boolean", TBREvResult::Bool(false), u"", u"False"},
    // A fault prints its message.
    TValueCase{"Error", TBREvResult::Error(QStringLiteral("Unknown field")), u"#,##0", u"Unknown field"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BRExprTest, TheCaptionShowsTheExpressionAndAnUnpreparedValueIsAnError)
{
    TBRExpr expr;
    EXPECT_EQ(expr.Caption(), QStringLiteral("(none)"));
    expr.SetExpression(QStringLiteral("SUM(Data.Amount)"));
    EXPECT_EQ(expr.Caption(), QStringLiteral("SUM(Data.Amount)"));
    EXPECT_EQ(expr.Value().Kind, resError);
}

// Amounts 100, 200 in group A and 300 in group B.
class TTotalsReport : public TProbeReport {
public:
    TMemoryDataSet Data{QStringLiteral("Data"), {{QStringLiteral("Kind"), TBRFieldType::ftString, 5},
                                                 {QStringLiteral("Amount"), TBRFieldType::ftInteger, 0}}};
    TBRExpr* GroupTotal = nullptr;
    TBRExpr* Running = nullptr;
    TBRExpr* Doubled = nullptr;

    TTotalsReport()
    {
        Data.Rows = {{QStringLiteral("A"), 100}, {QStringLiteral("A"), 200}, {QStringLiteral("B"), 300}};
        SetDataSet(&Data);
        TBRGroup& group = CreateBandOf<TBRGroup>();
        group.Expression = QStringLiteral("Data.Kind");
        TBRBand& detail = CreateBand(rbDetail);
        detail.Size().SetNativeHeight(60);
        Doubled = &Add(detail, QStringLiteral("Data.Amount * 2"));
        Running = &Add(detail, QStringLiteral("SUM(Data.Amount)"));
        Running->Size().SetNativeLeft(600);
        TBRBand& footer = CreateBand(rbDetail);
        footer.Size().SetNativeHeight(60);
        group.SetFooterBand(&footer);
        GroupTotal = &Add(footer, QStringLiteral("SUM(Data.Amount)"));
        GroupTotal->ResetAfterPrint = true;
    }
    TBRExpr& Add(TBRCustomBand& Band, const QString& Expression)
    {
        TBRExpr& expr = Band.AddPrintable<TBRExpr>();
        expr.Size().SetNativeWidth(400);
        expr.Size().SetNativeHeight(50);
        expr.SetExpression(Expression);
        return expr;
    }
    QStringList Texts()
    {
        Prepare();
        return PageTexts(*BRPrinter()->GetPage(1));
    }
};

TEST(BRExprTest, TotalsAccumulatePerRecordAndGroupTotalsStartAgain)
{
    TTotalsReport report;
    // Per record: the doubled amount, then the running total (which includes the record);
    // after each group its own total.
    EXPECT_EQ(report.Texts(), (QStringList{QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("400"),
                                           QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("600"),
                                           QStringLiteral("600"), QStringLiteral("300")}));
    // After the run the labels show their expressions again.
    EXPECT_EQ(report.GroupTotal->Caption(), QStringLiteral("SUM(Data.Amount)"));
    EXPECT_EQ(report.GroupTotal->Value().Kind, resError);
}

TEST(BRExprTest, ARunAfterARunStartsFromZero)
{
    TTotalsReport report;
    const QStringList first = report.Texts();
    EXPECT_EQ(report.Texts(), first);
}

TEST(BRExprTest, AnEmptyExpressionPrintsABlank)
{
    TTotalsReport report;
    report.Doubled->SetExpression(QString());
    EXPECT_EQ(report.Texts().value(0), QStringLiteral(" "));
}

} // namespace
