/*
 * Shows a MemberClass row in controls that are not bound to the model, and writes them back on
 * request. RowChanged copies the current row into a TValues and Show puts it into the controls.
 * Register goes the other way: Typed collects the controls, and the values are stored under the
 * typed code, which need not be that of the selected row. FWriting keeps the two directions apart,
 * since looking up the row to write can change the current row and so bring its old values over
 * the typed ones.
 */
#include "masters/MemberClassPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "schema/ColumnLimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Used for the input limit as well as for the check in Register, so that both agree.
constexpr int NameLength = 16;
}

TMemberClassPresetForm::TMemberClassPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"MemberClassPresetForm"_s,
                   .Caption = u"会員区分設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true, .CanCancel = false},
                   .Texts = {.ErrorPrefix = u"会員区分登録で問題が発生しました。\r"_s}},
                  parent)
{
    SetTable(std::make_unique<TMasterTable>(db, "MemberClass"),
             {{u"ClassCode"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"名称"_s, {.Share = 5}}});
    ExecButton->setText(u"登 録"_s);
    // The width grows with the digits: 24 + 14 * 2 = 52 pixels for the code, 66 for a three-digit
    // limit.
    auto number = [this](const char* name, int digits) {
        auto* edit = new TEditNumX(this);
        edit->setObjectName(QLatin1String(name));
        edit->SetFig(digits);
        edit->setFixedWidth(24 + 14 * digits);
        return edit;
    };
    // Makes a field for a fee, which cannot be negative.
    auto money = [this](const char* name) {
        auto* edit = new TEditCurrency(this);
        edit->setObjectName(QLatin1String(name));
        edit->SetFig(7);   // six digits and their separator
        edit->SetMinus(false);
        edit->setFixedWidth(120);
        return edit;
    };
    // The position in this list is the number stored in the unit columns: 0 なし, 1 日間, 2 ヶ月, 3 年間.
    // Reordering the entries would change the meaning of rows already stored.
    auto units = [this](const char* name) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(name));
        list->addItems({u"なし"_s, u"日間"_s, u"ヶ月"_s, u"年間"_s});
        return list;
    };
    CodeEdit = number("CodeEdit", 2);
    CodeEdit->SetZenkaku(true);
    CodeEdit->SetZeroDsp(true);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(u"NameEdit"_s);
    LimitToColumn(NameEdit, u"MemberClass"_s, u"Name"_s, NameLength);
    NameEdit->setMinimumWidth(320);
    AdmissionFeeEdit = money("AdmissionFeeEdit");
    MembershipFeeEdit = money("MembershipFeeEdit");
    AdmissionLimitEdit = number("AdmissionLimitEdit", 3);
    MembershipLimitEdit = number("MembershipLimitEdit", 3);
    AdmissionLimitUnitList = units("AdmissionLimitUnitList");
    MembershipLimitUnitList = units("MembershipLimitUnitList");
    AddFieldRow(u"コード"_s, CodeEdit);
    AddFieldRow(u"名称"_s, NameEdit);
    AddFieldRow(u"入会金"_s, AdmissionFeeEdit);
    AddFieldRow(u"入会金の期限"_s, AdmissionLimitEdit);
    AddFieldRow(QString(), AdmissionLimitUnitList);
    AddFieldRow(u"年会費"_s, MembershipFeeEdit);
    AddFieldRow(u"年会費の期限"_s, MembershipLimitEdit);
    AddFieldRow(QString(), MembershipLimitUnitList);
    SetFirstField(NameEdit);
    // Given in the order of the rows on screen, which differs from the order of creation, where
    // both fees come before both limits.
    BindFieldKeys({CodeEdit, NameEdit, AdmissionFeeEdit, AdmissionLimitEdit, AdmissionLimitUnitList,
                   MembershipFeeEdit, MembershipLimitEdit, MembershipLimitUnitList});
}

