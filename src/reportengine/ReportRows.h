#pragma once
// What the list reports share: rows held in memory as a report dataset, and
// controls and rules placed on a band in millimetres with the reports' font.

#include "reportengine/BRBand.h"
#include "reportengine/BRDataSet.h"
#include "reportengine/BRLabel.h"
#include "reportengine/BRPrintable.h"
#include "reportengine/BRShape.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"

#include <QFont>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A dataset's name and its fields by name and type, as the rows' datasets below declare them.
class TBRFieldsDataSet : public TBRDataSet {
public:
    using TFields = std::vector<std::pair<QString, TBRFieldType>>;
    TBRFieldsDataSet(const QString& name, TFields fields) : FName(name), FFields(std::move(fields)) {}

    QString Name() const override { return FName; }
    int FindField(const QString& name) const override
    {
        for (size_t i = 0; i < FFields.size(); ++i)
            if (FFields[i].first.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }
    int FieldCount() const override { return int(FFields.size()); }
    QString FieldName(int field) const override { return FFields[size_t(field)].first; }
    TBRFieldType FieldType(int field) const override { return FFields[size_t(field)].second; }
    int FieldSize(int) const override { return 0; }
    bool Active() const override { return true; }

private:
    QString FName;
    TFields FFields;
};

class TBRRowsDataSet : public TBRFieldsDataSet {
public:
    using TBRFieldsDataSet::TBRFieldsDataSet;

    // The rows, each with a value per field in the fields' order; the walk starts again.
    void SetRows(std::vector<std::vector<QVariant>> rows)
    {
        FRows = std::move(rows);
        FCurrent = 0;
    }

    QVariant FieldValue(int field) const override { return Eof() ? QVariant() : FRows[size_t(FCurrent)][size_t(field)]; }
    int RecordCount() const override { return int(FRows.size()); }
    void First() override { FCurrent = 0; }
    void Next() override { FCurrent = std::min(FCurrent + 1, RecordCount()); }
    void Prior() override { FCurrent = std::max(FCurrent - 1, 0); }
    void Last() override { FCurrent = std::max(RecordCount() - 1, 0); }
    bool Eof() const override { return FCurrent >= RecordCount(); }

private:
    std::vector<std::vector<QVariant>> FRows;
    int FCurrent = 0;
};

// Rows fetched from their source as the report walks them: a list of any length in the memory
// of two rows. Open starts a walk (a statement, say) and gives the function that fills the
// next row, false past the last; the walk is let go once it is past its last row, or when the
// report starts again. The count is the one known beforehand (progress, the detail count).
// Prior steps back one row, as the group footers and the summary need; Last does not move (the
// engine asks it only to count the rows, then starts again from the first).
class TBRStreamDataSet : public TBRFieldsDataSet {
public:
    using TNextRow = std::function<bool(std::vector<QVariant>& row)>;
    TBRStreamDataSet(const QString& name, TFields fields, int count, std::function<TNextRow()> open)
        : TBRFieldsDataSet(name, std::move(fields)), FCount(count), FOpen(std::move(open))
    {
    }

    QVariant FieldValue(int field) const override
    {
        if (Eof()) return {};
        const std::vector<QVariant>& row = FBack ? FPrevious : FRow;
        return row.at(size_t(field));
    }
    int RecordCount() const override { return FCount; }
    void First() override
    {
        if (FAtFirst) return;   // a walk just begun is not begun again
        FNext = FOpen();
        FPrevious.clear();
        FBack = false;
        FEnd = false;
        Fetch();
        FAtFirst = true;
    }
    void Next() override
    {
        FAtFirst = false;
        if (FBack) {
            FBack = false;
            return;
        }
        if (FEnd) return;
        FPrevious = std::move(FRow);
        Fetch();
    }
    void Prior() override
    {
        if (!FBack && !FPrevious.empty()) FBack = true;
    }
    void Last() override {}
    bool Eof() const override { return FEnd && !FBack; }

private:
    void Fetch()
    {
        FRow.clear();
        if (FNext && FNext(FRow)) return;
        FEnd = true;
        FNext = nullptr;   // the walk is let go
    }

    int FCount;
    std::function<TNextRow()> FOpen;
    TNextRow FNext;
    std::vector<QVariant> FRow, FPrevious;
    bool FBack = false, FEnd = true, FAtFirst = false;
};

// The font of the list reports.
inline const QString ReportFontFamily = QStringLiteral("Noto Sans CJK JP");

// A control on band at left, top (millimetres), width by height, in the reports' font.
template <class T>
T& PlaceControl(TBRCustomBand& band, double left, double top, double width, double height, int points,
                TAlignment align = TAlignment::taLeftJustify)
{
    T& control = band.AddPrintable<T>();
    control.Size().SetBoundsMM(left, top, width, height);
    control.AutoSize = false;
    control.SetTransparent(true);
    control.Font = QFont(ReportFontFamily, points);
    control.SetAlignment(align);
    return control;
}

// A rule or frame on band (millimetres), drawn without a fill.
inline TBRShape& PlaceShape(TBRCustomBand& band, TBRShapeType kind, double left, double top, double width, double height)
{
    TBRShape& shape = band.AddPrintable<TBRShape>();
    shape.Shape = kind;
    shape.Brush = Qt::NoBrush;
    shape.Size().SetBoundsMM(left, top, width, height);
    return shape;
}

// What the stock lists set up alike: the title, A4 paper, the reports' font and their rows.
inline void SetUpStockReport(TBandReport& report, TBRDataSet& rows, const QString& title, int points)
{
    report.ReportTitle = title;
    report.Page().SetPaperSize(TBRPaperSize::A4);
    report.Font = QFont(ReportFontFamily, points);
    report.SetDataSet(&rows);
}
