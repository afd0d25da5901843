/*
 * Describes an export screen as data for TReportForm and adds the widgets the definition does not
 * cover. ExportReport comes first, with the frame and the work-time setting; SetUpExportScreen
 * then works on the opened form, whose grid must already exist.
 */
#include "reports/cast/CompanionExportScreen.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "reports/ReportGrid.h"

#include <QCheckBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace CastExport {

// The two setting functions keep a reference to settings, so that module must outlive the
// definition and every form run from it.
TReportDefinition ExportReport(const QString& name, const QString& csvCaption, int gridTop, TSystemPresetDataModule& settings)
{
    return {.Name = name,
            .Key = rsCompanionSalaryCSVExport,
            .Period = rpRange,
            .Frame = {.Size = {1366, 768},
                      .Run = {340, 8, 110, 64},
                      .Csv = {458, 8, 130, 64},
                      .Close = {1236, 8, 120, 64},
                      .GridTop = gridTop,
                      .Centred = false,
                      .Setting = {600, 4, 350, 26}},
            .CsvCaption = csvCaption,
            .OutputsWhenEmpty = false,
            .SettingBox = TReportDefinition::TSettingBox{
                .Caption = u"時給計算集計の端数時間を日毎に切り捨てる"_s,
                .Read = [&settings] { return settings.GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false); },
                .Write =
                    [&settings](bool ticked) {
                        // A failed store must not leave this function as an exception.
                        try {
                            settings.SetSharePreset(spWorkTimeFractionOmitDaily, ticked);
                        } catch (const std::exception& e) {
                            // The screen is closing; the setting stays as it was stored, and the
                            // log says why.
                            OperationLog().WriteLogFile(u"キャスト成績CSV出力 設定の保存に失敗しました "_s
                                                        + QString::fromStdString(e.what()));
                        }
                    }}};
}

QCheckBox* SetUpExportScreen(TReportForm& form, const QString& zeroCaption)
{
    // The setting box above starts at 4 and is 26 high, so it ends at 30 and this one fits below
    // it at 32.
    QCheckBox* zero = OptionBox(&form, zeroCaption, "CheckBox2", 600, 32);
    zero->setStyleSheet(u"color: red; font-weight: bold;"_s);
    auto* note = new QLabel(u"※ポイント・バックの数値は、修正後の数値が表示されています。売上調整分は含まれません。（売上調整処理確認の為）"_s, &form);
    note->setObjectName(u"Note"_s);
    note->setGeometry(8, 734, 1200, 28);
    form.DBGrid1->setObjectName(u"StringGrid1"_s);
    // The top set by the definition is kept and only the height follows from it: a top of 92 gives
    // 728 - 92 = 636, which ends the grid six pixels above the note at 734.
    const int top = form.DBGrid1->y();
    form.DBGrid1->setGeometry(8, top, 1350, 728 - top);
    return zero;
}

// The parent owns the box and deletes it.
QCheckBox* OptionBox(QWidget* parent, const QString& text, const char* name, int x, int y, int width)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x, y, width, 26);
    return box;
}


} // namespace CastExport
