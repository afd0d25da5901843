#include "platform/db/Services.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseLocation.h"
#include "platform/db/FbApi.h"

#include <QFile>

using namespace Firebird;
using namespace FbApi;
using namespace Qt::StringLiterals;

namespace {

// Where the service runs and the database name as that machine sees it.
struct TServiceTarget {
    QString Manager;
    QString Database;
};

TServiceTarget ServiceTargetOf(const QString& databaseName)
{
    const TDatabaseLocation location = ParseDatabaseLocation(databaseName);
    return {location.ServiceManager(), location.Path};
}

// Starts the service action that fillStart writes, hands every output line to onLine and
// returns when the service has finished. A failure of the action arrives with the last query.
template <class F>
void RunService(const QString& databaseName, const TDatabaseLogin& login, const TServiceLineHandler& onLine,
                F&& fillStart)
{
    const TServiceTarget target = ServiceTargetOf(databaseName);
    Guarded([&](ThrowStatusWrapper* st) {
        TXpbHolder attach = NewXpb(st, IXpbBuilder::SPB_ATTACH);
        InsertString(st, attach.get(), isc_spb_user_name, login.User);
        InsertString(st, attach.get(), isc_spb_password, login.Password);
        THolder<IProvider> provider(Master()->getDispatcher());
        THolder<IService> service(provider->attachServiceManager(st, target.Manager.toUtf8().constData(),
                                                                 attach->getBufferLength(st),
                                                                 attach->getBuffer(st)));
        TXpbHolder start = NewXpb(st, IXpbBuilder::SPB_START);
        fillStart(st, start.get(), target.Database);
        service->start(st, start->getBufferLength(st), start->getBuffer(st));

        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32000);   // the service takes a 16-bit length
        for (bool more = true; more;) {
            service->query(st, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            const unsigned char* p = buffer.data();
            if (*p != isc_info_svc_line)
                break;
            const auto length = unsigned(p[1] | (p[2] << 8));
            // an empty line is the service's end of output
            more = length > 0;
            if (more && onLine)
                onLine(QString::fromUtf8(reinterpret_cast<const char*>(p + 3), qsizetype(length)));
        }
        service->detach(st);
        Forget(service);
    });
}

} // namespace

void BackupDatabase(const QString& databaseName, const QString& backupFile, const TServiceLineHandler& onLine,
                    const TDatabaseLogin& login)
{
    RunService(databaseName, login, onLine, [&](ThrowStatusWrapper* st, IXpbBuilder* spb, const QString& database) {
        spb->insertTag(st, isc_action_svc_backup);
        spb->insertString(st, isc_spb_dbname, QFile::encodeName(database).constData());
        spb->insertString(st, isc_spb_bkp_file, QFile::encodeName(backupFile).constData());
        spb->insertTag(st, isc_spb_verbose);
        // A backup reads every record; by default it also collects the garbage it passes, and
        // so would clean up after a crashed terminal as a sweep does (see Services.h).
        spb->insertInt(st, isc_spb_options, isc_spb_bkp_no_garbage_collect);
    });
}

void RestoreDatabase(const QString& backupFile, const QString& databaseName, bool replace,
                     const TServiceLineHandler& onLine, const TDatabaseLogin& login)
{
    RunService(databaseName, login, onLine, [&](ThrowStatusWrapper* st, IXpbBuilder* spb, const QString& database) {
        spb->insertTag(st, isc_action_svc_restore);
        spb->insertString(st, isc_spb_bkp_file, QFile::encodeName(backupFile).constData());
        spb->insertString(st, isc_spb_dbname, QFile::encodeName(database).constData());
        spb->insertTag(st, isc_spb_verbose);
        spb->insertInt(st, isc_spb_res_page_size, 4096);
        spb->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    });
}

int ValidateDatabase(const QString& databaseName, const TServiceLineHandler& onLine, const TDatabaseLogin& login)
{
    int faults = 0;
    const auto count = [&](const QString& line) {
        // "<object> : <n> ERRORS found" closes the report of each faulty table or index.
        if (line.contains(u"ERRORS found"_s)) ++faults;
        if (onLine) onLine(line);
    };
    RunService(databaseName, login, count, [&](ThrowStatusWrapper* st, IXpbBuilder* spb, const QString& database) {
        spb->insertTag(st, isc_action_svc_validate);
        spb->insertString(st, isc_spb_dbname, QFile::encodeName(database).constData());
    });
    return faults;
}

void SweepDatabase(const QString& databaseName, const TDatabaseLogin& login)
{
    RunService(databaseName, login, {}, [&](ThrowStatusWrapper* st, IXpbBuilder* spb, const QString& database) {
        spb->insertTag(st, isc_action_svc_repair);
        spb->insertString(st, isc_spb_dbname, QFile::encodeName(database).constData());
        spb->insertInt(st, isc_spb_options, isc_spb_rpr_sweep_db);
    });
}

