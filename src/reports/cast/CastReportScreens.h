#pragma once
// The cast reports in the report registry, by monthly menu button: the point ranking (8), the
// per-day point results (9), the set sales per cast (15), the cast rank report (17), the
// twelve-month point graph (22), the cast performance export (25: B on a terminal set to it,
// else A) and one cast's sales by day (34). A screen whose modules the
// set lacks stays unregistered.

class TDataModules;
class TReportScreens;

void RegisterCastReportScreens(TReportScreens& reports, TDataModules& modules);
