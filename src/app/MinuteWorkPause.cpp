#include "app/MinuteWorkPause.h"

namespace {
// Screens run on the user-interface thread only, one inside another at most.
int GPauses = 0;
}

TMinuteWorkPause::TMinuteWorkPause() { ++GPauses; }

TMinuteWorkPause::~TMinuteWorkPause() { --GPauses; }

bool TMinuteWorkPause::Paused() { return GPauses > 0; }
