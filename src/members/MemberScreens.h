#pragma once
// The members subsystem's entries in the registries: the member register and the member
// search of the report and member menu (rsMemberEntry, rsExtractMember) and the visit points
// and the mailbox check of the operations menu (omVisitPoint, omMailReceive), each given its
// modules from the set; the search opens the member mail and its error list.

class TDataModules;
class TReportScreens;
struct TMainScreenServices;

void RegisterMemberScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules);
