#pragma once
// The small types of the PDF export: the string map of its settings, the drawing item, the
// shape kinds, the figures of an embedded font, and the ASCII85 coding of picture data.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// A string-to-string map in two parallel lists; keys compare without regard to case, and Add
// does not look for an existing key.
class TDictionary {
public:
    void Add(const QString& Key, const QString& Value);
    bool KeyExists(const QString& Key) const { return IndexOf(Key) >= 0; }
    // The value at the first matching key, or empty.
    QString Value(const QString& Key) const;
    void RemoveKey(const QString& Key);
    QString Key(int Index) const { return Keys[Index]; }
    void Clear();
    int Count() const { return int(Keys.size()); }

    QStringList Keys;
    QStringList Values;

private:
    int IndexOf(const QString& Key) const;
};

enum class TPDFItemType { IT_INVALID, IT_TEXT, IT_NEWPAGE, IT_GRAPHIC, IT_IMAGE };
enum class TPDFShapeType { S_BOX, S_CIRCLE, S_HLINE, S_VLINE, S_OBLIQUE, S_TOPBOTTOM, S_LEFTRIGHT, S_RIGHTDIAG, S_LEFTDIAG };

// One drawing item; positions and sizes in points, YPos from the top of the page.
struct TPDFItemRec {
    TPDFItemType ItemType = TPDFItemType::IT_INVALID;
    double XPos = 0, YPos = 0;
    bool Filled = false;
    double Width = 0, Height = 0;
    double thickness = 0;
    Qt::PenStyle PenStyle = Qt::SolidLine;
    TPDFShapeType Shape = TPDFShapeType::S_BOX;
    QColor RGBStrokeColor = Qt::black;
    QColor RGBFColor = Qt::black;
    // A picture: its pixels, drawn into Width x Height; clipped to the clip rectangle when set.
    QImage Picture;
    QRectF Clip;
};

// The figures of an embedded font's descriptor, in thousandths of the font size.
struct TTFontrec {
    int CapHeight = 0;
    int ItalicA = 0;
    int StemV = 80;
    int Flags = 4;
    int Ascent = 0;
    int Descent = 0;
    int BBox[4] = {0, 0, 0, 0};
};

// ASCII85: each 4 bytes (the last group padded) as 5 characters from '!', "z" for a full group
// of zero bytes, a line break once more than 200 characters are on a line, and "~>" at the end.
QByteArray ASCII85Encode(const QByteArray& Data);
