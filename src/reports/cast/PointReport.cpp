/*
 * Supplies what the point reports have in common: a ready definition, the check of the range, and
 * the opening state of grid and note.
 */
#include "reports/cast/PointReport.h"

#include "app/CommonProcedures.h"
#include "reports/ReportGrid.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TReportDefinition PointReport(const QString& name, const QString& caption, const QStringList& kinds)
{
    return {.Name = name,
            .Caption = caption,
            .Period = rpRange,
            .Frame = PointReportFrame,
            .OutputsWhenEmpty = false,
            .Views = kinds};
}

// Equal dates pass, giving a range of one day.
bool PointRangeValid(const TReportDates& dates)
{
    if (dates.To < dates.From) {
        WarningMessage(u"終了日が開始日より前です"_s);
        return false;
    }
    return true;
}

QLabel* SetUpPointScreen(TReportForm& form, const TReportTable& empty, int fixedColumns, const QStringList& samples,
                         int items, const QString& note)
{
    form.DBGrid1->setObjectName(u"StringGrid1"_s);
    form.DBGrid1->SetFixedColumns(fixedColumns);
    // One sample per column from the left, so samples must cover exactly the columns before the
    // items. Five samples and three items give nine entries.
    QStringList widths = samples;
    for (int i = 0; i < items; ++i) widths << u"対象商品名称"_s;
    widths << u"対象商品"_s;   // the last serves every column after the items
    form.DBGrid1->SetColumnSamples(widths);
    form.DBGrid1->SetTable(empty);
    // The form owns the label; the pointer is returned so that a report can hide the note.
    auto* label = new QLabel(note, &form);
    label->setObjectName(u"Note"_s);
    // Two lines beneath the cast picker, right of the kinds.
    label->setGeometry(972, 36, 256, 48);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
