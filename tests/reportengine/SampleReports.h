/*
 * Builds complete reports in code, from data held in memory to bands and controls, so that tests
 * can run them and look at the pages. The base class sets up the test device and A4 paper and
 * offers helpers that place a control in a band and return it for further settings. Each report
 * fills its data set and lays out its bands in its constructor; the caller then runs Prepare,
 * after which the page store can be read as texts or images. Controls are placed in millimetres,
 * while band heights are in tenths of a millimetre, so a height of 220 is 22 mm.
 */
#pragma once
// Small reports built in code as the report forms build theirs, for the golden pages: a ruled
// list with a group and its totals, a two-column list, and a page of shapes and a picture.
#include "MemoryDataSet.h"
#include "TestPrinterDevice.h"

#include "reportengine/BRDBText.h"
#include "reportengine/BRExpr.h"
#include "reportengine/BRGroup.h"
#include "reportengine/BRImage.h"
#include "reportengine/BRShape.h"
#include "reportengine/BandReport.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageText.h"

#include <QPainter>

// The texts drawn on one page of a report that has run.
inline QStringList Texts(TCustomBandReport& Report, int Page) { return PageTexts(*Report.BRPrinter()->GetPage(Page)); }

// A report on A4 run into the page store, with helpers to place controls in millimetres.
class TSampleReport : public TBandReport {
public:
    TTestPrinterDevice Device;

    TSampleReport()
    {
        SetPrinterDevice(&Device);
        SetShowProgress(false);
        Page().SetPaperSize(TBRPaperSize::A4);
        Font = QFont(QStringLiteral("Noto Sans CJK JP"), 10);
    }

    // Makes the control inside the band and returns a reference to it, so callers can go on
    // setting what the helpers leave at their defaults.
    template <class T>
    static T& Place(TBRCustomBand& Band, double Left, double Top, double Width, double Height)
    {
        T& control = Band.AddPrintable<T>();
        control.Size().SetBoundsMM(Left, Top, Width, Height);
        return control;
    }
    static TBRLabel& Label(TBRCustomBand& Band, const QString& Caption, double Left, double Top, double Width, int Points = 10,
                           TAlignment Align = TAlignment::taLeftJustify)
    {
        TBRLabel& label = Place<TBRLabel>(Band, Left, Top, Width, 5);
        // With automatic sizing off the label keeps the width given here, and right-aligned or
        // centred text has a fixed box to line up with.
        label.AutoSize = false;
        label.SetTransparent(true);
        label.Font = QFont(QStringLiteral("Noto Sans CJK JP"), Points);
        label.SetAlignment(Align);
        label.SetCaption(Caption);
        return label;
    }
    // The data set is passed on by address, so it must outlive the use of the report; the reports
    // below hold theirs as a member. Name has to be one of its declared fields. Mask formats
    // numbers, such as "#,##0" for 9600 as 9,600.
    static TBRDBText& Field(TBRCustomBand& Band, TBRDataSet& Data, const QString& Name, double Left, double Top, double Width,
                            TAlignment Align = TAlignment::taLeftJustify, const QString& Mask = {})
    {
        TBRDBText& text = Place<TBRDBText>(Band, Left, Top, Width, 5);
        text.AutoSize = false;
        text.Font = QFont(QStringLiteral("Noto Sans CJK JP"), 10);
        text.SetAlignment(Align);
        text.SetDataSet(&Data);
        text.SetDataField(Name);
        text.Mask = Mask;
        return text;
    }
    // Adds up over the whole run unless the caller sets ResetAfterPrint on the result. The
    // subtotals do so, the grand totals do not.
    static TBRExpr& Total(TBRCustomBand& Band, const QString& Expression, double Left, double Top, double Width)
    {
        TBRExpr& total = Place<TBRExpr>(Band, Left, Top, Width, 5);
        total.AutoSize = false;
        total.Font = QFont(QStringLiteral("Noto Sans CJK JP"), 10, QFont::Bold);
        total.SetAlignment(TAlignment::taRightJustify);
        total.SetExpression(Expression);
        total.SetMask(QStringLiteral("#,##0"));
        return total;
    }
    static TBRShape& Shape(TBRCustomBand& Band, TBRShapeType Kind, double Left, double Top, double Width, double Height)
    {
        TBRShape& shape = Place<TBRShape>(Band, Left, Top, Width, Height);
        shape.Shape = Kind;
        // Shapes start as outlines, so they do not cover the texts they surround. A caller who
        // wants a filled one sets the brush on the returned shape.
        shape.Brush = Qt::NoBrush;
        return shape;
    }

