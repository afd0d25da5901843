/*
 * Sets up the point rules on the general master form: the constructor declares the columns and
 * fields, and the model's signals call ShowMethod and ShowRate to keep the controls in step with
 * the current row. The discount rate has its own line edit, so its typing, checking and display
 * are handled here by hand. OpenLists fills FClassNames, which both the name column and the
 * rank-up list read. The point device belongs to no row and is saved only on closing.
 */
#include "masters/PointPresetForm.h"

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "model/ChargePreset.h"
#include "model/PointDataModule.h"
#include "model/QueryRows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Gives one decimal, padded to four characters: 12.5 becomes "12.5" and 1 becomes " 1.0". That
// leading blank is why ParsePointRate trims before it matches. A null rate shows as " 0.0".
QString RateText(const QVariant& rate) { return QString::asprintf("%4.1f", rate.toDouble()); }

} // namespace

// cmNone and any value not listed fall to the default, where every flag is false. cmStepBy, for
// example, uses the step amount and the points but not the percentage.
TPointFields PointFields(int method)
{
    switch (method) {
    case cmStepBy: return {.Enabled = true, .AddBase = true, .AddPoint = true};
    case cmRetio: return {.Enabled = true, .ChangeRate = true};
    case cmIncrement: return {.Enabled = true, .AddPoint = true};
    default: return {};
    }
}

std::optional<Currency> ParsePointRate(const QString& text)
{
    // One to four digits, then at most a point with one digit: "0" and "12.5" pass, while "12.",
    // ".5", "-1", "1.25" and "12345" do not.
    static const QRegularExpression amount(u"^[0-9]{1,4}(\\.[0-9])?$"_s);
    const QString t = text.trimmed();
    if (!amount.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const Currency rate = Currency::FromString(t, &ok);
    return ok ? std::optional<Currency>(rate) : std::nullopt;
}

TPointPresetForm::TPointPresetForm(TDatabase& db, TPointDataModule& points, TSocketDataModule* sockets, QWidget* parent)
    : TMasterForm({.Name = u"PointPresetForm"_s,
                   .Caption = u"ポイント処理設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Codes = {0, MemberClassCount - 1, 0},
                   .Texts = {.ErrorPrefix = u"ポイント処理設定の登録で問題が発生しました。\r"_s}},
                  parent),
      FPoints(points), FClassNames(MemberClassCount)
{
    // The class shows its name in the list: the key column read through the class names.
    auto table = std::make_unique<TMasterTable>(db, "PointPreset");
    // The names are looked up at the time of drawing, so those loaded later by OpenLists are
    // found. A code outside the class range gives an empty text, and the way back from text to
    // value yields nothing, as a name is not typed in here.
    table->SetTextHandler(u"MemberClass"_s, {[this](const QVariant& v) {
                                                 const int c = v.toInt();
                                                 return c >= 0 && c < MemberClassCount ? FClassNames[size_t(c)] : QString();
                                             },
                                             [](const QString&) { return QVariant(); }});
    SetTable(std::move(table), {{u"MemberClass"_s, u"コード"_s, {.Digits = 2, .Centred = true}},
                                {u"MemberClass"_s, u"会員区分名"_s, {.Share = 5}}});
    AddCodeField(u"MemberClass"_s, u"コード"_s, 2);
    FMethodList = AddListField(u"PointCalcMethod"_s, u"ポイント計算方法"_s,
                               QStringList{u"計算しない"_s, u"一定金額毎"_s, u"売上金額割合"_s, u"来店毎"_s});
    auto* defaultPoint = AddNumberField(u"DefaultPoint"_s, u"入会時初期ポイント"_s, 7);
    auto* object = AddListField(u"PointCalcObject"_s, u"ポイント対象項目"_s,
                                QStringList{u"すべて"_s, u"テーブル料のみ"_s, u"飲食＋商品料金"_s, u"飲食料金のみ"_s});
    TEditNumX* addBase = AddNumberField(u"AddBase"_s, u"単位金額"_s, 7);
    addBase->SetCommaDsp(true);
    // Separators need extra room: seven digits can become 1,234,567.
    addBase->setFixedWidth(addBase->width() + 24);
    FAddBase = addBase;
    FAddPoint = AddNumberField(u"AddPoint"_s, u"加算ポイント"_s, 7);
    FChangeRate = AddNumberField(u"ChangeRate"_s, u"ポイント換算率"_s, 3);
    AddUnit(FChangeRate, u"％"_s);
    auto* raiten = AddNumberField(u"RaitenPoint"_s, u"来店ポイント"_s, 7);

    FRateEdit = new QLineEdit(this);
    FRateEdit->setObjectName(u"DiscountRateEdit"_s);
    FRateEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    FRateEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Six characters are just enough for the longest rate accepted, 9999.9.
    FRateEdit->setMaxLength(6);
    FRateEdit->setFixedWidth(96);
    FRateEdit->installEventFilter(this);
    AddFieldRow(u"ポイント換金率 １ﾎﾟｲﾝﾄ"_s, FRateEdit);
    AddUnit(FRateEdit, u"円"_s);
    // textEdited fires for typing only, so ShowRate's setText does not write back to the row. Each
    // valid stage goes into the model at once: typing 12.5 stores 1, then 12, keeps 12 at "12."
    // and ends with 12.5. A text that is no rate yet only puts the row into editing.
    connect(FRateEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto rate = ParsePointRate(text))
            Model().SetValue(u"DiscountRate"_s, rate->ToDouble());
        else if (!Model().Editing())
            Model().Edit();
    });

    auto* nextPoint = AddNumberField(u"NextStepPoint"_s, u"ランクアップ条件 ポイント"_s, 7);
    AddUnit(nextPoint, u"以上"_s);
    auto* nextTime = AddNumberField(u"NextStepTime"_s, u"来店回数"_s, 7);
    AddUnit(nextTime, u"以上"_s);
    auto* nextCharge = AddCurrencyField(u"NextStepCharge"_s, u"累計売上"_s, 9);
    AddUnit(nextCharge, u"以上"_s);
    FNextClassList = AddListField(u"NextClass"_s, u"ランクアップ先会員区分"_s, TListItems{});
    // These are the fields ShowMethod switches. The method list is left out, since it must stay
    // usable when the chosen method disables all the others.
    FFieldsOfMethod = {defaultPoint, object, FAddBase, FAddPoint, FChangeRate, raiten,
                       FRateEdit, nextPoint, nextTime, nextCharge, FNextClassList};
    SetFirstField(FMethodList);

    // This terminal's point device, apart from the rows.
    FPointUnitList = new QComboBox(this);
    FPointUnitList->setObjectName(u"PointUnitList"_s);
    FPointUnitList->addItems({u"なし"_s, u"内部計算"_s, u"NATEC"_s});
    // The list position is itself the stored device value, so the order of the items must match
    // the constants from puNone to puCard. A stored value outside that range shows as puNone.
    FPointUnitList->setCurrentIndex(FPoints.PointUnit >= puNone && FPoints.PointUnit <= puCard ? FPoints.PointUnit : puNone);
    AddFieldRow(u"ポイント装置"_s, FPointUnitList);

    connect(&Model(), &TGridModel::CurrentChanged, this, [this] {
        ShowMethod();
        ShowRate();
    });
    // The rate is not refreshed here: doing so during typing would turn a "1" just entered into "
    // 1.0".
    connect(&Model(), &TGridModel::FieldChanged, this, &TPointPresetForm::ShowMethod);
    connect(&Model(), &TGridModel::StateChanged, this, [this](TDataSetState state) {
        ShowMethod();
        // While editing the field keeps what is being typed.
        if (state == dsBrowse) ShowRate();
    });
    // The chosen device is copied into FPoints before SavePreset, so the saved settings hold the
    // choice on screen.
    AnnounceOnClose(
        [this] {
            FPoints.PointUnit = FPointUnitList->currentIndex();
            FPoints.SavePreset();
        },
        [this] { FPoints.LoadPointPreset(); }, sockets, scPointPreset);
}

