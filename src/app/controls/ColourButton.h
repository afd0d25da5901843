#pragma once
// A push button whose caption, and face where given, take colours of its own (a menu class's
// colour, a state shown by colour), painted over what the style paints for every button.
// A palette or style sheet of its own would have the style draw and keep a face for this one
// button: a screen made anew at each opening would then fill Qt's pixmap cache with faces
// never shown again.
//
//     auto* b = new TColourButton(u"相番"_s, this);
//     b->SetColours(Qt::white, QColor(255, 128, 0));   // white on orange

#include <QColor>
#include <QPushButton>

class TColourButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QColor CaptionColour() const { return FCaption; }
    // An invalid face leaves the style's.
    QColor FaceColour() const { return FFace; }
    void SetCaptionColour(const QColor& caption) { SetColours(caption, FFace); }
    void SetColours(const QColor& caption, const QColor& face);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor FCaption = Qt::black;
    QColor FFace;
};
