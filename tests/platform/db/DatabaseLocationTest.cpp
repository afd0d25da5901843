// A database name read as the Firebird client reads it: a file here or a database on a server.
#include "platform/db/DatabaseLocation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TLocationCase {
    const char* Label;
    QString Name;
    QString Server;    // empty: a file here
    QString Path;
    QString Manager;
};

std::ostream& operator<<(std::ostream& os, const TLocationCase& c) { return os << c.Label; }

class DatabaseLocationTest : public ::testing::TestWithParam<TLocationCase> {};

TEST_P(DatabaseLocationTest, ReadsTheNameAsTheClientDoes)
{
    const TLocationCase& c = GetParam();
    const TDatabaseLocation location = ParseDatabaseLocation(c.Name);
    EXPECT_EQ(location.Server, c.Server);
    EXPECT_EQ(location.Path, c.Path);
    EXPECT_EQ(location.OnServer(), !c.Server.isEmpty());
    EXPECT_EQ(location.ServiceManager(), c.Manager);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DatabaseLocationTest,
    ::testing::Values(
        // The usual server form: address, colon, the path on the server.
        TLocationCase{"HostAndPath", u"192.168.1.10:/var/lib/orvan4/Orvan4.FDB"_s, u"192.168.1.10"_s,
                      u"/var/lib/orvan4/Orvan4.FDB"_s, u"192.168.1.10:service_mgr"_s},
        // A host name and an alias of the server's databases.conf.
        TLocationCase{"HostAndAlias", u"server:employee"_s, u"server"_s, u"employee"_s, u"server:service_mgr"_s},
        // A server on another port: taken for a local file before, so its database was never created.
        TLocationCase{"HostPortAndPath", u"127.0.0.1/3051:/srv/Orvan4.FDB"_s, u"127.0.0.1/3051"_s,
                      u"/srv/Orvan4.FDB"_s, u"127.0.0.1/3051:service_mgr"_s},
        // The port given by service name.
        TLocationCase{"HostServiceAndPath", u"server/gds_db:/srv/Orvan4.FDB"_s, u"server/gds_db"_s,
                      u"/srv/Orvan4.FDB"_s, u"server/gds_db:service_mgr"_s},
        // IPv6 addresses hold colons: the bracket ends the address.
        TLocationCase{"Ipv6", u"[::1]:/srv/Orvan4.FDB"_s, u"[::1]"_s, u"/srv/Orvan4.FDB"_s, u"[::1]:service_mgr"_s},
        TLocationCase{"Ipv6AndPort", u"[fe80::1]/3051:/srv/Orvan4.FDB"_s, u"[fe80::1]/3051"_s, u"/srv/Orvan4.FDB"_s,
                      u"[fe80::1]/3051:service_mgr"_s},
        // The URL forms: an absolute path follows the slash after the host.
        TLocationCase{"InetUrlWithPort", u"inet://server:3051//srv/Orvan4.FDB"_s, u"inet://server:3051"_s,
                      u"/srv/Orvan4.FDB"_s, u"inet://server:3051/service_mgr"_s},
        TLocationCase{"InetUrlAlias", u"INET4://10.0.0.2/employee"_s, u"INET4://10.0.0.2"_s, u"employee"_s,
                      u"INET4://10.0.0.2/service_mgr"_s},
        // Files on this machine: absolute, relative, and a colon in a file name after a slash.
        TLocationCase{"AbsoluteFile", u"/home/u/.local/share/Orvan4/Data/Orvan4.FDB"_s, QString(),
                      u"/home/u/.local/share/Orvan4/Data/Orvan4.FDB"_s, u"service_mgr"_s},
        TLocationCase{"RelativeFile", u"Data/Orvan4.FDB"_s, QString(), u"Data/Orvan4.FDB"_s, u"service_mgr"_s},
        TLocationCase{"ColonAfterSlash", u"/data/a:b.fdb"_s, QString(), u"/data/a:b.fdb"_s, u"service_mgr"_s},
        TLocationCase{"ColonInRelativeFolder", u"./x/y:z.fdb"_s, QString(), u"./x/y:z.fdb"_s, u"service_mgr"_s},
        TLocationCase{"TwoSlashesBeforeColon", u"a/b/c:d.fdb"_s, QString(), u"a/b/c:d.fdb"_s, u"service_mgr"_s},
        TLocationCase{"LeadingColon", u":x.fdb"_s, QString(), u":x.fdb"_s, u"service_mgr"_s}),
    [](const ::testing::TestParamInfo<TLocationCase>& info) { return std::string(info.param.Label); });

} // namespace