TPointPresetForm::~TPointPresetForm() = default;

void TPointPresetForm::OpenLists()
{
    const TQueryRows classes = TQueryRows::Read(
        Model().Database(), u"SELECT \"ClassCode\", \"Name\" FROM \"MemberClass\" ORDER BY \"ClassCode\""_s);
    // Old names are cleared first, so a class that is no longer in the table does not keep its
    // former name.
    std::fill(FClassNames.begin(), FClassNames.end(), QString());
    for (int r = 0; r < classes.Count(); ++r) {
        const qint64 code = classes.Field(r, u"ClassCode"_s).AsInteger();
        if (code >= 0 && code < MemberClassCount) FClassNames[size_t(code)] = classes.Field(r, u"Name"_s).AsString();
    }
    // Every class gets an item, also one without a name, which keeps an item's position equal to
    // its class code.
    FNextClassList->clear();
    for (int c = 0; c < MemberClassCount; ++c) FNextClassList->addItem(FClassNames[size_t(c)], c);
}

// Enabled applies to every listed field, while only three can also be hidden. With cmIncrement the
// points field shows and the step amount and percentage are hidden; with cmNone all three are
// hidden and the rest are disabled.
void TPointPresetForm::ShowMethod()
{
    const TPointFields f = PointFields(Model().Value(u"PointCalcMethod"_s).toInt());
    for (QWidget* field : FFieldsOfMethod) {
        bool visible = true;
        if (field == FAddBase) visible = f.AddBase;
        if (field == FAddPoint) visible = f.AddPoint;
        if (field == FChangeRate) visible = f.ChangeRate;
        ShowField(field, visible, f.Enabled);
    }
}

void TPointPresetForm::ShowRate() { FRateEdit->setText(RateText(Model().Value(u"DiscountRate"_s))); }

// The text put back is the model's rate, which already holds the last valid stage of the typing:
// "12." typed over another rate goes back to "12.0", not to the earlier rate.
bool TPointPresetForm::CheckRate()
{
    if (ParsePointRate(FRateEdit->text())) return true;
    ShowRate();
    return false;
}

bool TPointPresetForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FRateEdit) {
        // The focus is still on its way to another control during this event, so it is taken back
        // only once the event loop runs again. By then the form may have been closed, hence the
        // test for visibility.
        if (event->type() == QEvent::FocusOut && !CheckRate())
            QTimer::singleShot(0, FRateEdit, [this] {
                if (isVisible()) FRateEdit->setFocus();
            });
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is consumed in either case, so it does not reach the dialog. The focus moves
            // on only from a valid rate; otherwise the field stays active with the restored one.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (CheckRate()) focusNextChild();
                return true;
            }
        }
    }
    return TMasterForm::eventFilter(watched, event);
}
