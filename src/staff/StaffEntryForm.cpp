/*
 * Builds the staff register by handing the shared person form a set of constants, among them the
 * table and the texts; it overrides nothing, so a change of behaviour belongs in the base class.
 */
#include "staff/StaffEntryForm.h"

using namespace Qt::StringLiterals;

TStaffEntryForm::TStaffEntryForm(TDatabase& db, TPersonRegisterServices services, QWidget* parent)
    : TPersonEntryForm(db,
                       {.Name = u"StaffEntryForm"_s,
                        .Caption = u"スタッフ登録"_s,
                        .Table = "Staff",
                        .Person = u"スタッフ"_s,
                        .DeleteQuestion = u"スタッフを削除すると過去の情報などが検索できなくなります.\r"
                                          u"無効にするだけにしますか？（いいえで完全に削除されます）"_s,
                        .RetireCaption = u"このスタッフを無効にする"_s,
                        .Staff = true},
                       std::move(services), parent)
{
}
