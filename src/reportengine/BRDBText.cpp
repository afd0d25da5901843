/*
 * Turns dataset fields and report facts such as date, page number and title into label text at the
 * moment of printing. For a field, PreparePrinting looks up its index once per run, and PrintAt
 * and GetExpandedHeight then read the current record through FieldText before the base label
 * formats or prints it. The dataset must therefore stand on the right record when either is
 * called. UnPreparePrinting drops the index and puts the design caption back.
 */
#include "reportengine/BRDBText.h"

#include "platform/Clock.h"
#include "reportengine/BRDataSet.h"
#include "reportengine/BRFormat.h"
#include "reportengine/BRLog.h"
#include "reportengine/BandReport.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The formatter takes a date with a time, so midnight is added; the short date format decides what
// shows.
QString ShortDateText(const QDate& Date) { return BRFormatDateTime(BRFormatSettings().ShortDateFormat, QDateTime(Date, QTime(0, 0))); }

// Short date, then the long time; the time is left out at exactly midnight.
QString DateTimeText(const QDateTime& Value)
{
    if (Value.time() == QTime(0, 0))
        return ShortDateText(Value.date());
    return BRFormatDateTime(BRFormatSettings().ShortDateFormat + u' ' + BRFormatSettings().LongTimeFormat, Value);
}

// A field's own text, as a grid would show it.
QString DisplayText(TBRFieldType Type, const QVariant& Value)
{
    // Null gives empty text, so a null number does not print as 0 nor a null boolean as False.
    if (!Value.isValid() || Value.isNull())
        return {};
    switch (Type) {
    case TBRFieldType::ftFloat:
    case TBRFieldType::ftCurrency:
    case TBRFieldType::ftBCD:
    case TBRFieldType::ftFMTBcd:
        return EvResultText(TBREvResult::Double(Value.toDouble()));
    case TBRFieldType::ftBoolean:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TBRFieldType::ftDate:
        return ShortDateText(Value.toDate());
    case TBRFieldType::ftTime:
        // The day is there only to carry the time into a date-time value.
        return BRFormatDateTime(BRFormatSettings().LongTimeFormat, QDateTime(QDate(1899, 12, 30), Value.toTime()));
    case TBRFieldType::ftDateTime:
    case TBRFieldType::ftTimeStamp:
        return DateTimeText(Value.toDateTime());
    default:
        return Value.toString();
    }
}

// These types print as a list of lines instead of a single caption.
bool IsMemoField(TBRFieldType Type) { return Type == TBRFieldType::ftBlob || Type == TBRFieldType::ftMemo; }

} // namespace

// The field name doubles as the caption until a run replaces the printed text.
void TBRDBText::SetDataField(const QString& Value)
{
    FDataField = Value;
    SetCaption(Value);
}

void TBRDBText::PreparePrinting()
{
    TBRCustomLabel::PreparePrinting();
    // The index is kept for the whole run, with -1 for a missing dataset or field. Code that uses
    // it tests FieldOK first, as the next line does before it asks for the type.
    FieldNo = FDataSet ? FDataSet->FindField(FDataField) : -1;
    FieldOK = FieldNo >= 0;
    IsMemo = FieldOK && IsMemoField(FDataSet->FieldType(FieldNo));
    // A memo's text goes in through SetLines, so the field name must not stay behind as its print
    // caption.
    if (IsMemo)
        SetPrintCaption(QString());
    // A missing field does not stop the report: it is logged here once per preparation, and
    // FieldText then gives empty text.
    if (!FieldOK)
        qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\": %2 has no field \"%3\" to print; it prints nothing")
                                             .arg(FParentReport ? FParentReport->ReportTitle : QString(), Name(), FDataField);
}

void TBRDBText::UnPreparePrinting()
{
    TBRCustomLabel::UnPreparePrinting();
    FieldNo = -1;
    FieldOK = false;
    IsMemo = false;
    // Puts the design caption back after the run, using the component's name when no field is set.
    SetDataField(FDataField.isEmpty() ? Name() : FDataField);
}

