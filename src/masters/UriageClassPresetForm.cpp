/*
 * Sets up a master form on the bill module's own table of sales classes, whose rows can be edited
 * but neither added nor deleted.
 */
#include "masters/UriageClassPresetForm.h"

#include "model/UriageDataModule.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

TUriageClassPresetForm::TUriageClassPresetForm(TUriageDataModule& uriage, QWidget* parent)
    : TMasterForm({.Name = u"UriageClassPresetForm"_s,
                   .Caption = u"売上区分設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Texts = {.ErrorPrefix = u"売上区分登録で問題が発生しました。\r"_s}},
                  parent)
{
    SetTable(uriage.UriageClassTable(), {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}},
                                         {u"Name"_s, u"売上区分名"_s, {.Share = 3}},
                                         {u"Tax1Flag"_s, u"税区分"_s, {.Share = 2}}});
    AddCodeField(u"Code"_s, u"コード"_s, 4);
    AddNameField(u"Name"_s, u"売上区分名"_s);
    // The tax kind is made the form's first field, although the code and the name are added before
    // it.
    SetFirstField(AddListField(u"Tax1Flag"_s, u"税区分"_s, QStringList{u"非課税"_s, u"外税"_s, u"内税"_s}));
}