// Collects the controls without touching the model. A list with nothing selected has index -1,
// which becomes 0, なし.
TMemberClassPresetForm::TValues TMemberClassPresetForm::Typed() const
{
    return {.Code = int(CodeEdit->num()),
            .Name = NameEdit->text(),
            .AdmissionFee = AdmissionFeeEdit->Value(),
            .MembershipFee = MembershipFeeEdit->Value(),
            .AdmissionLimit = int(AdmissionLimitEdit->num()),
            .MembershipLimit = int(MembershipLimitEdit->num()),
            .AdmissionLimitUnit = std::max(0, AdmissionLimitUnitList->currentIndex()),
            .MembershipLimitUnit = std::max(0, MembershipLimitUnitList->currentIndex())};
}

// Writes to the controls only, so showing a row does not start an edit in the model.
void TMemberClassPresetForm::Show(const TValues& v)
{
    CodeEdit->Setnum(v.Code);
    NameEdit->setText(v.Name);
    AdmissionFeeEdit->SetValue(v.AdmissionFee);
    MembershipFeeEdit->SetValue(v.MembershipFee);
    AdmissionLimitEdit->Setnum(v.AdmissionLimit);
    MembershipLimitEdit->Setnum(v.MembershipLimit);
    AdmissionLimitUnitList->setCurrentIndex(v.AdmissionLimitUnit);
    MembershipLimitUnitList->setCurrentIndex(v.MembershipLimitUnit);
}

void TMemberClassPresetForm::RowChanged()
{
    // While Register is writing, the controls hold the input and must not be overwritten. Without
    // a current row they keep what they last showed.
    if (FWriting || Model().Current() < 0) return;
    const TGridModel& m = Model();
    Show({.Code = m.Value(u"ClassCode"_s).toInt(),
          .Name = m.Value(u"Name"_s).toString(),
          .AdmissionFee = Currency::FromDouble(m.Value(u"AdmissionFee"_s).toDouble()),
          .MembershipFee = Currency::FromDouble(m.Value(u"MembershipFee"_s).toDouble()),
          .AdmissionLimit = m.Value(u"AdmissionLimit"_s).toInt(),
          .MembershipLimit = m.Value(u"MembershipLimit"_s).toInt(),
          .AdmissionLimitUnit = m.Value(u"AdmissionLimitUnit"_s).toInt(),
          .MembershipLimitUnit = m.Value(u"MembershipLimitUnit"_s).toInt()});
}

bool TMemberClassPresetForm::Register()
{
    // Everything below works from this copy, so the values stored are those that were checked.
    const TValues v = Typed();
    // A refused name ends here, before the model is touched.
    if (const QString problem = NameProblem(u"名称"_s, v.Name, NameLength, true); !problem.isEmpty()) {
        Refuse(problem, NameEdit);
        return false;
    }
    // Keeps a second press from starting another save; it is enabled again below after success and
    // failure alike.
    ExecButton->setEnabled(false);
    // The fields keep what was typed while the row is found and written, and after a failure.
    FWriting = true;
    const bool saved = Save([&] {
        // The typed code decides which row is written. With class 3 selected and 5 typed, class 5
        // is updated, or added if it has no row, and class 3 stays as it was.
        if (!Model().Locate(u"ClassCode"_s, v.Code)) {
            Model().Insert();
            Model().SetValue(u"ClassCode"_s, v.Code);
        }
        Model().SetValue(u"Name"_s, v.Name);
        Model().SetValue(u"AdmissionFee"_s, v.AdmissionFee.ToDouble());
        Model().SetValue(u"MembershipFee"_s, v.MembershipFee.ToDouble());
        Model().SetValue(u"AdmissionLimit"_s, v.AdmissionLimit);
        Model().SetValue(u"MembershipLimit"_s, v.MembershipLimit);
        Model().SetValue(u"AdmissionLimitUnit"_s, v.AdmissionLimitUnit);
        Model().SetValue(u"MembershipLimitUnit"_s, v.MembershipLimitUnit);
        Model().Post();
    });
    // A failed save can leave the row in edit. It is cancelled while FWriting is still set, so
    // that the return to the old values does not wipe out what was typed.
    if (!saved && Model().Editing()) Model().Cancel();
    FWriting = false;
    ExecButton->setEnabled(true);
    // After a failure the focus does not move to the list, and the input can be corrected.
    if (saved) DBGrid1->setFocus();
    return saved;
}
