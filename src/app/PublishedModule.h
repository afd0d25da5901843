#pragma once
// Where the older accessors (RoomInfoDataModule(), ReigaiDataModule() …) find their module:
// the set of data modules that the program (or a test fixture) publishes
// (devices/DataModules.h) puts each module here once it is complete and takes it away before
// it goes. Modules built outside that set, such as a test's second terminal, stay out of
// sight. Only the set writes here; new code takes its modules through its constructor.

class TDataModules;

template <class T>
class TPublished {
public:
    // The published module, nullptr while there is none.
    static T* Module() { return FModule; }

private:
    friend class TDataModules;
    inline static T* FModule = nullptr;
};
