/*
 * Lays out the fixed parts of a monthly page, with positions in millimetres from the band's top
 * left. The header is returned so that the caller can add its column captions to the same band.
 */
#include "reports/monthly/GeppouPageBands.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRDBText.h"
#include "reportengine/ReportRows.h"

using namespace Qt::StringLiterals;

QString GeppouDataDate(const QDate& from, const QDate& to)
{
    return AnsiFormat(u"%d年%d月%d日から %d年%d月%d日まで"_s,
                      {from.year(), from.month(), from.day(), to.year(), to.month(), to.day()});
}

TBRBand& PlaceGeppouPageBands(TBandReport& report, const QString& title, double width, const QString& storeName,
                              const QString& dataDate, double captionHeight)
{
    TBRBand& header = report.CreateBand(TBRBandType::rbPageHeader);
    // Native heights are tenths of a millimetre. With captions of 11 mm this is (23 + 11 + 0.5) *
    // 10 = 345, half a millimetre more than the captions need.
    header.Size().SetNativeHeight(int((GeppouCaptionTop + captionHeight + 0.5) * 10));
    PlaceControl<TBRLabel>(header, 0, 0, width, 10, 18, TAlignment::taCenter).SetCaption(title);
    TBRLabel& store = PlaceControl<TBRLabel>(header, 0, 12, width * 0.6, 5, 10);
    store.SetName(u"StoreName"_s);
    store.SetCaption(storeName);
    TBRLabel& period = PlaceControl<TBRLabel>(header, 0, 17, width * 0.6, 5, 10);
    period.SetName(u"DataDate"_s);
    period.SetCaption(dataDate);
    // On a width of 185 the caption spans 135 to 151 and the time 153 to 185, ending at the right
    // edge.
    PlaceControl<TBRLabel>(header, width - 50, 17, 16, 5, 8, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    PlaceControl<TBRLabel>(header, width - 32, 17, 32, 5, 8, TAlignment::taRightJustify)
        .SetCaption(DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()));

    TBRBand& footer = report.CreateBand(TBRBandType::rbPageFooter);
    // 6 mm, just enough for the page number's offset of 1 and height of 5.
    footer.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(footer, width / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
    return header;
}
