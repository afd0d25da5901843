#pragma once
// The description history of the cash-in and cash-out screens: a text file in the data
// folder, one description a line ("CashInMemo.txt", "CashOutMemo.txt").

#include <QString>
#include <QStringList>

class TMemoHistory {
public:
    // Loads FileName when it exists; otherwise the history is Defaults.
    TMemoHistory(const QString& FileName, const QStringList& Defaults = {});

    const QStringList& Items() const { return FItems; }
    // Adds a description not yet in the history; true when it was added.
    bool Add(const QString& Memo);
    // Replaces the file with the history. Throws std::runtime_error when it cannot be written.
    void Save() const;

private:
    QString FFileName;
    QStringList FItems;
};