    // Page N at 96 dpi.
    QImage PageImage(int N = 1)
    {
        // Pages are counted from 1. The page is fetched from the printer object, so the report
        // must have run first.
        const TMetafile page = *BRPrinter()->GetPage(N);
        return TMetafilePlayer::Render(page, page.Size());
    }
};

// The mean difference of two pages in grey, 0 to 255, both taken at a quarter of A's size:
// there two renderers' edges blur into one and only what is placed differently shows.
inline double PageDifference(const QImage& A, const QImage& B)
{
    // B is scaled to the same size as A whatever its own proportions, so that the pixels can be
    // compared one to one. A page of 794 by 1123 pixels becomes 199 by 281.
    const QSize coarse = A.size() / 4;
    const QImage a = A.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    const QImage b = B.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    // Equal pages give 0, a black page against a white one 255. A must be large enough to leave
    // some pixels after the scaling, since their number is the divisor.
    return sum / (double(a.width()) * a.height());
}

// Sales of one evening by category, with ruled columns, a subtotal per category and a total.
class TRuledGroupList : public TSampleReport {
public:
    // The expressions below address the fields through this name, as in Sales.Amount, so renaming
    // the data set or a field means changing them too.
    TMemoryDataSet Data{QStringLiteral("Sales"),
                        {{QStringLiteral("Category"), TBRFieldType::ftString, 20},
                         {QStringLiteral("Item"), TBRFieldType::ftString, 30},
                         {QStringLiteral("Qty"), TBRFieldType::ftInteger, 0},
                         {QStringLiteral("Amount"), TBRFieldType::ftFloat, 0}}};

    TRuledGroupList()
    {
        // Rows of one category stand together, because the group breaks where the category
        // changes; scattered rows would give a category several subtotals. Drinks come to 47,600,
        // food to 6,000 + 4,500 = 10,500 and sets to 25,000 + 10,000 = 35,000, in all 93,100.
        const struct { const char16_t* Category; const char16_t* Item; int Qty; double Amount; } rows[] = {
            {u"ドリンク", u"ビール", 12, 9600}, {u"ドリンク", u"ウイスキー水割り", 8, 8000},
            {u"ドリンク", u"シャンパン", 1, 30000}, {u"フード", u"フルーツ盛合せ", 2, 6000},
            {u"フード", u"チーズ盛合せ", 3, 4500}, {u"セット", u"60分セット", 5, 25000},
            {u"セット", u"延長30分", 4, 10000}};
        // The values follow the order in which the fields are declared above.
        for (const auto& r : rows)
            Data.Rows.push_back({QString::fromUtf16(r.Category), QString::fromUtf16(r.Item), r.Qty, r.Amount});
        SetDataSet(&Data);

        TBRBand& header = CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(220);
        Label(header, QStringLiteral("売上明細"), 0, 0, 80, 16);
        // The grey box is added before the column titles that lie on it; their labels are
        // transparent and let it show through.
        Shape(header, TBRShapeType::brsRectangle, 0, 12, 190, 8).Brush = QBrush(QColor(230, 230, 230));
        Label(header, QStringLiteral("品名"), 2, 13.5, 90);
        Label(header, QStringLiteral("数量"), 100, 13.5, 28, 10, TAlignment::taRightJustify);
        Label(header, QStringLiteral("金額"), 140, 13.5, 48, 10, TAlignment::taRightJustify);

        TBRGroup& group = CreateBandOf<TBRGroup>();
        group.Expression = QStringLiteral("Sales.Category");
        group.Size().SetNativeHeight(80);
        // The helper sets a plain font, so the bold is added afterwards on the returned field.
        Field(group, Data, QStringLiteral("Category"), 2, 1.5, 90).Font.setBold(true);
        Shape(group, TBRShapeType::brsHorLine, 0, 7, 190, 1);

        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(70);
        Field(detail, Data, QStringLiteral("Item"), 6, 1, 90);
        Field(detail, Data, QStringLiteral("Qty"), 100, 1, 28, TAlignment::taRightJustify);
        Field(detail, Data, QStringLiteral("Amount"), 140, 1, 48, TAlignment::taRightJustify, QStringLiteral("#,##0"));
        // Each shape draws its left and right edge. The first spans the full 190 mm, the others
        // are 40 mm wide, which puts lines at 0, 95, 135, 175 and 190. Their height of 7 mm equals
        // that of the band, so the lines of successive rows join.
        for (double x : {0.0, 95.0, 135.0})
            Shape(detail, TBRShapeType::brsRightAndLeft, x, 0, x == 0.0 ? 190 : 40, 7);
        TBRShape& dotted = Shape(detail, TBRShapeType::brsHorLine, 0, 6.5, 190, 1);
        dotted.Pen.setStyle(Qt::DotLine);

        TBRBand& footer = CreateBand(TBRBandType::rbDetail);
        footer.Size().SetNativeHeight(90);
        // The band is created as a detail band and becomes the footer of the group only through
        // this call.
        group.SetFooterBand(&footer);
        Label(footer, QStringLiteral("小計"), 100, 1.5, 28, 10, TAlignment::taRightJustify);
        // Without the reset the second subtotal would go on from the first: 58,100 instead of
        // 10,500.
        Total(footer, QStringLiteral("SUM(Sales.Amount)"), 140, 1.5, 48).ResetAfterPrint = true;
        Shape(footer, TBRShapeType::brsTopAndBottom, 0, 0, 190, 8);

        TBRBand& summary = CreateBand(TBRBandType::rbSummary);
        summary.Size().SetNativeHeight(100);
        Label(summary, QStringLiteral("合計"), 100, 2, 28, 11, TAlignment::taRightJustify);
        // No reset here, so the sum covers all rows: 93,100.
        Total(summary, QStringLiteral("SUM(Sales.Amount)"), 140, 2, 48);
        Shape(summary, TBRShapeType::brsRectangle, 0, 0.5, 190, 8).Pen.setWidth(2);
    }
};

