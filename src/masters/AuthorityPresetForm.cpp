/*
 * Lists the Authority rows in code order and lets the user change only the level of each. The row
 * holds the level as a number, while the screen shows a name; AuthorityLevelName and
 * AuthorityLevelOf convert between the two. The base form runs the grid and the fields from the
 * query, columns and write function given here.
 */
#include "masters/AuthorityPresetForm.h"

#include "masters/AuthorityRules.h"
#include "platform/db/TransactionScope.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TAuthorityPresetForm::TAuthorityPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"AuthorityPresetForm"_s,
                   .Caption = u"処理権限レベル設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true},
                   .Texts = {.ErrorPrefix = u"処理権限レベルの登録で問題が発生しました。\r"_s},
                   .PostOnClose = true},
                  parent)
{
    const QString level = u"AuthorityLevel"_s;
    SetQuery(db,
             {.Sql = u"SELECT \"Code\", \"CaptionName\", \"AuthorityLevel\" FROM \"Authority\" ORDER BY \"Code\""_s,
              .Key = {u"Code"_s},
              .Write =
                  [&db](const TGridRecord& before, const TGridRecord& after) {
                      TTransactionScope scope(db);
                      TQuery q(scope.Transaction(),
                               u"UPDATE \"Authority\" SET \"AuthorityLevel\" = :LEVEL WHERE \"Code\" = :OLD_CODE"_s);
                      q.Param(u"LEVEL"_s).SetInteger(after.value(u"AuthorityLevel"_s).toInt());
                      // The key is taken from the record as it was before the edit, so the update
                      // finds the stored row.
                      q.Param(u"OLD_CODE"_s).SetInteger(before.value(u"Code"_s).toInt());
                      q.Execute();
                      scope.Commit();
                  },
              .Texts = {{level, {[](const QVariant& v) { return AuthorityLevelName(v.toInt()); },
                                 [](const QString& t) { return QVariant(AuthorityLevelOf(t)); }}}}},
             {{u"CaptionName"_s, u"処理名（ボタン表示名）"_s, {.Share = 32}},
              {level, u"許可権限レベル"_s, {.Share = 12}}});
    QLineEdit* name = AddTextField(u"CaptionName"_s, u"処理名"_s);
    // The name is for reading only, and ClickFocus keeps it out of the Tab order.
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::ClickFocus);
    name->setMinimumWidth(300);
    QComboBox* levels = AddListField(level, u"許可権限レベル"_s, AuthorityLevelNames());
    SetFirstField(levels);
    connect(DBGrid1, &QAbstractItemView::clicked, levels, [levels] { levels->setFocus(); });
    // A stored level outside 0 to 3 shows as "制限なし" and is stored as 0 once chosen.
    connect(&Model(), &TGridModel::CurrentChanged, levels, [this, levels, level] {
        // Applies when a row is current but the list has no matching entry. Blocking the signals
        // keeps this display change from being taken for a user's choice, so merely moving to the
        // row does not alter it.
        if (levels->currentIndex() < 0 && Model().Current() >= 0) {
            const QSignalBlocker quiet(levels);
            levels->setCurrentIndex(0);
        }
    });
}
