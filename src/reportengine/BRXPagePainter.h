#pragma once
// Draws the items of one page of a report document with QPainter: texts, shapes, pictures
// and drawing commands, layer by layer (the highest first, so that layer 0 ends on top), and
// collects the boxes of the items that name a report control, for hit tests. An item whose
// values cannot be read (a coordinate that is no number, a layer that is no whole number, a
// picture that does not decode) is left out and counted; the rest of the page is drawn.
#include <QDomElement>
#include <QPainter>
#include <QString>
#include <optional>
#include <vector>

// One drawn item that can be hit or found.
struct TPageItem {
    int xpos = 0, ypos = 0, width = 0, height = 0;
    // The record number; in the text index the page index.
    int DBRecord = 0;
    QString controlID;
    QString cText;
};

struct TBRXDrawing {
    // Of the target: pixels per millimetre and per inch.
    double PixelsPerMM = 96 / 25.4;
    double Zoom = 100;
    // Millimetres added to every position.
    double OffsetX = 0, OffsetY = 0;
    // Texts that contain it (ignoring case) are framed in red.
    QString SearchText;
    bool DrawImages = true;
    // Pictures as a grey box (thumbnails without pictures).
    bool ImagePlaceholders = false;
    bool DrawVectors = true;
};

// The items of a page in drawing order: layers 3 to 0, document order within a layer. Items
// whose layer is no whole number are left out and counted in Skipped.
std::vector<QDomElement> BRXLayeredItems(const QDomElement& Page, int& Skipped);
// An item's type, lower-cased.
QString BRXItemType(const QDomElement& Item);
// The text of an item without the line breaks the writer puts around it.
QString BRXItemText(const QDomElement& Item);
// A numeric attribute: 0 when absent, none when present but no number.
std::optional<double> BRXAttribute(const QDomElement& Item, const QString& Name);
// An item's picture bytes by its coding ("none" or "lzw"; what LZW decodes before damage is kept).
QByteArray BRXPictureBytes(const QDomElement& Item);

class TBRXPagePainter {
public:
    TBRXPagePainter(QPainter& Painter, const TBRXDrawing& Drawing);

    void DrawPage(const QDomElement& Page);

    // Items and bands that name a control, in drawing order, in pixels of the target.
    std::vector<TPageItem> Items, Bands;
    // Items left out because their values could not be read or their picture decoded.
    int Skipped = 0;

private:
    struct TPlace;
    bool ReadPlace(const QDomElement& Item, TPlace& Place) const;
    int Px(double MM) const;
    bool DrawText(const QDomElement& Item);
    bool DrawShape(const QDomElement& Item);
    bool DrawImage(const QDomElement& Item);
    bool RegisterBand(const QDomElement& Item);
    bool DrawVector(const QDomElement& Item);
    void Register(std::vector<TPageItem>& List, const QDomElement& Item, const QRect& Box, const QString& Text);

    QPainter& FPainter;
    TBRXDrawing FDrawing;
    double FDpi;
};
