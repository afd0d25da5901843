#pragma once
// What a person would find wrong on a finished report page: a text drawn beyond the paper's
// edges, two texts drawn over each other or so close that they read as one (less than a
// millimetre apart on a line; a lone mark such as "／" between two figures may touch them);
// and the texts the engine left out because their label was too narrow for them (it logs each).
//
//     TCutTexts cut;
//     report.Prepare();
//     EXPECT_EQ(PageFaults(*report.BRPrinter()->GetPage(1)), QStringList());
//     EXPECT_EQ(cut.Lines(), QStringList());

#include "reportengine/Metafile.h"
#include "reportengine/PageText.h"

#include <QLoggingCategory>
#include <QRect>
#include <QStringList>

#include <algorithm>

inline bool LoneMark(const QString& text)
{
    const QString mark = text.trimmed();
    return mark.size() == 1 && QStringLiteral("／/～~－-：:").contains(mark);
}

inline QStringList PageFaults(const TMetafile& page)
{
    QStringList faults;
    const std::vector<TPageText> texts = PageTextBoxes(page);
    const QRect paper(0, 0, page.Width(), page.Height());
    const auto where = [](const TPageText& t) {
        const QRect& b = t.Bounds;
        return u'"' + t.Text + QStringLiteral("\" at %1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
    };
    constexpr int Apart = 4;   // reference pixels (96 dpi): about a millimetre
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].Text.trimmed().isEmpty()) continue;
        if (!paper.contains(texts[i].Bounds)) faults << where(texts[i]) + QStringLiteral(": beyond the paper");
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRect& a = texts[i].Bounds;
            const QRect& b = texts[j].Bounds;
            if (texts[j].Text.trimmed().isEmpty()) continue;
            // A text's box runs from the font's ascent to its descent, well beyond the ink:
            // lines set one under the other may share a pixel row or two.
            const int across = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
            const int along = std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;   // the gap
            // A lone mark between two figures ("90組／25,400", "00000001～00000021") is set
            // against them by design: it fails only where it overlaps one.
            const int apart = LoneMark(texts[i].Text) || LoneMark(texts[j].Text) ? 0 : Apart;
            if (across > std::min(a.height(), b.height()) / 4 && along < apart)
                faults << where(texts[i]) + QStringLiteral(" and ") + where(texts[j]) + QStringLiteral(": drawn over each other");
        }
    }
    return faults;
}

// Collects, while it lives, the engine's lines about texts not printed for a narrow label.
class TCutTexts {
public:
    TCutTexts()
    {
        Lines().clear();
        FPrevious = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains(QStringLiteral("too narrow"))) Lines() << text;
        });
    }
    ~TCutTexts() { qInstallMessageHandler(FPrevious); }
    TCutTexts(const TCutTexts&) = delete;
    TCutTexts& operator=(const TCutTexts&) = delete;

    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler FPrevious;
};
