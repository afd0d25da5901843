/*
 * Reads the descriptions once at construction, collects additions in memory and writes them back
 * only on Save.
 */
#include "devices/cash/MemoHistory.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <stdexcept>

TMemoHistory::TMemoHistory(const QString& FileName, const QStringList& Defaults) : FFileName(FileName)
{
    QFile file(FileName);
    // A file that opens but is empty gives an empty history, not Defaults.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        FItems = Defaults;
        return;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty()) FItems << line;
    }
}

bool TMemoHistory::Add(const QString& Memo)
{
    if (Memo.isEmpty() || FItems.contains(Memo)) return false;
    FItems << Memo;
    return true;
}

void TMemoHistory::Save() const
{
    // QSaveFile replaces the old file only at commit, so a failed write leaves it intact.
    QSaveFile file(FFileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString& item : FItems) out << item << '\n';
        // The stream's buffer must reach the file before commit.
        out.flush();
        if (file.commit()) return;
    }
    throw std::runtime_error((FFileName + QStringLiteral(": ") + file.errorString()).toStdString());
}
