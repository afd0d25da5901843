/*
 * Takes an expression from its source text to a printed value. PreparePrinting binds the evaluator
 * to the report's datasets and functions and signs up for notices, detail notices feed the
 * aggregates, and PrintAt puts the formatted result in the caption. UnPreparePrinting releases the
 * evaluator and shows the expression as the caption again.
 */
#include "reportengine/BRExpr.h"

#include "reportengine/BRFormat.h"
#include "reportengine/BRLog.h"
#include "reportengine/BRSubDetail.h"
#include "reportengine/BandReport.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Money in the yen format: no decimals unless the mask asks for them ("%.2m"), the yen sign
// before the amount and the minus before both.
QString MoneyText(double Value, int Decimals)
{
    // The amount is formatted without its sign so that the minus can go before the currency sign:
    // -1234.5 with 2 decimals gives "1,234.50", then the currency sign and the minus are put in
    // front.
    const QString digits = *BRFormatFloat(Decimals > 0 ? QStringLiteral("#,##0.") + QString(Decimals, u'0') : QStringLiteral("#,##0"),
                                          std::abs(Value));
    return (Value < 0 ? QStringLiteral("-") : QString()) + BRFormatSettings().CurrencyString + digits;
}

} // namespace

TBRExpr::TBRExpr() { SetExpression(QString()); }

void TBRExpr::SetExpression(const QString& Value)
{
    FExpression = Value;
    SetCaption(Value.isEmpty() ? QStringLiteral("(none)") : Value);
}

void TBRExpr::SetMask(const QString& Value)
{
    FMask = Value;
    SetExpression(FExpression);
}

TBREvResult TBRExpr::Value() { return Evaluator.Prepared() ? Evaluator.Value() : TBREvResult::Error(); }

void TBRExpr::Reset() { Evaluator.Reset(); }

QString TBRExpr::ValueText(const TBREvResult& Value) const
{
    // No result means either no mask or a mask that could not be applied; only the second case is
    // logged below.
    const auto number = [this](double V) {
        if (FMask.isEmpty())
            return std::optional<QString>();
        return BRFormatFloat(FMask, V);
    };
    switch (Value.Kind) {
    case resInt:
    case resDouble: {
        // Matches "%m" and "%.2m". Without digits the capture is empty and toInt() gives 0
        // decimals. Only the matched part of the mask is replaced, so text around it is printed
        // too.
        static const QRegularExpression money(QStringLiteral("%(?:\\.(\\d+))?m"));
        if (Value.Kind == resDouble && FMask.contains(money)) {
            QString text = FMask;
            const QRegularExpressionMatch m = money.match(text);
            return text.replace(m.capturedStart(), m.capturedLength(), MoneyText(Value.dblResult, m.captured(1).toInt()));
        }
        if (const std::optional<QString> text = number(Value.AsDouble()))
            return *text;
        if (!FMask.isEmpty())
            qCWarning(lcReport) << Name() << ": the mask" << FMask << "cannot format" << Value.AsDouble();
        return EvResultText(Value);
    }
    case resString:
    case resError:
        return Value.StringVal;
    case resBool:
        return Value.booResult ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

void TBRExpr::PreparePrinting()
{
    TBRCustomLabel::PreparePrinting();
    if (!FParentReport)
        return;
    Evaluator.SetDataSets(&FParentReport->RunDataSets());
    Evaluator.SetEnvironment(&FParentReport->Functions());
    Evaluator.Prepare(FExpression);
    // Aggregates grow only through notices, so the control registers with whatever supplies its
    // detail records. Without a Master, the own report is used only if the expression aggregates,
    // which is asked after Prepare.
    if (auto* report = dynamic_cast<TCustomBandReport*>(Master))
        report->AddNotifyClient(this);
    else if (auto* subDetail = dynamic_cast<TBRSubDetail*>(Master))
        subDetail->Controller().AddNotifyClient(this);
    else if (!Master && Evaluator.IsAggreg())
        FParentReport->AddNotifyClient(this);
    Reset();
}

void TBRExpr::PrintAt(int OfsX, int OfsY)
{
    if (!IsEnabled())
        return;
    // A print that continues on the next page keeps its text.
    const bool newPrint = FPrintFinished;
    // A new print evaluates afresh; a continued one must not, since ResetAfterPrint may already
    // have cleared the totals.
    if (newPrint)
        SetPrintCaption(ValueText(Value()));
    TBRCustomLabel::PrintAt(OfsX, OfsY);
    if (newPrint && ResetAfterPrint)
        Reset();
}

void TBRExpr::ReceiveNotice(QObject* Sender, int Code)
{
    TBRCustomLabel::ReceiveNotice(Sender, Code);
    if (Code == BRNOTICE_DETAIL && Evaluator.Prepared())
        Evaluator.DoAggregate();
}

void TBRExpr::UnPreparePrinting()
{
    Evaluator.SetDataSets(nullptr);
    Evaluator.UnPrepare();
    TBRCustomLabel::UnPreparePrinting();
    // Printing left the last value in the caption; this puts the expression back.
    SetExpression(FExpression);
}
