/*
 * Sets up the shared kind-entry dialog with the captions and options for discount tickets, and
 * hands it a ticket entry bound to one table's bill.
 */
#include "floor/settlement/TicketEntryForm.h"

#include "devices/DataModules.h"
#include "floor/settlement/TicketEntry.h"

using namespace Qt::StringLiterals;

TTicketEntryForm::TTicketEntryForm(TDataModules& modules, QWidget* parent)
    : TKindEntryForm({.FormName = u"TicketEntryForm"_s,
                      .Caption = u"割引券入力"_s,
                      .KindLabel = u"割引券種別"_s,
                      .NoKinds = u"割引券が設定されていません。"_s,
                      .FunctionKeys = true,
                      .RefreshAtOnce = true},
                     parent),
      FModules(modules)
{
}

int TTicketEntryForm::ExecTicketEntry(int rptr)
{
    // A new entry is made for each call because the table number is fixed in it; Run takes over
    // its ownership.
    return Run(std::make_unique<TTicketEntry>(FModules.Tickets(), FModules.Uriage(), rptr));
}
