#pragma once
// Closing the floor screen is a business act: the end of the business day (the PC powers
// off) or a pause. Here are the close query's questions and what the closing records and
// saves, the data clear (the business data wiped after a password, a question and a backup)
// and the deletion of the receipts waiting to be printed.

#include <QString>
#include <optional>

class QWidget;
class TDataModules;
class TDatabase;

enum class TCloseKind { Pause, EndOfBusiness };

// What the close query decided and counted.
struct TCloseDecision {
    TCloseKind Kind = TCloseKind::EndOfBusiness;
    int StayingTables = 0;
    int CastsOnDuty = 0;
    bool Quiet = false;   // the program was told to end: nothing is asked
};

class TBusinessClose {
public:
    TBusinessClose(QWidget* owner, TDataModules& modules, int lastRoomIndex)
        : FOwner(owner), FModules(modules), FLastRoomIndex(lastRoomIndex)
    {
    }

    // The questions: the end-query dialog, the access level, the tables still staying, the
    // casts still on duty. nullopt keeps the program running. With shutDownRequest nothing is
    // asked: the business ends.
    std::optional<TCloseDecision> Ask(bool shutDownRequest);
    // The program closes: the audit record and the log line, the floor saved, the clients
    // told, the backup and power-off ordered as the decision, role and data clear demand.
    void Close(const TCloseDecision& decision, bool shutDownRequest, bool dataCleared);

    // Ctrl+Shift+C: the password, the question, the backup, then the deletions. True when the
    // data was cleared; the caller then closes the program without questions.
    bool DataClear(const QString& password);
    // The business data goes; masters, settings, members, stock and the floor stay.
    static void ClearBusinessData(TDatabase& db, bool clearJournal, bool clearReigai);

    // Ctrl+Shift+Q: every terminal's receipts waiting in the print queue, after a question.
    void DeleteQueuedReceipts();

private:
    QString AuditText(const TCloseDecision& decision, bool counted) const;
    void SaveFloor() const;
    void ShutDownClients() const;
    bool ConnectedToServer() const;
    void Audit(int code, const QString& text) const;

    QWidget* FOwner;
    TDataModules& FModules;
    int FLastRoomIndex;
};
