#pragma once
// The CSV file of the members a search found ("会員番号" … "メールアドレス", 20 columns), in the
// search's order: the number as 8 digits unquoted, "なし" for no expiry, an empty field for a
// missing date, texts quoted with inner quotes doubled. The members are read and written one
// row at a time: with a writer to a file, memory does not grow with their number.
//
//     TCsvWriter csv(path);
//     WriteMemberCsv(csv, TMemberExtract(db).Search(conditions));
//     csv.Commit();

class TCsvWriter;
class TFoundMembers;

void WriteMemberCsv(TCsvWriter& csv, const TFoundMembers& members);
