#pragma once
// Printables that draw pictures: a fixed picture, and pictures read from a blob field of the
// current record (the second kind with fit modes). A picture that cannot be decoded prints as
// an empty one and is written to the log.
#include "reportengine/BRPrintable.h"

#include <QImage>

class TBRDataSet;

enum class TFitMode { fmProportional, fmKeepWidth, fmKeepHeight, fmInsideProp };

// What the pictures share: drawing a picture stretched or at its natural size into the
// control's rectangle on the page.
class TBRCustomImage : public TBRPrintable {
public:
    bool Stretch = false;
    bool Center = false;

    // Decodes picture bytes (any format the image library reads); an empty picture and a log
    // line when they are no picture.
    static QImage DecodePicture(const QByteArray& Bytes, const QString& Owner);

    // The picture an export draws for the current print; Unreadable when there were picture
    // bytes that no image format reads (an export says so rather than leave a hole).
    virtual QImage ExportedPicture(bool& Unreadable) const = 0;

protected:
    // The control's rectangle on the page, in printer pixels.
    QRect PageRect(int OfsX, int OfsY) const;
    // The picture's size on the printer at its natural size (its pixels taken at screen resolution).
    QSize NaturalSize(const QImage& Picture) const;
    // Drawn stretched into Rect, or clipped to it at its natural size (centred when asked).
    void DrawPicture(const QImage& Picture, const QRect& Rect, bool Natural, int OfsX, int OfsY) const;
    void ExportGraphic(const QRect& Rect);
};

class TBRImage : public TBRCustomImage {
public:
    TBRImage();

    const QImage& Picture() const { return FPicture; }
    // With AutoSize the control takes the picture's pixel size.
    void SetPicture(const QImage& Value);
    void LoadPicture(const QByteArray& Bytes);
    QImage ExportedPicture(bool& Unreadable) const override;
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // Prints whether enabled or not, as pictures do.
    void PrintAt(int OfsX, int OfsY) override;

private:
    QImage FPicture;
    bool FAutoSize = false;
    bool FUnreadable = false;
};

// A picture from a blob field of the current record.
class TBRDBImage : public TBRCustomImage {
public:
    TBRDBImage();

    TBRDataSet* DataSet = nullptr;
    QString DataField;

    void PrintAt(int OfsX, int OfsY) override;
    void GetExpandedHeight(double& NewHeight) override;
    bool ExpandsBand() const override { return true; }
    QImage ExportedPicture(bool& Unreadable) const override;

protected:
    // The current record's picture; false when the field is no blob field (nothing to draw).
    bool FieldPicture(QImage& Picture) const;
    // Draws the picture into Rect (already fitted); the data picture's own way of placing it.
    virtual void DrawFieldPicture(const QImage& Picture, QRect Rect, int OfsX, int OfsY) const;
};

// A data picture with fit modes.
class TBRGrDBImage : public TBRDBImage {
public:
    bool ClipImage = false;
    TFitMode FitMode = TFitMode::fmProportional;

    // The rectangle the picture is drawn into, fitted to the picture's proportions.
    QRect FitRect(const QSize& Picture, QRect Rect, int OfsX, int OfsY) const;

protected:
    void DrawFieldPicture(const QImage& Picture, QRect Rect, int OfsX, int OfsY) const override;
};
