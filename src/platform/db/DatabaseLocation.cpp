#include "platform/db/DatabaseLocation.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// "host" or "host/port" before the colon of the classic form: no further slash, nothing empty.
bool IsServerPart(const QString& part)
{
    static const QRegularExpression form(u"^(\\[[^\\]]+\\]|[^/\\[\\]]+)(/[^/]+)?$"_s);
    return !part.startsWith(u'.') && form.match(part).hasMatch();
}

} // namespace

QString TDatabaseLocation::ServiceManager() const
{
    if (Server.isEmpty()) return u"service_mgr"_s;
    return Server.contains(u"://"_s) ? Server + u"/service_mgr"_s : Server + u":service_mgr"_s;
}

TDatabaseLocation ParseDatabaseLocation(const QString& databaseName)
{
    static const QRegularExpression url(u"^((?:inet|inet4|inet6|wnet|xnet)://[^/]*)/(.*)$"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = url.match(databaseName); m.hasMatch())
        return {m.captured(1), m.captured(2)};

    // An IPv6 address holds colons of its own: the separating colon follows its bracket.
    const qsizetype from = databaseName.startsWith(u'[') ? databaseName.indexOf(u']') : 0;
    const qsizetype colon = from < 0 ? -1 : databaseName.indexOf(u':', from);
    if (colon > 0 && IsServerPart(databaseName.left(colon)))
        return {databaseName.left(colon), databaseName.mid(colon + 1)};
    return {QString(), databaseName};
}