// Forty casts' names and numbers flowing down two columns.
class TTwoColumnList : public TSampleReport {
public:
    TMemoryDataSet Data{QStringLiteral("Cast"),
                        {{QStringLiteral("No"), TBRFieldType::ftInteger, 0}, {QStringLiteral("Name"), TBRFieldType::ftString, 20}}};

    TTwoColumnList()
    {
        const char16_t* names[] = {u"あかり", u"さくら", u"ゆい", u"みお", u"りな", u"まい", u"えり", u"なな"};
        // Sixty rows. The eight names repeat, and the row number added to them keeps each one
        // distinct: row 1 is さくら1, row 8 is あかり8.
        for (int i = 1; i <= 60; ++i)
            Data.Rows.push_back({i, QString::fromUtf16(names[i % 8]) + QString::number(i)});
        SetDataSet(&Data);
        // With two columns, bands are laid out within the width of one. The rules below are 85 mm
        // wide, so two of them fit into the 190 mm of the page with 20 mm to spare.
        Page().SetColumns(2);
        Page().SetColumnSpace(10);

        TBRBand& header = CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(120);
        Label(header, QStringLiteral("キャスト一覧"), 0, 0, 80, 14);

        TBRBand& columnHeader = CreateBand(TBRBandType::rbColumnHeader);
        columnHeader.Size().SetNativeHeight(70);
        Label(columnHeader, QStringLiteral("番号"), 1, 1, 15);
        Label(columnHeader, QStringLiteral("名前"), 20, 1, 50);
        Shape(columnHeader, TBRShapeType::brsTopAndBottom, 0, 0, 85, 7);

        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(60);
        Field(detail, Data, QStringLiteral("No"), 1, 0.5, 12, TAlignment::taRightJustify);
        Field(detail, Data, QStringLiteral("Name"), 20, 0.5, 60);
        // The line lies at 5.5 mm in a band 6 mm high, just under the text of its row.
        Shape(detail, TBRShapeType::brsHorLine, 0, 5.5, 85, 1).Pen.setColor(QColor(160, 160, 160));
    }
};

