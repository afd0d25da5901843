#pragma once
// "追加来店": a further party joins a staying table. The newcomers' dialog and, when the
// advance is taken at arrival, the advance dialog come first; only after both returned OK are
// the persons, the advance and card-fee lines, the newcomers' dated guest sets (their
// nominations of a cast, the extension items of the sets they were charged beyond their own)
// and the orders of those nominations written, with the accompaniment mark, in one unit of
// work; the cast count and the log line follow the commit. Anything else leaves the table as
// it was. A failure is shown in the system's words.

class QWidget;
class TDatabase;
class TRoomInfoDataModule;
class TUriageDataModule;
struct TMainScreenServices;

// True when the newcomers joined (the caller opens order entry next).
bool RunAdditionalArrival(QWidget* owner, int rptr, TDatabase& db, TRoomInfoDataModule& rooms,
                          TUriageDataModule& uriage, const TMainScreenServices& screens);
