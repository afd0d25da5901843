#pragma once
// The postal database "POSTADDR.FDB" beside the main database, read only: a 7-digit postal
// code to its addresses, the beginning of an address to its postal codes. Lines read
// "%0.7d " + city + town; the picked line gives back the address or the code.
//
//     TDatabase postal;
//     AttachPostAddressDatabase(postal, mainDb);
//     TPostAddressBook book(postal);
//     const QStringList lines = book.AddressLines(u"1000005"_s);   // "1000005 千代田区丸の内"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class TDatabase;

// The postal database's name for the main database's (a local path or "host:path"): the
// file part "Orvan3.FDB" or "Orvan4.FDB" (any case) becomes "POSTADDR.FDB"; a main database
// of another file name still gets "POSTADDR.FDB" in its folder, never its own name.
QString PostAddressDatabaseName(const QString& mainDatabaseName);

// No postal data beside the main database: the club has not loaded it yet. Its text says so in
// the system's words and where the steps to load it are.
class EPostalDataMissing : public std::runtime_error {
public:
    EPostalDataMissing();
    static const QString Text;
};

// Opens the postal database of mainDb with mainDb's account. Throws EPostalDataMissing when
// there is none, EDatabaseError for any other failure.
void AttachPostAddressDatabase(TDatabase& postal, const TDatabase& mainDb);

class TPostAddressBook {
public:
    // Loads the city list (every "CityName" row in reading order) in a read-only unit.
    explicit TPostAddressBook(TDatabase& postal);

    // The lines of the town rows of a postal code (the caller has taken out its first "-").
    QStringList AddressLines(const QString& zipCode) const;
    // The lines of the towns whose name begins as the address does after its prefecture and
    // city (cut before the first block number); none when no city is found.
    QStringList ZipLines(const QString& address) const;

    // The address of a picked line: city and town, without note or catch-all phrase.
    static QString AddressOfLine(const QString& line);
    // The postal code of a picked line: "nnn-nnnn".
    static QString ZipOfLine(const QString& line);
    // The address without its prefecture and cut before the first block number.
    static QString WithoutPrefecture(const QString& address);
    // The text after the first "県", else after the first of "東京都", "大阪府", "京都府",
    // "北海道"; the text itself without any.
    static QString RemovePrefecture(const QString& address);
    // The town names of a postal code as stored.
    QStringList TownNames(int zip) const;

    // The city whose name the text begins with (the first 2, 3 … 10 characters tried in
    // turn); -1 when none.
    int CityCodeOf(const QString& text, QString& cityName) const;
    QString CityName(int code) const;

private:
    struct TCity {
        int Code = 0;
        QString Name;
    };
    QString Line(int zip, const QString& city, const QString& town) const;

    TDatabase& FPostal;
    std::vector<TCity> FCityList;
};