// One title band with a picture and every kind of shape.
class TShapesAndPicture : public TSampleReport {
public:
    TShapesAndPicture()
    {
        TBRBand& title = CreateBand(TBRBandType::rbTitle);
        title.Size().SetNativeHeight(1200);
        Label(title, QStringLiteral("図形と画像"), 0, 0, 80, 16);

        TBRImage& picture = Place<TBRImage>(title, 0, 15, 60, 40);
        picture.SetPicture(Emblem());
        // The picture is 120 by 80 pixels and the frame 60 by 40 mm, both 3 to 2, so stretching
        // does not distort it.
        picture.Stretch = true;
        TBRImage& natural = Place<TBRImage>(title, 70, 15, 60, 40);
        // Scaling to 80 by 60 does not keep the proportions, so the disc turns into an oval. This
        // picture is centred and not stretched, and the frame around the control shows where it
        // sits.
        natural.SetPicture(Emblem().scaled(80, 60));
        natural.Center = true;
        natural.Frame.SetAll(true);

        const TBRShapeType kinds[] = {TBRShapeType::brsRectangle, TBRShapeType::brsCircle, TBRShapeType::brsVertLine,
                                      TBRShapeType::brsHorLine, TBRShapeType::brsTopAndBottom, TBRShapeType::brsRightAndLeft,
                                      TBRShapeType::brsRoundRect, TBRShapeType::brsLeftDiagonal, TBRShapeType::brsRightDiagonal};
        // A grid of three by three: the column is i % 3, the row i / 3. Shape 5 lands at 5 + 2 ×
        // 62 = 129 mm across and 62 + 30 = 92 mm down. The count must match the array above.
        for (int i = 0; i < 9; ++i) {
            TBRShape& shape = Shape(title, kinds[i], 5 + (i % 3) * 62, 62 + (i / 3) * 30, 50, 24);
            shape.RoundFactor = 0.3;
            shape.Pen.setWidth(2);
            // Every second kind is filled, from the first rectangle to the last diagonal, so both
            // filled and hollow shapes are on the page.
            if (i % 2 == 0)
                shape.Brush = QBrush(QColor(200, 220, 255));
        }
        TBRShape& dotted = Shape(title, TBRShapeType::brsRectangle, 5, 152, 180, 12);
        dotted.Pen.setStyle(Qt::DotLine);
        Place<TBRHRule>(title, 5, 168, 180, 2);
    }

    // A picture drawn here: a blue field with a gold disc and a white bar.
    static QImage Emblem()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the fill has to come before any drawing.
        image.fill(QColor(30, 60, 140));
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 180, 40));
        p.drawEllipse(QRect(40, 20, 40, 40));
        p.fillRect(QRect(10, 65, 100, 6), Qt::white);
        return image;
    }
};

// A month's sales slips, 300 rows over ten days: a group per day with its total, the month's
// total and closing month in the summary, and "Page n of N" at the foot of every page.
class TMonthlySalesList : public TSampleReport {
public:
    TMemoryDataSet Data{QStringLiteral("Sales"),
                        {{QStringLiteral("Day"), TBRFieldType::ftString, 10},
                         {QStringLiteral("Slip"), TBRFieldType::ftString, 10},
                         {QStringLiteral("Guest"), TBRFieldType::ftString, 20},
                         {QStringLiteral("Item"), TBRFieldType::ftString, 20},
                         {QStringLiteral("Amount"), TBRFieldType::ftFloat, 0},
                         {QStringLiteral("Month"), TBRFieldType::ftString, 10}}};
    // Points at the month field inside the summary band, set by the constructor; the band holds
    // the control, so it must not be deleted through this pointer.
    TBRDBText* SummaryMonth = nullptr;

