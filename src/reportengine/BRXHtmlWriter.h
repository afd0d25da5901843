#pragma once
// Converts a whole report document into one HTML page: every page's texts, shapes and
// pictures as absolutely placed blocks, each page below the one before, written as UTF-8;
// the pictures go as JPEG files ("Image0.jpg", "Image1.jpg", …) into a folder beside it.
// An item that cannot be read is left out and the rest of the page goes on.
#include <QDomElement>
#include <QString>

class QIODevice;
class TBRXDocument;

class TBRXHtmlWriter {
public:
    // Pictures are written into ImageFolder, the page's own folder, and named relative to it.
    TBRXHtmlWriter(const TBRXDocument& Document, QIODevice& Stream, const QString& ImageFolder);

    void Write();
    int ImagesWritten() const { return FNextImage; }

private:
    void Line(const QString& Text);
    void Text(const QDomElement& Item, int Tp);
    void Shape(const QDomElement& Item, int Tp);
    void Image(const QDomElement& Item, int Tp);
    void Bar(int Left, int Top, int Width, int Height, const QString& Colour);
    void Rule(int Left, int Top, int Width, int Thickness, const QString& Colour);
    int Px(double MM) const;

    const TBRXDocument& FDocument;
    QIODevice& FStream;
    QString FImagepath;
    int FNextImage = 0;
    double FZoom = 1;
};
