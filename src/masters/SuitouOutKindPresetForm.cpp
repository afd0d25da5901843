/*
 * Sets up the master screen for the cash-out kinds: the base form receives the code range, the
 * fixed codes and the messages, and the constructor then gives it the table, the grid columns and
 * the edit fields. The cost kind is stored as a number but shown and chosen as text, through a
 * pair of handlers. RowChanged adapts the name field and the note to the current row.
 */
#include "masters/SuitouOutKindPresetForm.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TSuitouOutKindPresetForm::TSuitouOutKindPresetForm(TDatabase& db, QWidget* parent, std::function<void()> kindsPosted)
    : TMasterForm({.Name = u"SuitouOutKindPresetForm"_s,
                   .Caption = u"出金項目設定"_s,
                   .Codes = {2, 97, 2},
                   .FixedCodes = {0, 1, 98, 99},
                   .Texts = {.DeleteQuestion = u"この項目を削除しますか？"_s,
                             .RangeExhausted = u"これ以上項目を追加できません。"_s,
                             .Duplicate = u"その項目コードは既に登録されています"_s,
                             .ErrorPrefix = u"出金項目登録で問題が発生しました。\r"_s}},
                  parent)
{
    auto table = std::make_unique<TMasterTable>(db, "SuitouOutKind");
    // The position in this list is the stored value, 食材 being 2, so moving or inserting an entry
    // would change what rows already stored mean; a new kind belongs at the end.
    const QStringList costKinds{u"－－"_s, u"酒代"_s, u"食材"_s, u"外注"_s, u"その他"_s};
    // A cost kind outside the list shows as "－－"; a text not in it stores 0.
    table->SetTextHandler(u"CostKind"_s, {[costKinds](const QVariant& v) {
                                              const int i = v.toInt();
                                              return i >= 0 && i < costKinds.size() ? costKinds[i] : costKinds[0];
                                          },
                                          [costKinds](const QString& text) {
                                              // indexOf gives -1 for an unknown text, which max
                                              // raises to 0.
                                              return QVariant(std::max(0, int(costKinds.indexOf(text))));
                                          }});
    SetTable(std::move(table), {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}},
                                {u"Name"_s, u"項目名"_s, {.Share = 3}},
                                {u"CostKind"_s, u"経費分類"_s, {.Share = 2}}});
    AddCodeField(u"Code"_s, u"項目コード"_s, 2);
    AddNameField(u"Name"_s, u"項目名"_s);
    AddListField(u"CostKind"_s, u"経費分類"_s, costKinds);
    FixedNote = AddNote(u"＊この項目はシステムで固定されています"_s);
    FixedNote->setObjectName(u"FixedNote"_s);
    // The screen finishes only once closing has committed (a failed close keeps it open).
    if (kindsPosted) connect(this, &QDialog::finished, this, [post = std::move(kindsPosted)] { post(); });
}

void TSuitouOutKindPresetForm::RowChanged()
{
    // The system's own kinds: shown, never renamed nor deleted.
    const bool fixed = Model().Current() >= 0 && !RowDeletable();
    // With no current row, fixed is false: the note is hidden and the name field keeps its normal
    // look.
    FixedNote->setVisible(fixed);
    NameField()->setReadOnly(fixed);
    NameField()->setBackgroundRole(fixed ? QPalette::ToolTipBase : QPalette::Base);
    // The fill makes the field paint the background role set above, and it is switched off again
    // for rows that can be edited.
    NameField()->setAutoFillBackground(fixed);
}
