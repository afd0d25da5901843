#pragma once
// The postal customer barcode of a direct-mail address: "(" + 20 data characters + the check
// character + ")", from the postal code and the address after its town; no barcode for a code
// ending in "00" or an address whose town is not found.
//
//     CustomerBarcodeText(2630023, u"３丁目３０－８　郵便ビル４０３号"_s)   // "(26300233-30-8-403DDD5)"

#include <QString>
#include <QStringList>

class TPostAddressBook;

// The runs of kanji numerals directly before the block markers ("丁目", "番地" …) as digits.
QString ConvertKanjiNumerals(const QString& address);
// "0"-"9" 0 to 9, "-" 10, "A"-"H" 11 to 18, anything else 0.
int CustomerBarcodeCharValue(QChar c);
// The barcode of a postal code and the address left after its town.
QString CustomerBarcodeText(int zip, const QString& afterTown);
// The barcode of a postal code and a whole address: the prefecture removed, then everything
// up to the first town name of the code (note and catch-all phrase cut off) the address holds.
QString GetCustomerBarcode(const TPostAddressBook& book, int zip, const QString& address);
// The same with the code's town names already read.
QString GetCustomerBarcode(const QStringList& townNames, int zip, const QString& address);
