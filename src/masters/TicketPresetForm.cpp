/*
 * Edits the fixed set of discount tickets on top of the master form. The constructor ties each
 * input to a column of the ticket table, and the row's "Method" value then decides which inputs
 * matter: ShowMethod applies that to the inputs, CheckRow to the check before a row is accepted.
 * Both ask DiscountFields, so the two cannot disagree about a method.
 */
#include "masters/TicketPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "masters/MClassDiscountModel.h"
#include "model/TicketDataModule.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

const QString TicketRateRangeText = u"割引率は0～100％の範囲で入力してください。"_s;

// Codes start at 0, so the last one is TicketCount - 1. The closing callbacks keep a reference to
// the ticket module, which must outlive the form.
TTicketPresetForm::TTicketPresetForm(TTicketDataModule& tickets, TSocketDataModule* sockets, QWidget* parent)
    : TMasterForm({.Name = u"TicketPresetForm"_s,
                   .Caption = u"割引券設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Codes = {0, TicketCount - 1, 0},
                   .Texts = {.ErrorPrefix = u"割引券登録で問題が発生しました。\r"_s}},
                  parent)
{
    SetTable(tickets.TicketPresetTable(),
             {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"割引券名称"_s, {.Share = 5}}});
    AddCodeField(u"Code"_s, u"コード"_s, 2);
    AddNameField(u"Name"_s, u"割引券名称"_s);
    QStringList methods;
    // Names go in by ascending method number, so a name's position in the list equals the number
    // DiscountFields takes.
    for (int m = 0; m < DiscountMethodCount; ++m) methods << DiscountMethodName(m);
    AddListField(u"Method"_s, u"割引方法"_s, methods);
    FLimit = AddNumberField(u"LimitQuantity"_s, u"枚数制限"_s, 2);
    FAmount = AddCurrencyField(u"Amount"_s, u"割引金額"_s, 7);
    FTime = AddNumberField(u"IncludeTime"_s, u"割引時間"_s, 3);
    AddUnit(FTime, u"分"_s);
    FRate = AddNumberField(u"Rate"_s, u"割引率"_s, 3);
    AddUnit(FRate, u"％"_s);
    FFractionUnit = AddListField(u"FractionUnit"_s, u"丸め単位"_s, FractionUnitLabels());
    FFractionOmit = AddListField(u"FractionOmit"_s, u"丸め処理"_s, FractionOmitLabels());
    AddCheckField(u"TaxFreeFlag"_s, u"消費税計算の対象から外す"_s);
    connect(&Model(), &TGridModel::CurrentChanged, this, &TTicketPresetForm::ShowMethod);
    connect(&Model(), &TGridModel::FieldChanged, this, &TTicketPresetForm::ShowMethod);
    connect(&Model(), &TGridModel::StateChanged, this, &TTicketPresetForm::ShowMethod);
    // The sales classes follow the tickets; only once they are stored is anyone told.
    AnnounceOnClose([&tickets] { tickets.CopyToUriageClass(); }, [&tickets] { tickets.LoadPreset(); }, sockets,
                    scTicketPreset);
}

// Runs after a move to another row, an edit or a state change, since each can bring a different
// method. Only the last argument depends on the method; both rounding inputs follow one flag and
// so change together.
void TTicketPresetForm::ShowMethod()
{
    const TDiscountFields f = DiscountFields(Model().Value(u"Method"_s).toInt());
    ShowField(FLimit, true, f.Amount || f.Rate || f.Time);
    ShowField(FAmount, true, f.Amount);
    ShowField(FTime, true, f.Time);
    ShowField(FRate, true, f.Rate);
    ShowField(FFractionUnit, true, f.Rounding);
    ShowField(FFractionOmit, true, f.Rounding);
}

bool TTicketPresetForm::CheckRow()
{
    // The rate counts only where the method uses one, so a value left over from an earlier method
    // does not block the row. 100 passes, 101 is refused.
    if (DiscountFields(Model().Value(u"Method"_s).toInt()).Rate && Model().Value(u"Rate"_s).toInt() > 100) {
        Refuse(TicketRateRangeText, FRate);
        return false;
    }
    return true;
}
