/*
 * Keeps one settlement form built ahead for the next settlement; the used one is deleted and its
 * replacement made later, from the event loop.
 */
#include "floor/settlement/CheckOutFormStock.h"

#include "floor/settlement/CheckOutForm.h"

#include <QTimer>

TCheckOutFormStock::TCheckOutFormStock(TDataModules& modules) : FModules(modules) {}

TCheckOutFormStock::~TCheckOutFormStock()
{
    delete FUsed.data();
}

int TCheckOutFormStock::ExecCheckOut(QWidget* owner, int rptr)
{
    std::unique_ptr<TCheckOutForm> form;
    if (FReady) {
        form = std::move(FReady);
        // The flags are passed again because setParent without them clears the window flags,
        // embedding the form in its owner.
        form->setParent(owner, form->windowFlags());
    } else {
        form = std::make_unique<TCheckOutForm>(FModules, owner);
    }
    const int result = form->ExecCheckOut(rptr);
    // Released while idle too, unless its owner went first and took it along.
    delete FUsed.data();
    FUsed = form.release();
    WhenIdle();
    return result;
}

void TCheckOutFormStock::WhenIdle()
{
    // FIdle as context cancels the pending call once it is destroyed.
    QTimer::singleShot(0, &FIdle, [this] {
        delete FUsed.data();
        if (!FReady) FReady = TCheckOutForm::MadeAhead(FModules);
    });
}
