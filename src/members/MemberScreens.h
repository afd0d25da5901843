#pragma once
// The members subsystem's entries in the screen registry: the member register and the member
// search of the report and member menu (rsMemberEntry, rsExtractMember) and the visit points
// of the operations menu (omVisitPoint), each given its modules from the set.

class TDataModules;
struct TMainScreenServices;

void RegisterMemberScreens(TMainScreenServices& screens, TDataModules& modules);
