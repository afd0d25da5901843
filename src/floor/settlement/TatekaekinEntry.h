#pragma once
// Money advanced for the guests of a table (tobacco bought, a taxi paid): rows of
// "MeisaiTatekae" by item ("TatekaeKind") and amount, stamped now. Each addition and deletion
// is a unit of work of its own; the settlement repays the sum and books it in the cash book.

#include "floor/settlement/PresetButtons.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TDatabase;

struct TTatekaeRow {
    qint64 KeyNo = 0;
    int KindCode = 0;
    QString KindName;
    Currency Amount;
    QDateTime DateTime;
};

class TTatekaekinEntry {
public:
    TTatekaekinEntry(TDatabase& db, int rptr);

    // The items with a code above 0, by code (value = the code).
    std::vector<TPresetRow> LoadTatekaeKinds() const;
    // The table's rows in the order they were added.
    std::vector<TTatekaeRow> Rows() const;

    // Adds a row and returns ""; or returns why not ("品名を選択してください",
    // "金額を入力してください"), with nothing written. kindCode 0: no item chosen.
    QString Add(int kindCode, Currency amount);
    void Delete(qint64 keyNo);

private:
    TDatabase& FDb;
    int FRptr;
};
