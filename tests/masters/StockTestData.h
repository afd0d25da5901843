/*
 * Puts stock rows into a test database through the builder and saves pictures of widgets.
 * Materials, vendors and recipes go in as single rows, while a purchase writes a header, reads its
 * number back and then adds the detail lines under that number. Detail costs are copied out of the
 * Material table, so a material has to be added, at the costs wanted, before a purchase names it.
 */
#pragma once
// Rows of the stock tests: materials, vendors, recipes and purchase slips in a line each.

#include "support/TestDataBuilder.h"

#include <QDate>
#include <QDir>
#include <QWidget>

// The defaults let a test set just the fields it cares about: with Code and Name alone, both costs
// are 0 and UnitLoose is 12.
struct TTestMaterial {
    int Code = 0;
    QString Name;
    double UnitCost = 0, LooseCost = 0, UnitLoose = 12;
    QString UnitName = QStringLiteral("ケース"), LooseName = QStringLiteral("本");
    QString Barcode = {};
};

inline void AddMaterial(TTestDataBuilder data, const TTestMaterial& m)
{
    // Both stocks start at 0. An empty Barcode goes in as an invalid QVariant, not as an empty
    // string.
    data.Row(QStringLiteral("Material"),
             {{QStringLiteral("Code"), m.Code}, {QStringLiteral("Name"), m.Name}, {QStringLiteral("MaterialClass"), 0},
              {QStringLiteral("UnitCost"), m.UnitCost}, {QStringLiteral("LooseCost"), m.LooseCost},
              {QStringLiteral("UnitName"), m.UnitName}, {QStringLiteral("LooseName"), m.LooseName},
              {QStringLiteral("UnitLoose"), m.UnitLoose}, {QStringLiteral("UnitStock"), 0.0},
              {QStringLiteral("LooseStock"), 0.0},
              {QStringLiteral("Barcode"), m.Barcode.isEmpty() ? QVariant() : QVariant(m.Barcode)}});
}

inline void AddVendor(TTestDataBuilder data, int code, const QString& name)
{
    data.Row(QStringLiteral("Vendor"), {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name},
                                        {QStringLiteral("Meigi"), QStringLiteral("名義人名")},
                                        {QStringLiteral("UpdateDate"), 99}, {QStringLiteral("Touza"), QStringLiteral("当座")}});
}

inline void AddRecipe(TTestDataBuilder data, int menuCode, int materialCode, double useQuantity)
{
    data.Row(QStringLiteral("ItemLink"), {{QStringLiteral("MenuCode"), menuCode},
                                          {QStringLiteral("MaterialCode"), materialCode},
                                          {QStringLiteral("UseQuantity"), useQuantity}});
}

// A purchase slip with one line per (material, purchase units, loose units) at the
// material's present costs; its slip number.
inline qint64 AddPurchase(TTestDataBuilder data, const QDate& date, int vendor,
                          std::initializer_list<std::tuple<int, double, double>> lines)
{
    data.Execute(QStringLiteral("INSERT INTO \"SiireHeader\" (\"SiireDate\", \"VendorCode\", \"Tanto\") VALUES (:P1, :P2, 0)"),
                 {date, vendor});
    // The new slip is taken to be the one with the highest SerialNo. This relies on the numbers
    // rising and on nothing else inserting headers between the two statements.
    const qint64 serial = data.ScalarInt(QStringLiteral("SELECT MAX(\"SerialNo\") FROM \"SiireHeader\""));
    // The costs come from the SELECT, so a code that is not in Material yields no row and its line
    // is left out without an error.
    for (const auto& [code, units, loose] : lines)
        data.Execute(QStringLiteral("INSERT INTO \"SiireDetail\" (\"SerialNo\", \"Code\", \"UnitQuantity\", \"LooseQuantity\", "
                                    "\"UnitCost\", \"LooseCost\") SELECT :P1, \"Code\", :P2, :P3, \"UnitCost\", \"LooseCost\" "
                                    "FROM \"Material\" WHERE \"Code\" = :P4"),
                     {serial, units, loose, code});
    return serial;
}

// A picture of a screen as it stands, under gallery/ of the test's folder, for a look.
inline void GrabScreen(QWidget* screen, const QString& name)
{
    // Saving a pixmap does not create folders. The name must carry its extension, since the image
    // format is chosen by it.
    QDir().mkpath(QStringLiteral("gallery"));
    screen->grab().save(QStringLiteral("gallery/") + name);
}
