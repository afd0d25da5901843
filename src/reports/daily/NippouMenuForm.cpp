#include "reports/daily/NippouMenuForm.h"

#include "app/DataBaseModule.h"

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, NippouScreenCount + 1> Captions{
    QString(),
    u"売上総括日報(ﾚｼｰﾄ)"_s, u"商品売上日報(ﾚｼｰﾄ)"_s, u"時間帯別商品売上日報(ﾚ"_s, u"売上総括日報(帳票)"_s,
    u"テーブル別売上日報"_s, u"商品売上日報(帳票)"_s, u"例外処理記録表示"_s, u"現金出納日報印刷"_s,
    u"レシートジャーナル印刷"_s, u"テーブル別稼動日報"_s, u"担当別ポイント一覧"_s, u"担当別ポイント明細"_s,
    u"オーダーバック商品日報"_s, u"出退勤例外処理記録"_s, u"日別分割処理印字"_s, u"売上総括日報(新)"_s,
    u"キャスト出勤日報"_s, u"日払いリスト日報"_s, u"日別伝票一覧"_s, u"オーダーリスト"_s, u"キャスト成績日報"_s,
    u"会計リスト表示"_s, u"立替金日報"_s,
};

} // namespace

TNippouMenuForm::TNippouMenuForm(const TMainScreenServices& screens, quint8 terminalMode, QWidget* parent)
    : TReportMenuForm(screens, u"日報印刷"_s, parent)
{
    setObjectName(u"NippouMenuForm"_s);
    for (int n = 1; n <= NippouScreenCount; ++n) AddScreen(n, Captions[size_t(n)], TReportScreen(rsNippou + n));
    if (terminalMode == tmBack)
        for (int n : {1, 2, 3, 8, 9, 10}) Refuse(n);
}
