// The recorder and the player: what a page painted with QPainter records, and that playing
// it back draws the same page again and again, and survives damaged or unknown records.
#include "reportengine/MetafileCanvas.h"
#include "reportengine/MetafilePlayer.h"

#include "reportengine/EmfRecords.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <map>

namespace {

const QSize A4(794, 1123);

// Every record type of the image with its count.
std::map<uint32_t, int> RecordTypes(const TMetafile& Page)
{
    std::map<uint32_t, int> types;
    const QByteArray& b = Page.Bytes();
    for (qsizetype at = 0; at + 8 <= b.size();) {
        const TEmfReader r(b, at);
        ++types[r.U32(0)];
        at += r.U32(4);
    }
    return types;
}

} // namespace

// One page that uses every kind of record the report engine draws.
TMetafile SamplePage()
{
    TMetafileCanvas canvas(A4);
    QPainter p(&canvas);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(Qt::darkBlue);
    p.drawText(QPointF(60, 80), QStringLiteral("売上日報 Daily sales"));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QPointF(60, 120), QStringLiteral("合計 ¥123,456"));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(50, 130, 740, 130);
    p.setBrush(QColor(230, 230, 250));
    p.drawRect(QRect(50, 150, 300, 80));
    p.drawEllipse(QRect(400, 150, 120, 80));
    TMetafileCanvas::DrawRoundRect(p, QRect(560, 150, 180, 80), 30, 30);
    p.setBrush(QBrush(Qt::darkGreen, Qt::BDiagPattern));
    p.drawPolygon(QPolygon({QPoint(60, 300), QPoint(200, 260), QPoint(260, 380)}));
    p.drawPolyline(QPolygon({QPoint(300, 300), QPoint(400, 380), QPoint(500, 300)}));
    p.setClipRect(QRect(50, 420, 200, 40));
    p.setPen(Qt::red);
    p.drawText(QPointF(50, 450), QStringLiteral("clipped text that runs past its box"));
    p.setClipping(false);
    QImage logo(16, 8, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    for (int x = 0; x < 16; ++x)
        logo.setPixel(x, x / 2, qRgb(200, 0, 0));
    p.drawImage(QRect(600, 400, 128, 64), logo);
    p.end();
    return canvas.Finish();
}

TEST(MetafileTest, RecorderWritesTheRecordsTheEngineNeeds)
{
    const TMetafile page = SamplePage();
    EXPECT_EQ(page.Size(), A4);
    const std::map<uint32_t, int> types = RecordTypes(page);
    for (uint32_t type : {EMR_HEADER, EMR_EXTTEXTOUTW, EMR_MOVETOEX, EMR_LINETO, EMR_RECTANGLE, EMR_ELLIPSE,
                          EMR_ROUNDRECT, EMR_POLYGON, EMR_POLYLINE, EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT,
                          EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT, EMR_DELETEOBJECT, EMR_EXTSELECTCLIPRGN,
                          EMR_STRETCHDIBITS, EMR_EOF})
        EXPECT_TRUE(types.count(type)) << type;
    // The header counts the records and the bytes, and the signature sits where the saved-page
    // probe looks for it.
    const TEmfReader r(page.Bytes());
    EXPECT_EQ(r.U32(48), uint32_t(page.Bytes().size()));
    int records = 0;
    for (const auto& [type, count] : types)
        records += count;
    EXPECT_EQ(r.U32(52), uint32_t(records));
    EXPECT_EQ(page.Bytes().mid(41, 3), "EMF");
    // The text goes out as UTF-16.
    EXPECT_TRUE(page.Bytes().contains(QByteArray(reinterpret_cast<const char*>(u"売上日報"), 8)));
    // Recording is deterministic: the same painting gives the same bytes.
    EXPECT_EQ(SamplePage().Bytes(), page.Bytes());
}

TEST(MetafileTest, PlaybackDrawsThePageTheSameWayEachTime)
{
    const TMetafile page = SamplePage();
    const QImage first = TMetafilePlayer::Render(page, A4);
    EXPECT_EQ(TMetafilePlayer::Render(TMetafile(page.Bytes()), A4), first);
    // Something was drawn in each region: text, the filled rectangle, the bitmap.
    EXPECT_NE(first.pixel(100, 190), qRgb(255, 255, 255));
    EXPECT_EQ(first.pixel(610, 420), qRgb(255, 255, 0));
    bool inked = false;
    for (int x = 60; x < 300 && !inked; ++x)
        for (int y = 60; y < 82; ++y)
            inked = inked || first.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
    // The clip keeps the red text inside its box.
    for (int x = 252; x < 600; ++x)
        for (int y = 430; y < 460; ++y)
            ASSERT_EQ(qRed(first.pixel(x, y)) > 200 && qGreen(first.pixel(x, y)) < 80, false) << x << "," << y;
}

TEST(MetafileTest, UnknownAndDamagedRecordsNeverCrash)
{
    QByteArray bytes = SamplePage().Bytes();
    // An unknown record (type 999) inserted after the header is skipped.
    QByteArray unknown;
    PutU32(unknown, 999);
    PutU32(unknown, 16);
    PutU32(unknown, 1);
    PutU32(unknown, 2);
    QByteArray withUnknown = bytes;
    withUnknown.insert(TMetafile::HeaderSize, unknown);
    SetU32(withUnknown, TMetafile::SizeFieldOffset, uint32_t(withUnknown.size()));
    EXPECT_EQ(TMetafilePlayer::Render(TMetafile(withUnknown), A4), TMetafilePlayer::Render(TMetafile(bytes), A4));
    // Every record's size and count fields set to a huge value, one at a time.
    for (qsizetype at = TMetafile::HeaderSize; at + 8 <= bytes.size(); at += TEmfReader(bytes, at).U32(4)) {
        for (int field : {4, 24, 40, 44, 52}) {
            QByteArray spoiled = bytes;
            if (at + field + 4 > spoiled.size())
                continue;
            SetU32(spoiled, at + field, 0x7ffffff0);
            TMetafilePlayer::Render(TMetafile(spoiled), QSize(80, 110));
        }
    }
    // A font height of INT_MIN, whose absolute value does not fit an int (the sanitizer's
    // build stops on it), is read as the largest height.
    QByteArray tallest = bytes;
    for (qsizetype at = TMetafile::HeaderSize; at + 8 <= tallest.size(); at += TEmfReader(tallest, at).U32(4))
        if (TEmfReader(tallest, at).U32(0) == EMR_EXTCREATEFONTINDIRECTW)
            SetU32(tallest, at + 12, 0x80000000u);
    TMetafilePlayer::Render(TMetafile(tallest), QSize(80, 110));
}
