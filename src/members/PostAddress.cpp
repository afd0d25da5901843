/*
 * Looks up addresses by postal code and postal codes by address in a Firebird database of its own
 * beside the main one. The database is attached first; then the address book reads all cities into
 * memory once, and each later lookup reads only towns, in a short read-only transaction. Results
 * are lines of seven digits, a space, the city and the town. AddressOfLine and ZipOfLine take such
 * a line apart again, so they depend on the format Line writes.
 */
#include "members/PostAddress.h"

#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString PostFileName = u"POSTADDR.FDB"_s;
const TTxOptions ReadOnly{.ReadOnly = true};

} // namespace

QString PostAddressDatabaseName(const QString& mainDatabaseName)
{
    // The file part follows the last folder separator, or the server's colon.
    qsizetype cut = -1;
    // The rightmost separator of any kind wins: "server:C:\data\main.fdb" gives
    // "server:C:\data\POSTADDR.FDB", and "server:main" gives "server:POSTADDR.FDB". With no
    // separator cut stays -1 and the bare file name is left.
    for (const QChar separator : {u'/', u'\\', u':'})
        cut = std::max(cut, mainDatabaseName.lastIndexOf(separator));
    return mainDatabaseName.left(cut + 1) + PostFileName;
}

const QString EPostalDataMissing::Text =
    u"郵便番号データが読み込まれていません\rデータベースと同じフォルダに郵便番号データを読み込んでください\r（手順は説明書の「郵便番号データ」にあります）"_s;

EPostalDataMissing::EPostalDataMissing() : std::runtime_error(Text.toStdString()) {}

void AttachPostAddressDatabase(TDatabase& postal, const TDatabase& mainDb)
{
    try {
        postal.Attach(PostAddressDatabaseName(mainDb.DatabaseName()), mainDb.User(), mainDb.Password());
    } catch (const EDatabaseError& e) {
        // Firebird reports an I/O error when it cannot open the file, and that becomes the message
        // about missing data. Other failures, such as a refused login, go on unchanged.
        if (e.ErrorCode() == FbCode::IoError) throw EPostalDataMissing();
        throw;
    }
}

TPostAddressBook::TPostAddressBook(TDatabase& postal) : FPostal(postal)
{
    TTransactionScope scope(FPostal, ReadOnly);
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"CityName\" ORDER BY \"Kana\""_s);
    q.Open();
    // The names are trimmed because CityCodeOf compares them exactly with the typed text, where
    // trailing blanks would prevent a match.
    while (q.Next())
        FCityList.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString().trimmed()});
    q.Close();
    scope.Commit();
}

QString TPostAddressBook::CityName(int code) const
{
    for (const TCity& city : FCityList)
        if (city.Code == code)
            return city.Name;
    return {};
}

QString TPostAddressBook::Line(int zip, const QString& city, const QString& town) const
{
    // The code is stored as a number, so 600001 gets its leading zero back as "0600001". The names
    // are appended after arg, so a percent sign in them is not taken for a placeholder.
    return u"%1 "_s.arg(zip, 7, 10, QChar(u'0')) + city + town;
}

QStringList TPostAddressBook::AddressLines(const QString& zipCode) const
{
    bool ok = false;
    const int zip = zipCode.trimmed().toInt(&ok);
    QStringList lines;
    TTransactionScope scope(FPostal, ReadOnly);
    TQuery q(scope.Transaction(), u"SELECT \"NewZip\", \"TownName\", \"CityCode\" FROM \"TownName\" "
                                  "WHERE \"NewZip\" = :ZIP_CODE ORDER BY \"TownName\""_s);
    // Text that is not a plain number, such as "060-0001" with its hyphen, searches for 0.
    q.Param(u"ZIP_CODE"_s).SetInteger(ok ? zip : 0);
    q.Open();
    QString city;
    while (q.Next()) {
        // Every line names the city of the first row.
        if (lines.isEmpty())
            city = CityName(int(q.Field(2).AsInteger()));
        lines << Line(int(q.Field(0).AsInteger()), city, q.Field(1).AsString().trimmed());
    }
    q.Close();
    scope.Commit();
    return lines;
}