    explicit TMonthlySalesList(int Rows = 300)
    {
        const char16_t* guests[] = {u"綾瀬かおり", u"佐藤一郎", u"Tanaka Ken", u"山口みさき", u"高橋ゆうこ"};
        const char16_t* items[] = {u"焼酎ボトル", u"セット料金", u"延長30分", u"Champagne", u"フルーツ盛合せ"};
        // The day is 1 + i × 10 / Rows in whole numbers: with 300 rows, 0 to 29 fall on 01, 30 to
        // 59 on 02 and 299 on 10. It never falls, so each day forms one group. Fewer than ten rows
        // skip some days. Guests change with every row and items with every fifth, so a pair comes
        // back after 25 rows. Amounts run from 1,000 to 10,000 in steps of 1,500.
        for (int i = 0; i < Rows; ++i)
            Data.Rows.push_back({QStringLiteral("2026/08/%1").arg(1 + i * 10 / Rows, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("S-%1").arg(1001 + i), QString::fromUtf16(guests[i % 5]),
                                 QString::fromUtf16(items[(i / 5) % 5]), double(1000 + (i % 7) * 1500),
                                 QStringLiteral("2026年8月")});
        SetDataSet(&Data);
        ReportTitle = QStringLiteral("月間売上一覧");

        TBRBand& header = CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(160);
        Label(header, QStringLiteral("月間売上一覧"), 0, 0, 100, 14);
        Label(header, QStringLiteral("伝票"), 2, 9, 25);
        Label(header, QStringLiteral("お客様"), 30, 9, 50);
        Label(header, QStringLiteral("品名"), 85, 9, 50);
        Label(header, QStringLiteral("金額"), 140, 9, 48, 10, TAlignment::taRightJustify);

        TBRGroup& day = CreateBandOf<TBRGroup>();
        day.Expression = QStringLiteral("Sales.Day");
        day.Size().SetNativeHeight(70);
        Field(day, Data, QStringLiteral("Day"), 2, 1, 60).Font.setBold(true);

        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(60);
        Field(detail, Data, QStringLiteral("Slip"), 2, 0.5, 25);
        Field(detail, Data, QStringLiteral("Guest"), 30, 0.5, 50);
        Field(detail, Data, QStringLiteral("Item"), 85, 0.5, 50);
        Field(detail, Data, QStringLiteral("Amount"), 140, 0.5, 48, TAlignment::taRightJustify, QStringLiteral("#,##0"));
        TBRShape& rule = Shape(detail, TBRShapeType::brsHorLine, 0, 5, 190, 1);
        // Replaces the whole pen, so colour and width are set along with the dotted style.
        rule.Pen = QPen(Qt::black, 1, Qt::DotLine);

        TBRBand& dayFooter = CreateBand(TBRBandType::rbDetail);
        dayFooter.Size().SetNativeHeight(80);
        // As in the ruled list, this call turns a detail band into the group's footer.
        day.SetFooterBand(&dayFooter);
        Label(dayFooter, QStringLiteral("日計"), 100, 1, 28, 10, TAlignment::taRightJustify);
        // Starts again after each day. With 300 rows the first day comes to 4 × 38,500 + 1,000 +
        // 2,500 = 157,500.
        Total(dayFooter, QStringLiteral("SUM(Sales.Amount)"), 140, 1, 48).ResetAfterPrint = true;

        TBRBand& summary = CreateBand(TBRBandType::rbSummary);
        summary.Size().SetNativeHeight(100);
        Label(summary, QStringLiteral("月計"), 60, 2, 28, 11, TAlignment::taRightJustify);
        // The summary has no row of its own, but every row carries the same month, so it does not
        // matter which one the field reads.
        SummaryMonth = &Field(summary, Data, QStringLiteral("Month"), 2, 2, 50);
        // Runs over all days; the default 300 rows come to 42 × 38,500 + 28,500 = 1,645,500.
        Total(summary, QStringLiteral("SUM(Sales.Amount)"), 140, 2, 48);

        TBRBand& footer = CreateBand(TBRBandType::rbPageFooter);
        footer.Size().SetNativeHeight(80);
        // The box runs from 70 to 120 mm, so its centre at 95 mm is the middle of the 190 mm used
        // across the page.
        TBRExpr& number = Place<TBRExpr>(footer, 70, 2, 50, 5);
        number.AutoSize = false;
        number.Font = QFont(QStringLiteral("Noto Sans CJK JP"), 10);
        number.SetAlignment(TAlignment::taCenter);
        // STR turns the numbers into text so that they can be joined with +. The page count is
        // settled only once the last page has been made, yet it has to appear on the first page as
        // well.
        number.SetExpression(QStringLiteral("'Page ' + STR(PAGENUMBER) + ' of ' + STR(PAGECOUNT)"));
    }
};
