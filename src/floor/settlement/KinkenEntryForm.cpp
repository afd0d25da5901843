/*
 * Supplies the voucher texts to the shared kind dialog and runs it for one table.
 */
#include "floor/settlement/KinkenEntryForm.h"

#include "devices/DataModules.h"
#include "floor/settlement/KinkenEntry.h"

using namespace Qt::StringLiterals;

TKinkenEntryForm::TKinkenEntryForm(TDataModules& modules, QWidget* parent)
    : TKindEntryForm({.FormName = u"KinkenEntryForm"_s,
                      .Caption = u"金券入力"_s,
                      .KindLabel = u"金券種別"_s,
                      .NoKinds = u"金券が設定されていません。"_s,
                      .FunctionKeys = false,
                      .RefreshAtOnce = false},
                     parent),
      FModules(modules)
{
}

int TKinkenEntryForm::ExecKinkenEntry(int rptr)
{
    // The entry is bound to this rptr and handed over to Run, which keeps it for the dialog.
    return Run(std::make_unique<TKinkenEntry>(FModules.Kinken(), FModules.Uriage(), rptr));
}
