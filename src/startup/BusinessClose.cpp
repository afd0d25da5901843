/*
 * Ends the work of the floor screen, as a pause or as the end of the business day, and wipes the
 * business data on demand. Closing takes two steps: Ask puts the questions and returns a
 * TCloseDecision, or nullopt when the program is to stay open, and Close acts on that decision
 * without questioning it again. Close records and saves, but backup and power-off are only ordered
 * there, through flags on the database module. DataClear is separate: it runs its own backup at
 * once and leaves the closing to its caller.
 */
#include "startup/BusinessClose.h"

#include "app/AuthorityDataModule.h"
#include "app/CommonProcedures.h"
#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/forms/PassWordCheckForm.h"
#include "devices/DataModules.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"
#include "startup/BusinessDay.h"
#include "startup/ClientShutdownDialog.h"
#include "startup/DataClearQueryForm.h"
#include "startup/EndQueryDialog.h"
#include "startup/SalesStatus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace {

bool CounterTerminal(TSystemType role)
{
    // The two roles for which Close considers a backup; a client or pantry never orders one.
    return role == stStandAlone || role == stServer;
}

QString RoleWord(TSystemType role)
{
    // Each word ends in a space because AuditText appends the counts directly. A stand-alone
    // machine gets no word, so its text starts with the counts or stays empty.
    switch (role) {
    case stClient: return u"クライアント "_s;
    case stServer: return u"サーバー "_s;
    case stPantry: return u"パントリー "_s;
    case stStandAlone: break;
    }
    return {};
}

} // namespace

bool TBusinessClose::ConnectedToServer() const
{
    TSocketDataModule* sockets = FModules.Find<TSocketDataModule>();
    // No socket module counts as not connected, so such a terminal saves the floor itself in
    // Close.
    return sockets && sockets->ClientConnected();
}

void TBusinessClose::Audit(int code, const QString& text) const
{
    if (TReigaiDataModule* reigai = FModules.Find<TReigaiDataModule>()) reigai->SaveReigaiInfo(QDateTime(), code, text);
}

std::optional<TCloseDecision> TBusinessClose::Ask(bool shutDownRequest)
{
    TCloseDecision decision;
    // The default decision stands for the server's order: end of business, both counts zero.
    if (shutDownRequest) return decision;

    TDataBaseModule& module = DataBaseModule();
    {
        // The block destroys the dialog before the next question opens.
        TEndQueryDialog dialog(FOwner, module.TestStart());
        const int result = dialog.Execute();
        if (result == TEndQueryDialog::Cancel) return std::nullopt;
        decision.Kind = result == TEndQueryDialog::Pause ? TCloseKind::Pause : TCloseKind::EndOfBusiness;
    }
    TAuthorityDataModule* authority = FModules.Find<TAuthorityDataModule>();
    const QString operation = decision.Kind == TCloseKind::Pause ? u"EndProcess"_s : u"QuitProcess"_s;
    // Pausing and ending are separate privileges. A missing authority module refuses the close
    // just as an insufficient level does.
    if (!authority || !authority->AuthorityLevelCheck(operation)) return std::nullopt;

    const TRoomInfoDataModule& rooms = FModules.Rooms();
    // The bound is the last index, not a count, hence <=; with -1 the loop counts nothing.
    for (int rptr = 0; rptr <= FLastRoomIndex; ++rptr)
        if (rooms.GetRoomCondition(rptr) == rcStaying) ++decision.StayingTables;
    // A test start skips the question but keeps the count, which still reaches the audit text.
    if (decision.StayingTables > 0 && !module.TestStart()) {
        const bool cashier = module.TerminalMode() == tmNormal || module.TerminalMode() == tmLounge;
        const QString text = cashier ? u"未精算のデータがありますがよろしいですか？"_s
                                     : u"滞在中のテーブルがありますがよろしいですか？"_s;
        if (Prompt().Warning(text, mbYesNo | mbDefButton2) != idYes) return std::nullopt;
    }

    // Read once, so that the cast count, the business date and the clock-out time all rest on the
    // same moment, even if the day changes while the question is open.
    const QDateTime now = TClock::Now();
    decision.CastsOnDuty = TSalesStatus::CastsOnDuty(module.Database(), GetBusinessDate(now));
    if (decision.CastsOnDuty > 0) {
        const int answer = Prompt().Warning(u"退勤していないキャストがいます。\rこのまま一斉退勤させますか？\r"
                                            "はい:一斉退勤　いいえ:退勤させず終了　キャンセル:もどる"_s,
                                            mbYesNoCancel | mbDefButton3);
        if (answer == idCancel) return std::nullopt;
        // After a bulk clock-out the count drops to zero, so the audit text no longer mentions
        // casts. With No, or when no TaikinAll service is registered, the close goes on and the
        // count stays in the record.
        if (answer == idYes && MainScreenServices().TaikinAll) {
            const int count = MainScreenServices().TaikinAll(GetBusinessDate(now), now);
            OperationLog().WriteLogFile(QString::number(count) + u"名一斉退勤"_s);
            decision.CastsOnDuty = 0;
        }
    }
    return decision;
}