// Needs the results of PreparePrinting. A memo changes the label's lines and leaves Text as it
// came in; other fields normally return their value in Text.
void TBRDBText::FieldText(QString& Text, bool Printing)
{
    if (!FieldOK) {
        Text.clear();
        return;
    }
    const TBRFieldType type = FDataSet->FieldType(FieldNo);
    const QVariant value = FDataSet->FieldValue(FieldNo);
    if (IsMemo) {
        // The pair comes first in the pattern, so a Windows line end counts as one break and adds
        // no empty line.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        SetLines(value.toString().split(lineBreak));
        return;
    }
    // Strings ignore the mask, and null is caught here before a conversion could turn it into 0 or
    // an invalid date.
    if (Mask.isEmpty() || type == TBRFieldType::ftString || type == TBRFieldType::ftWideString || value.isNull()) {
        Text = DisplayText(type, value);
        return;
    }
    // Stays without a value when the mask cannot be applied, which differs from a mask that
    // rightly gives an empty string.
    std::optional<QString> formatted;
    switch (type) {
    // 64-bit integer fields print their value like the narrower ones.
    case TBRFieldType::ftInteger:
    case TBRFieldType::ftSmallint:
    case TBRFieldType::ftWord:
    case TBRFieldType::ftLargeint:
        formatted = BRFormatFloat(Mask, double(value.toLongLong()));
        break;
    case TBRFieldType::ftBCD:
    case TBRFieldType::ftFMTBcd:
    case TBRFieldType::ftFloat:
    case TBRFieldType::ftCurrency:
        formatted = BRFormatFloat(Mask, value.toDouble());
        break;
    case TBRFieldType::ftDate:
    case TBRFieldType::ftTime:
    case TBRFieldType::ftDateTime:
        formatted = BRFormatDateTime(Mask, type == TBRFieldType::ftTime ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                                                        : value.toDateTime());
        break;
    case TBRFieldType::ftTimeStamp:
        // The mask of a time stamp counts only when printing; GetFieldString returns the plain
        // text.
        formatted = Printing ? BRFormatDateTime(Mask, value.toDateTime()) : DisplayText(type, value);
        break;
    default:
        return;   // no mask applies: the text stays as it was
    }
    if (!formatted) {
        qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\": %2 cannot format \"%3\" with the mask \"%4\"")
                                             .arg(FParentReport ? FParentReport->ReportTitle : QString(), Name(),
                                                  value.toString(), Mask);
        // Cleared so that the previous record's text is not printed for this one.
        Text.clear();
        return;
    }
    Text = *formatted;
}

void TBRDBText::GetFieldString(QString& DataStr) { FieldText(DataStr, false); }

void TBRDBText::PrintAt(int OfsX, int OfsY)
{
    if (!IsEnabled())
        return;
    // A label printed outside a prepared run has no printer yet, so the field is looked up now.
    if (!FBRPrinter)
        PreparePrinting();
    QString text = FPrintCaption;
    FieldText(text, true);
    FPrintCaption = text;
    // The text is new for each record, so lines formatted earlier no longer hold.
    DoneFormat = false;
    TBRCustomLabel::PrintAt(OfsX, OfsY);
}

// Loads the current record's text and formats it to count its lines, so it also changes the print
// caption. The line height is rounded before multiplying: 3 lines of 15.6 pixels give 3 * 16 = 48,
// not 47.
void TBRDBText::GetExpandedHeight(double& NewHeight)
{
    QString text = FPrintCaption;
    GetFieldString(text);
    FPrintCaption = text;
    FormatLines();
    NewHeight = FFormattedLines.size() * std::lround(LineHeightPixels(QStringLiteral("W")));
}

TBRSysData::TBRSysData() { DesignCaption(); }

void TBRSysData::SetData(TBRSysDataType Value)
{
    FData = Value;
    DesignCaption();
}

void TBRSysData::SetText(const QString& Value)
{
    FText = Value;
    DesignCaption();
}

void TBRSysData::DesignCaption()
{
    // Indexed by the enum's value, so the order here must match TBRSysDataType. With the text "No.
    // " and the page number chosen, the design caption reads "No. (Page#)".
    static const char16_t* const Names[] = {u"Time", u"Date", u"Date/Time", u"Page#", u"Report title", u"Detail count", u"Detail no"};
    SetCaption(FText + u'(' + QString::fromUtf16(Names[int(FData)]) + u')');
}

void TBRSysData::PrintAt(int OfsX, int OfsY)
{
    if (!IsEnabled() || !FParentReport)
        return;
    const TCustomBandReport& report = *FParentReport;
    QString value;
    bool known = true;
    switch (FData) {
    // The time alone uses a fixed pattern, while the date and date-time cases follow the format
    // settings.
    case TBRSysDataType::brsTime: value = BRFormatDateTime(QStringLiteral("h:nn"), TClock::Now()); break;
    case TBRSysDataType::brsDate: value = ShortDateText(TClock::Today()); break;
    case TBRSysDataType::brsDateTime: value = DateTimeText(TClock::Now()); break;
    case TBRSysDataType::brsPageNumber: value = QString::number(report.PageCount()); break;
    case TBRSysDataType::brsReportTitle: value = report.ReportTitle; break;
    case TBRSysDataType::brsDetailCount:
    case TBRSysDataType::brsDetailNo:
        // Record counts are shown only for a TBandReport; in another kind of report the caption is
        // left as it was.
        known = dynamic_cast<const TBandReport*>(&report) != nullptr;
        value = QString::number(FData == TBRSysDataType::brsDetailCount ? report.RecordCount() : report.RecordNumber());
        break;
    }
    if (known) {
        // The fixed text comes before the value: "Page " on page 7 gives "Page 7". This replaces
        // the design caption too, until DesignCaption builds it again.
        FCaption = FText + value;
        FPrintCaption = FCaption;
        DoneFormat = false;
    }
    TBRCustomLabel::PrintAt(OfsX, OfsY);
}
