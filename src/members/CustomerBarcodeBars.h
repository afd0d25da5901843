#pragma once
// The bars of a postal customer barcode text: each of its characters is three bars of the
// postal service's table (the start "(" and stop ")" codes two), drawn as filled rectangles, so
// the barcode needs no font. Sizes follow the postal rules at their 10-point size: bars 0.6 mm
// wide every 1.2 mm, a long bar 3.6 mm, the half bars 2.2 mm, the timing bar 0.8 mm.
//
//     PaintCustomerBarcode(painter, QPointF(x, y), mm, u"(26300233-30-8-403DDD5)"_s);

#include <QPointF>
#include <QString>
#include <vector>

class QPainter;

enum class TBarKind { bkLong, bkAscender, bkDescender, bkTiming };

// The bars of the text in order; empty when a character has no bar pattern.
std::vector<TBarKind> CustomerBarcodeBars(const QString& barcode);
// Width and height of the barcode in millimetres.
double CustomerBarcodeWidthMM(const QString& barcode);
constexpr double CustomerBarcodeHeightMM = 3.6;
// Draws the bars with the top-left corner at origin; unit is the length of a millimetre in
// the painter's coordinates. Nothing is drawn for a text without bars.
void PaintCustomerBarcode(QPainter& painter, QPointF origin, double unit, const QString& barcode);
