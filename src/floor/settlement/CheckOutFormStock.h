#pragma once
// The settlement screen kept made between settlements. Opening it then costs the bill's reads
// and the texts they show, not the making of its ninety widgets: that is done while the floor
// waits for the staff, once the last settlement has closed, and so is the release of the form
// that served it. Each form serves one settlement; the first of the program's life is made as
// it opens.
//
//     TCheckOutFormStock stock(modules);
//     if (stock.ExecCheckOut(owner, rptr) == mrAddOrder) … order entry for the same table …

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;
class TCheckOutForm;
class TDataModules;

class TCheckOutFormStock {
public:
    explicit TCheckOutFormStock(TDataModules& modules);
    ~TCheckOutFormStock();
    TCheckOutFormStock(const TCheckOutFormStock&) = delete;
    TCheckOutFormStock& operator=(const TCheckOutFormStock&) = delete;

    // TCheckOutForm::ExecCheckOut on the form made ahead (or on one made now), owned by owner
    // while it is shown.
    int ExecCheckOut(QWidget* owner, int rptr);
    // A form is waiting.
    bool Ready() const { return bool(FReady); }

private:
    // Releases the last form and makes the next once the event loop is idle.
    void WhenIdle();

    TDataModules& FModules;
    std::unique_ptr<TCheckOutForm> FReady;
    QPointer<TCheckOutForm> FUsed;
    // The idle making's context: it goes with the stock.
    QObject FIdle;
};