QString TPostAddressBook::RemovePrefecture(const QString& address)
{
    const qsizetype ken = address.indexOf(u'県');
    if (ken >= 0)
        return address.mid(ken + 1);
    // The four prefectures that do not end in 県. 東京都 has to come before 京都府: "東京都府中市" contains
    // both, and cutting at 京都府 would leave "中市" instead of "府中市".
    for (const QString& prefecture : {u"東京都"_s, u"大阪府"_s, u"京都府"_s, u"北海道"_s}) {
        const qsizetype at = address.indexOf(prefecture);
        if (at >= 0)
            return address.mid(at + prefecture.size());
    }
    return address;
}

QString TPostAddressBook::WithoutPrefecture(const QString& address)
{
    // The text ends at the first digit or space, half or full width: "東京都港区芝公園4-2-8" becomes
    // "港区芝公園".
    static const QRegularExpression blockNumber(u"[ 0-9　０-９]"_s);
    QString text = address;
    const qsizetype block = text.indexOf(blockNumber);
    if (block >= 0)
        text.truncate(block);
    return RemovePrefecture(text.trimmed());
}

QStringList TPostAddressBook::TownNames(int zip) const
{
    QStringList towns;
    TTransactionScope scope(FPostal, ReadOnly);
    TQuery q(scope.Transaction(), u"SELECT \"TownName\" FROM \"TownName\" WHERE \"NewZip\" = :ZIP_CODE"_s);
    q.Param(u"ZIP_CODE"_s).SetInteger(zip);
    q.Open();
    while (q.Next())
        towns << q.Field(0).AsString().trimmed();
    q.Close();
    scope.Commit();
    return towns;
}

int TPostAddressBook::CityCodeOf(const QString& text, QString& cityName) const
{
    // Tries the first 2, 3, up to 10 characters as a city name, so the shortest name that fits
    // wins. A text under two characters finds nothing and gives -1.
    for (int length = 2; length <= 10 && length <= text.size(); ++length) {
        const QString head = text.left(length);
        for (const TCity& city : FCityList)
            if (city.Name == head) {
                cityName = city.Name;
                return city.Code;
            }
    }
    cityName.clear();
    return -1;
}

QStringList TPostAddressBook::ZipLines(const QString& address) const
{
    const QString rest = WithoutPrefecture(address);
    QString city;
    const int code = CityCodeOf(rest, city);
    if (code < 0)
        return {};
    // The town is matched from its beginning, as typed: its own wildcards are taken literally.
    QString town = rest.mid(city.size());
    // The backslash is doubled first; done later, it would also double the ones just put before %
    // and _.
    town.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    QStringList lines;
    TTransactionScope scope(FPostal, ReadOnly);
    TQuery q(scope.Transaction(), u"SELECT \"NewZip\", \"TownName\" FROM \"TownName\" WHERE \"CityCode\" = :CITY_CODE "
                                  "AND \"TownName\" LIKE :TOWN_NAME ESCAPE '\\' ORDER BY \"NewZip\""_s);
    q.Param(u"CITY_CODE"_s).SetInteger(code);
    // An address that ends with the city leaves the town empty, and the pattern "%" then lists all
    // the city's towns.
    q.Param(u"TOWN_NAME"_s).SetString(town + u'%');
    q.Open();
    while (q.Next())
        lines << Line(int(q.Field(0).AsInteger()), city, q.Field(1).AsString().trimmed());
    q.Close();
    scope.Commit();
    return lines;
}

QString TPostAddressBook::AddressOfLine(const QString& line)
{
    // Without a space indexOf gives -1, and the whole line is kept.
    QString address = line.mid(line.indexOf(u' ') + 1);
    // Drops remarks that are no part of an address: "札幌市中央区以下に掲載がない場合" becomes "札幌市中央区".
    for (const QString& end : {u"（"_s, u"以下に掲載"_s}) {
        const qsizetype at = address.indexOf(end);
        if (at >= 0)
            address.truncate(at);
    }
    return address;
}

// Relies on the seven digits at the start: "0600001 …" gives "060-0001".
QString TPostAddressBook::ZipOfLine(const QString& line) { return line.left(3) + u'-' + line.mid(3, 4); }
