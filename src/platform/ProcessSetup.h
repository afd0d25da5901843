#pragma once
// What every program of the system (orvan4, the tests, the benchmarks) sets up first, before
// its application object, so that all of them run under the same conditions.

// Fixes the time zone for the process: with TZ unset glibc re-reads the zone file at every
// local-time conversion, which makes the seat charge of a floor about twelve times slower.
void PrepareProcess();
