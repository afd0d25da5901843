#pragma once
// The CSV file of the members a search found ("会員番号" … "メールアドレス", 20 columns), in the
// search's order: the number as 8 digits unquoted, "なし" for no expiry, an empty field for a
// missing date, texts quoted with inner quotes doubled.
//
//     TCsvWriter csv;
//     WriteMemberCsv(csv, TMemberExtract(db).Search(conditions));
//     csv.Save(path);

class TCsvWriter;
class TQueryRows;

void WriteMemberCsv(TCsvWriter& csv, const TQueryRows& members);
