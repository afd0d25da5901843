#include "devices/SuitouDataModule.h"

#include "app/PromptService.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
TSuitouDataModule* Instance = nullptr;
}

TSuitouDataModule* SuitouDataModule()
{
    return Instance;
}

TSuitouDataModule::TSuitouDataModule(TDatabase& database) : FDatabase(database)
{
    Instance = this;
}

TSuitouDataModule::~TSuitouDataModule()
{
    if (Instance == this) Instance = nullptr;
}

qint64 TSuitouDataModule::AddExchangeLog(const QDateTime& DateTime, TDrawerStatus DrawerStatus)
{
    try {
        TTransactionScope scope(FDatabase);
        TQuery insert(scope.Transaction(),
                      u"INSERT INTO \"ExchangeLog\" (\"DateTime\", \"Amount\", \"Tanto\", \"Status\") "
                      u"VALUES (:DateTime, 0, NULL, :Status) RETURNING \"ReceiptNo\""_s);
        insert.Param(u"DateTime"_s).SetDateTime(IsZeroDateTime(DateTime) ? TClock::Now() : DateTime);
        insert.Param(u"Status"_s).SetInteger(int(DrawerStatus));
        insert.Execute();
        const qint64 key = insert.Field(u"ReceiptNo"_s).AsInteger();
        scope.Commit();
        return key;
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"両替記録ファイルの書き込み中にトラブル発生\r"_s + e.Message());
        return -1;
    }
}

void TSuitouDataModule::DeleteExchangeData()
{
    try {
        TTransactionScope scope(FDatabase);
        TQuery(scope.Transaction(), u"DELETE FROM \"ExchangeLog\""_s).Execute();
        scope.Commit();
    } catch (const EDatabaseError&) {
        // the data clear goes on; the scope has rolled back
    }
}
