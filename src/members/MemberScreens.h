#pragma once
// The members subsystem's entries in the screen registry: the member register of the report
// and member menu (rsMemberEntry) and the visit points of the operations menu (omVisitPoint),
// each given its modules from the set.

class TDataModules;
struct TMainScreenServices;

void RegisterMemberScreens(TMainScreenServices& screens, TDataModules& modules);
