#pragma once
// The rows a new database starts with, and the small fixed-row operations that the
// upgrade chain shares with the creation.
//
// Every operation works on the given transaction (started when it is not active), commits
// on success and throws EDatabaseError on a database failure after rolling back.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TTransaction;

struct TUriageClassDefault {
    int Code;
    QString Name;
    int Tax1Flag;
};

struct TSeisanClassDefault {
    int Code;
    QString Name;
    bool Tsurisen;
};

struct TAuthorityDefault {
    int Code;
    QString FormName;
    QString CaptionName;
    int AuthorityLevel;
};

// The fixed sales classes (26) and settlement classes (25); the open bill restores missing
// rows from them as well.
const std::vector<TUriageClassDefault>& UriageClassDefaults();
const std::vector<TSeisanClassDefault>& SeisanClassDefaults();
// Every guarded screen and operation with its default level (80 records).
const std::vector<TAuthorityDefault>& AuthorityDefaults();
// Names of the cash-out kinds 0 to 6 of the first cash-out master.
const QStringList& SuitouOutKindDefaults();
// Numbered rows that the upgrade chain also gives to older databases: the member categories
// 1 to 20, the miscellaneous names 5 to 99 (kind 2) and the card fees of the classes 100 to 199.
std::vector<std::pair<int, QString>> MemberCategoryDefaults();
std::vector<std::pair<int, QString>> NumberedShojiNames();
std::vector<std::pair<int, int>> CreditCardFeeDefaults();
// The four cash-out kinds that always exist with these names: 0, 1, 98 and 99.
const std::vector<std::pair<int, QString>>& FixedSuitouOutKinds();

// Writes every initial row in one transaction. A failure rolls the whole transaction back
// (no initial row stays) and throws EDatabaseError whose message reads
// "初期データの作成に失敗しました" CR "TableName:" table CR "Code:" code CR text.
void WriteInitialData(TTransaction& tr);

// Inserts the authority rows whose code is missing; existing rows are never changed.
// What was inserted before a failure is committed, then the error passes on.
void AppendMissingAuthority(TTransaction& tr);
// Screens once had two rows under one form name (the materials, vendors and material classes
// of the settings menu and the stock menu): the older row goes, the other keeps the stricter
// level. Commits; errors pass to the caller. The pairs: the older code and the kept one.
const std::vector<std::pair<int, int>>& MergedAuthorityPairs();
void MergeDuplicateAuthority(TTransaction& tr);

// Makes the cash-out kind `code` exist with exactly `name`.
void EnsureSuitouOutKind(TTransaction& tr, int code, const QString& name);

// The guide office 0 "指定なし", when it is missing.
void WriteGuideMasterData(TTransaction& tr);

// The result levels 0 to 5 and 100 to 105 of the first result-level table, those missing
// (all or none).
void WriteResultLevelData(TTransaction& tr);

// Writes the default record of the cast back adjustment authority (code 20004).
void FixOrderBackAdjustAuthority(TTransaction& tr);
