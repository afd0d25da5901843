/*
 * Draws a card face in two steps: LayoutLines gives each line its height in the box, then
 * paintEvent cuts the text into runs at the size marks and draws them from left to right. SetFace
 * just stores the lines and asks for a repaint. The layout is worked out anew at each paint and so
 * follows the size and font of the box. Both steps round the font height down to an even number
 * and must go on doing it alike.
 */
#include "devices/CardPreviewBox.h"

#include "app/CommonProcedures.h"

#include <QFontMetrics>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int Margin = 8, Left = 4, PitchLines = 17;

bool HasDoubleHeight(const QString& text)
{
    return text.contains(QString(CardSizeMark) + u'T') || text.contains(QString(CardSizeMark) + u'X');
}

} // namespace

TCardPreviewBox::TCardPreviewBox(QWidget* parent) : QWidget(parent)
{
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(14);
    setFont(f);
}

void TCardPreviewBox::SetFace(std::vector<TCardLine> Face)
{
    FFace = std::move(Face);
    update();
}

int TCardPreviewBox::FontHeight() const
{
    return QFontMetrics(font()).height();
}

std::vector<TPreviewLine> TCardPreviewBox::Layout() const
{
    return LayoutLines(FFace, height(), FontHeight());
}

std::vector<TPreviewLine> TCardPreviewBox::LayoutLines(const std::vector<TCardLine>& Face, int BoxHeight, int FontHeight)
{
    const int fontHeight = FontHeight - FontHeight % 2;
    // With a box height of 400 and a font height of 15, the font counts as 14 and the pitch is
    // max(392 / 17, 14) = 23. A plain second line then lies at 1 × 23 + 8 = 31.
    const int pitch = std::max((BoxHeight - Margin) / PitchLines, fontHeight);
    std::vector<TPreviewLine> lines;
    int extra = 0;
    for (size_t i = 0; i < Face.size(); ++i) {
        // Taken from the index, so an empty line that is not drawn still keeps its place.
        const int n = int(i) + 1;
        const TCardLine& line = Face[i];
        if (line.Taken) {
            // Raised before the position is computed, so the tall line itself moves down one
            // pitch, as do those after it. That leaves room above it, where paintEvent starts
            // drawing one font height higher.
            if (HasDoubleHeight(line.Text)) ++extra;
            lines.push_back({line.Text, (n + extra - 1) * pitch + Margin, false});
        } else if (!line.Text.isEmpty()) {
            lines.push_back({u"行数オーバー"_s, (n + extra - 1) * pitch + Margin, true});
        }
    }
    return lines;
}

void TCardPreviewBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::darkGray);
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 8, 8);
    const int fontHeight = FontHeight() - FontHeight() % 2;
    QFont normal = font();
    normal.setPixelSize(fontHeight);
    QFont tall = font();
    tall.setPixelSize(fontHeight * 2);
    for (const TPreviewLine& line : Layout()) {
        p.setPen(line.Over ? Qt::red : Qt::black);
        p.setFont(normal);
        if (line.Over) {
            FitFontToWidth(p, Left, line.Y, line.Text, 100, 0);
            continue;
        }
        // Runs of one size: the mark before each run says how it is drawn.
        int x = Left;
        QChar size = u'N';
        QString run;
        // Draws the run gathered so far in the size now in force, then moves x past it. It must
        // therefore be called before size changes, and once more after the loop for the last run.
        auto draw = [&] {
            if (run.isEmpty()) return;
            const bool doubleHeight = size == u'T' || size == u'X';
            // The tall font is also twice as wide, so T at 50 % gets back the normal width, while
            // X at 100 % is double both ways. Y stretches the normal font to 200 %: a run 70
            // pixels wide moves x on by 140.
            const int percent = size == u'Y' ? 200 : size == u'T' ? 50 : 100;
            p.setFont(doubleHeight ? tall : normal);
            FitFontToWidth(p, x, doubleHeight ? line.Y - fontHeight : line.Y, run, percent, 0);
            x += QFontMetrics(p.font()).horizontalAdvance(run) * percent / 100;
            run.clear();
        };
        for (qsizetype i = 0; i < line.Text.size(); ++i) {
            // A mark at the very end has no size letter after it and is drawn as an ordinary
            // character.
            if (line.Text[i] == CardSizeMark && i + 1 < line.Text.size()) {
                draw();
                size = line.Text[++i];
            } else {
                run += line.Text[i];
            }
        }
        draw();
    }
}