QString TBusinessClose::AuditText(const TCloseDecision& decision, bool counted) const
{
    // On a server with 3 staying tables and 2 casts on duty this gives "サーバー 滞在中件数:3出勤中キャスト:2".
    // Zero counts are left out, and with counted false only the role word remains.
    QString text = RoleWord(DataBaseModule().SystemType());
    if (!counted) return text;
    if (decision.StayingTables > 0) text += u"滞在中件数:"_s + QString::number(decision.StayingTables);
    if (decision.CastsOnDuty > 0) text += u"出勤中キャスト:"_s + QString::number(decision.CastsOnDuty);
    return text;
}

void TBusinessClose::SaveFloor() const
{
    // Every unit of work has stored its tables already: with the database away (its server
    // stopped, say) the close says so and goes on, the backup and the power-off included.
    try {
        TRoomInfoDataModule& rooms = FModules.Rooms();
        // Both saves share one try: if the first fails, the second is skipped and a single message
        // appears. Only database errors are caught; anything else leaves the close.
        rooms.SaveRoomInfo();
        rooms.SaveLateInEarlyOut(-1);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"テーブル情報の保存"_s));
    }
}

void TBusinessClose::ShutDownClients() const
{
    TSocketDataModule* sockets = FModules.Find<TSocketDataModule>();
    if (!sockets) return;
    // The wait that follows always takes the full three seconds, even if the clients are gone
    // sooner. It handles events in slices of up to 50 ms instead of sleeping, so this program
    // keeps responding meanwhile.
    TClientShutdownDialog(FOwner).Execute(*sockets);
    // The clients need a moment to close before the backup.
    const QDeadlineTimer wait(3000);
    while (!wait.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void TBusinessClose::Close(const TCloseDecision& decision, bool shutDownRequest, bool dataCleared)
{
    TDataBaseModule& module = DataBaseModule();
    const TSystemType role = module.SystemType();
    // Ask counts nothing when the server orders the shutdown, so the record then carries only the
    // role.
    const QString text = AuditText(decision, !shutDownRequest);

    // A pause returns inside this block and so never reaches the exit status below. A shutdown
    // request takes the end-of-business path whatever Kind says.
    if (decision.Kind == TCloseKind::Pause && !shutDownRequest) {
        Audit(2, text);
        OperationLog().WriteLogFile(u"業務一時停止"_s);
        // A connected client or pantry is done after its records; one cut off from its server goes
        // on and saves the floor itself.
        if ((role == stClient || role == stPantry) && ConnectedToServer()) return;
        SaveFloor();
        // The prompt stands last in the condition, so it opens only when all the checks before it
        // pass; a quiet close therefore pauses without a backup.
        if (CounterTerminal(role) && !module.TestStart() && !decision.Quiet
            && Prompt().Confirm(u"バックアップを行いますか？"_s, mbYesNo) == idYes) {
            TSocketDataModule* sockets = FModules.Find<TSocketDataModule>();
            if (role == stServer && sockets && sockets->ConnectionCount() > 0
                && Prompt().Warning(u"他の端末が稼動中の場合はバックアップに失敗する場合があります.\r"
                                    "他の端末を終了しますか？"_s,
                                    mbYesNo)
                       == idYes)
                ShutDownClients();
            // Ordered whichever way the question about the other terminals was answered; No only
            // leaves them running.
            module.SetDoBackup(true);
        }
        return;
    }

    Audit(3, text);
    OperationLog().WriteLogFile(u"業務終了"_s);
    if (CounterTerminal(role) && !dataCleared) {
        // A server tells its clients even when it was itself ordered to shut down, while the save
        // and backup below are left out in that case.
        if (role == stServer) ShutDownClients();
        if (!shutDownRequest && module.TerminalMode() != tmOrder) {
            SaveFloor();
            module.SetDoBackup(true);
        }
    } else if (!shutDownRequest && !ConnectedToServer()) {
        // Reached by clients and pantries, and by a counter terminal whose data was just cleared.
        SaveFloor();
    }
    // The power-off privilege is the system's to refuse at exit; the refusal is logged there.
    if (!dataCleared) module.SetExitStatus(role == stServer && shutDownRequest ? esRestart : esPowerOff);
}

bool TBusinessClose::DataClear(const QString& password)
{
    {
        TPassWordCheckForm prompt(FOwner);
        prompt.setWindowTitle(u"データ消去"_s);
        QString typed;
        // The comparison is exact, upper and lower case included. Cancelling and mistyping end
        // alike, with nothing deleted.
        if (prompt.EnterPassWord(typed) != mrOk || typed != password) return false;
    }
    bool clearJournal = false;
    bool clearReigai = false;
    {
        // The two choices are copied out before the dialog is destroyed, because the deletion
        // comes only after the backup.
        TDataClearQueryForm query(FOwner);
        if (!query.Execute()) return false;
        clearJournal = query.ClearJournal();
        clearReigai = query.ClearReigai();
    }
    // Nothing is deleted without a backup to go back to.
    if (!BackupDetached(FOwner, FModules, btClear)) return false;
    {
        const TWaitCursor busy;
        ClearBusinessData(DataBaseModule().Database(), clearJournal, clearReigai);
    }
    // An exception in the deletion skips these lines, so the record and log line appear only once
    // the clear has been committed.
    Audit(9001, u"データ消去"_s);
    OperationLog().WriteLogFile(u"データ消去"_s);
    Prompt().Info(u"データを消去しました。\rOrvan4を再起動してください。"_s);
    return true;
}

void TBusinessClose::ClearBusinessData(TDatabase& db, bool clearJournal, bool clearReigai)
{
    // One transaction spans all the deletions and is committed as the last step, so a failing
    // statement never reaches the commit.
    TTransactionScope scope(db);
    TTransaction& tr = scope.Transaction();
    const auto run = [&tr](const QString& sql) { TQuery(tr, sql).Execute(); };
    run(u"DELETE FROM \"Uriage\""_s);
    // Restarted together with the emptying of its table; with old rows left, the sequence could
    // hand out numbers they already hold.
    tr.ExecuteImmediate(u"ALTER SEQUENCE \"UriageSequence\" RESTART WITH 0"_s);
    run(u"DELETE FROM \"ReceiptReissueLog\""_s);
    tr.ExecuteImmediate(u"ALTER SEQUENCE \"ReceiptReissueLogSequence\" RESTART WITH 0"_s);
    run(u"DELETE FROM \"BillLog\""_s);
    run(u"DELETE FROM \"MemberCareer\""_s);
    // Members themselves stay; only their accumulated figures return to zero, matching the sales
    // and career rows deleted above.
    run(u"UPDATE \"Member\" SET \"Urikake\" = 0, \"Raiten\" = 0, \"Uriage\" = 0, \"Taizai\" = 0, \"Ninzuu\" = 0, "
        "\"SeisanPoint\" = 0, \"RaitenPoint\" = 0"_s);
    // SQL parameters cannot stand for table names, so the names are joined into the text; they
    // come only from this fixed list.
    for (const char* table : {"Suitou", "SimeShukkin", "TurisenIn", "Junbikin", "ExchangeLog", "Hibarai",
                              "StaffHibarai", "PointLog", "UsePointLog", "Kadou", "Kintai", "Shoji", "StaffKintai",
                              "StaffShoji", "SalaryAdjust", "KintaiReigai"})
        run(u"DELETE FROM \""_s + QString::fromLatin1(table) + u'"');
    if (clearReigai) run(u"DELETE FROM \"Reigai\""_s);
    if (clearJournal) {
        // Only entries printed before this moment go; a row with a later or a null PrintDateTime
        // does not match and stays.
        TQuery journal(tr, u"DELETE FROM \"ReceiptJournal\" WHERE \"PrintDateTime\" < :DateTime"_s);
        journal.Param(u"DateTime"_s).SetDateTime(TClock::Now());
        journal.Execute();
    }
    scope.Commit();
}

void TBusinessClose::DeleteQueuedReceipts()
{
    TReceiptModule* receipts = FModules.Find<TReceiptModule>();
    if (!receipts) return;
    // Stopped before the question, so that the queue does not go on printing while the operator
    // decides; any answer but Yes resumes it.
    receipts->Queue().Stop();
    if (Prompt().Confirm(u"印刷待ちのレシートを消去します。\r本当によろしいですか？"_s, mbYesNo | mbDefButton2) == idYes) {
        receipts->ClearReceiptQueue();
        return;
    }
    receipts->Queue().Resume();
}
