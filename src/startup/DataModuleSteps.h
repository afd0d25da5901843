#pragma once
// The composition root of the data modules: each long-lived module made in the start-up's
// order, tied to the modules it calls on (the terminal notices among them), and added to the
// typed set (devices/DataModules.h) that screens and modules take theirs from. The start-up
// runs the steps under its splash with the floor screen's own step between the two halves; a
// test fixture or a benchmark creates them all at once.
//
//     TDataModules modules(db, settings);
//     CreateAllModules(modules);

#include "devices/DataModules.h"

#include <QString>
#include <functional>
#include <vector>

// One creation step: the class name the splash shows, and the creation of that module into
// the set, which returns the module. A failure throws and leaves the module out.
struct TDataModuleStep {
    QString ClassName;
    std::function<void*()> Create;
};

// The creation steps in the start-up's order: those the floor screen's creation may use, and
// those created after it. The set outlives its steps.
std::vector<TDataModuleStep> StepsBeforeMainForm(TDataModules& modules);
std::vector<TDataModuleStep> StepsAfterMainForm(TDataModules& modules);
// Runs every step in order (a fixture, a benchmark); a failure throws.
void CreateAllModules(TDataModules& modules);
