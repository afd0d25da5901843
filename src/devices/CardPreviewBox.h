#pragma once
// The live preview of a card face on the card image settings screen: the filled lines of one
// orientation drawn as the card would show them, size marks drawn stretched (double width
// 200 %, double height at double font height and half width, both at double font height),
// a line beyond the line-height budget as "行数オーバー".

#include "devices/CardTemplates.h"

#include <QWidget>
#include <vector>

// Where a preview draws each line: line n at y = (n + extra - 1) × pitch + 8, where pitch is
// the larger of (box height - 8) / 17 and the font height, and extra counts this and the
// earlier drawn lines that hold a double-height mark ($T or $X).
struct TPreviewLine {
    QString Text;          // the filled line, or "行数オーバー"
    int Y = 0;
    bool Over = false;
};

class TCardPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit TCardPreviewBox(QWidget* parent = nullptr);

    // Shows Face (the filled lines of one orientation).
    void SetFace(std::vector<TCardLine> Face);
    // What the box draws now, at its size and font.
    std::vector<TPreviewLine> Layout() const;
    // The drawing rule; the font height counts even (one less when odd).
    static std::vector<TPreviewLine> LayoutLines(const std::vector<TCardLine>& Face, int BoxHeight, int FontHeight);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int FontHeight() const;
    std::vector<TCardLine> FFace;
};
