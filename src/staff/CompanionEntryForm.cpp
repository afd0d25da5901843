/*
 * Configures the shared person entry form for casts: the constructor hands TPersonEntryForm the
 * table, the texts and the delete question, and marks the people as not staff. It adds no
 * behaviour of its own.
 */
#include "staff/CompanionEntryForm.h"

using namespace Qt::StringLiterals;

TCompanionEntryForm::TCompanionEntryForm(TDatabase& db, TPersonRegisterServices services, QWidget* parent)
    : TPersonEntryForm(db,
                       {.Name = u"CompanionEntryForm"_s,
                        .Caption = u"キャスト登録"_s,
                        .Table = "Companion",
                        .Person = u"コンパニオン"_s,
                        .DeleteQuestion = u"コンパニオンを削除すると過去の指名情報などが検索できなくなります.\r"
                                          u"無効にするだけにしますか？（いいえで完全に削除されます）"_s,
                        .RetireCaption = u"このキャストを無効にする"_s,
                        .Staff = false},
                       std::move(services), parent)
{
}
