#include "reports/monthly/GeppouMenuForm.h"

#include "app/SystemPreset.h"

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, GeppouScreenCount + 1> MenuCaptions{
    QString(),
    u"テーブル別売上月報"_s, u"日別売上月報"_s, u"売上総括月報"_s, u"商品売上月報"_s, u"区分別商品売上月報"_s,
    u"税金月報"_s, u"売掛金一覧表"_s, u"ポイント成績表"_s, u"日別ポイント成績表"_s, u"個別オーダーバック期間集計"_s,
    u"個別キャスト給与集計"_s, u"キャスト給与期間集計"_s, u"個別スタッフ給与集計"_s, u"スタッフ給与期間集計"_s,
    u"個別セット売上集計表"_s, u"売上実績集計"_s, u"キャストランク集計"_s, u"日払いリスト印刷"_s,
    u"売上総括月報(新)"_s, u"個別給与期間集計"_s, u"案内所売上集計"_s, u"月間ポイント比較グラフ"_s,
    u"月間キャスト出勤リスト"_s, u"暫定給比率"_s, u"キャスト成績CSV出力"_s, u"削除伝票一覧"_s, u"個別出退勤月報"_s,
    u"キャスト成績月報"_s, u"領収証発行履歴"_s, u"日別経費出金月報"_s, u"担当者別未収金リスト"_s,
    u"会計データCSV出力"_s, u"棚卸実在庫入力履歴"_s, u"キャスト別売上"_s, u"暫定損益計算表"_s,
};

} // namespace

TGeppouMenuForm::TGeppouMenuForm(const TMainScreenServices& screens, QWidget* parent)
    : TReportMenuForm(screens, u"月報印刷"_s, parent)
{
    setObjectName(u"GeppouMenuForm"_s);
    for (int n = 1; n <= GeppouScreenCount; ++n)
        if (n != rsCompanionSalaryCSVExport - rsGeppou) AddScreen(n, MenuCaptions[size_t(n)], TReportScreen(rsGeppou + n));
    // The terminal's option is read at each click.
    AddScreen(rsCompanionSalaryCSVExport - rsGeppou, MenuCaptions[rsCompanionSalaryCSVExport - rsGeppou],
              [] { return LocalPreset.OptionFlag[loNewSalaryCSVExport] ? rsCompanionSalaryCSVExportB : rsCompanionSalaryCSVExport; },
              {rsCompanionSalaryCSVExport, rsCompanionSalaryCSVExportB});
    if (!SystemPreset.GuideEnabled) Refuse(rsGuideReport - rsGeppou);
}
