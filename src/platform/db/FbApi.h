#pragma once
// Plumbing shared by the db classes: the client's master interfaces, owning holders for its
// reference-counted interfaces and the one conversion of a failed status into EDatabaseError.
// Private to src/platform/db.

#include "platform/db/Database.h"

#include <firebird/Interface.h>
#include <memory>

namespace FbApi {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// Owns one reference. Calls that end an interface on success (commit, rollback, detach,
// close, free, dropDatabase) release it themselves: Forget() the holder after them.
struct TReleaser {
    template <class T> void operator()(T* p) const { p->release(); }
};
template <class T> using THolder = std::unique_ptr<T, TReleaser>;
template <class T> void Forget(THolder<T>& holder) { (void)holder.release(); }

// Status vectors and parameter-block builders are disposed, not released.
struct TDisposer {
    template <class T> void operator()(T* p) const { p->dispose(); }
};
using TXpbHolder = std::unique_ptr<Firebird::IXpbBuilder, TDisposer>;

[[noreturn]] void Raise(Firebird::IStatus* status);
// Raises one of the client's own codes with its standard text and optional numeric arguments.
[[noreturn]] void Raise(int gdsCode, std::initializer_list<intptr_t> numbers = {});

// Runs call(status) with a throwing status wrapper; a Firebird failure leaves as EDatabaseError.
template <class F> decltype(auto) Guarded(F&& call)
{
    std::unique_ptr<Firebird::IStatus, TDisposer> status(Master()->getStatus());
    Firebird::ThrowStatusWrapper wrapper(status.get());
    try {
        return call(&wrapper);
    } catch (const Firebird::FbException& e) {
        Raise(e.getStatus());
    }
}

TXpbHolder NewXpb(Firebird::ThrowStatusWrapper* st, unsigned kind);
void InsertString(Firebird::ThrowStatusWrapper* st, Firebird::IXpbBuilder* xpb, unsigned char tag,
                  const QString& value);

} // namespace FbApi
