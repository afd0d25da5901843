#pragma once
// The page header and footer that the store's monthly A4 layouts share: the title in 18 points
// centred, the store line (StoreLine of ReportOutput.h) and the period beneath it on the left,
// "印刷日時" and the time of printing on the right; below them, from GeppouCaptionTop, the
// layout's column captions (in the page header, so that a page prints them also without lines);
// the page number centred at the foot.
//
//     TBRBand& header = PlaceGeppouPageBands(BandReport1, u"税金月報"_s, 185, store, period, 11);
//     PlaceControl<TBRLabel>(header, 0, GeppouCaptionTop + 1, 22, 4.5, 9).SetCaption(u"日  付"_s);

#include <QDate>
#include <QString>

class TBandReport;
class TBRBand;

// Where the column captions start in the page header, in millimetres.
constexpr double GeppouCaptionTop = 23;

// The period as entered: "2025年8月1日から 2025年8月31日まで".
QString GeppouDataDate(const QDate& from, const QDate& to);

// width: the printable width of the page, captionHeight the room of the captions, both in
// millimetres. Returns the page header.
TBRBand& PlaceGeppouPageBands(TBandReport& report, const QString& title, double width, const QString& storeName,
                              const QString& dataDate, double captionHeight);
