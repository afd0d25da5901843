// Mutated inputs for the saved-page loader, the metafile player and the expression
// evaluator: thousands of damaged files and texts end in a clear error or a value, never in
// a crash, a hang or a read past the end (run under the address and undefined-behaviour
// sanitizers to see the last).
#include "BRXFuzzCorpus.h"
#include "reportengine/BRPageList.h"
#include "reportengine/Evaluator.h"
#include "reportengine/MetafileCanvas.h"
#include "reportengine/MetafilePlayer.h"

#include "reportengine/BRError.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Three pages, each recording text, a rectangle, a clip, an ellipse and a bitmap, so a random edit
// can land in many kinds of record. The page time is a constant, so the clock adds no difference
// between runs.
QByteArray SavedReport(bool Compressed)
{
    TBRPageList pages;
    pages.SetCompression(Compressed);
    pages.SetStream(std::make_unique<TBRStream>(1000000));
    const QDateTime at(QDate(2026, 3, 1), QTime(12, 0));
    for (int p = 1; p <= 3; ++p) {
        TMetafileCanvas canvas(QSize(200, 280));
        {
            // The inner block ends the painter before Finish is called on the canvas it paints on.
            QPainter painter(&canvas);
            painter.drawText(20, 30, QStringLiteral("ページ %1").arg(p));
            painter.drawRect(10, 40, 50 * p, 20);
            painter.setClipRect(0, 0, 100, 100);
            painter.drawEllipse(30, 60, 40, 40);
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            painter.drawImage(QRect(100, 100, 16, 16), image);
        }
        pages.AddPage(canvas.Finish(), at);
    }
    pages.Finish(at);
    QByteArray bytes;
    pages.SaveToStream(bytes);
    return bytes;
}

// Applies one to four random edits to its own copy, leaving the caller's bytes whole for the next
// round. A truncation at 0 empties the array, and the loop then stops, since no index into it
// would be valid.
QByteArray Mutate(QByteArray Bytes, QRandomGenerator& Random)
{
    const int edits = 1 + int(Random.bounded(4));
    for (int e = 0; e < edits && !Bytes.isEmpty(); ++e) {
        const qsizetype at = qsizetype(Random.bounded(quint32(Bytes.size())));
        switch (Random.bounded(5)) {
        case 0: Bytes[at] = char(Bytes[at] ^ (1 << Random.bounded(8))); break;
        case 1: Bytes.truncate(at); break;
        case 2: Bytes.insert(at, char(Random.bounded(256))); break;
        case 3: Bytes.remove(at, 1 + qsizetype(Random.bounded(8))); break;
        default: {
            const int32_t values[] = {0, -1, 1, 0x7fffffff, int32_t(0x80000000), int32_t(Bytes.size()), 128};
            // The four bytes must fit: with 10 bytes, position 6 overwrites the last four, while
            // position 7 would end at 11, so that edit changes nothing.
            if (at + 4 <= Bytes.size())
                qToLittleEndian<int32_t>(values[Random.bounded(7)], Bytes.data() + at);
        }
        }
    }
    return Bytes;
}

} // namespace

TEST(FuzzTest, DamagedSavedPageFilesLoadOrFailCleanly)
{
    // The fixed seed makes a failing round repeatable. Both passes draw from this one generator,
    // so changing the rounds of the first also changes the damage done in the second.
    QRandomGenerator random(6112);
    int loaded = 0, refused = 0;
    for (bool compressed : {false, true}) {
        const QByteArray original = SavedReport(compressed);
        for (int i = 0; i < 1500; ++i) {
            const QByteArray bytes = Mutate(original, random);
            TBRPageList pages;
            try {
                pages.LoadFromStream(bytes);
                // Pages are requested last to first, so none relies on an earlier one having been
                // fetched. An EBRError from fetching or drawing counts as refused too; an empty
                // page is passed over.
                for (int p = pages.PageCount(); p >= 1; --p)
                    if (const std::optional<TMetafile> page = pages.GetPage(p))
                        TMetafilePlayer::Render(*page, QSize(20, 28));
                ++loaded;
            } catch (const EBRError&) {
                ++refused;
            }
        }
    }
    // Most damage is found; some (a flipped bit inside a drawing) leaves a readable file.
    EXPECT_GT(refused, 1000);
    // Guards against a loader that refuses everything, which would leave GetPage and Render
    // untried.
    EXPECT_GT(loaded, 0);
}

TEST(FuzzTest, MutatedExpressionsEvaluateToAValue)
{
    const QString corpus[] = {
        QStringLiteral("IF(SUM(1) > 2, 'a' + STR(3.5), COPY('abcdef', 2, 3))"),
        QStringLiteral("(1 = 1) and not (2 < 3) or TRUE"),
        QStringLiteral("10 - 4 - -3 * [Sales.Amount] / 2"),
        QStringLiteral("CALCDATE('2024/01/31',0,1,0) + FORMATNUMERIC('#,##0;-#,##0', -1234.5)"),
        QStringLiteral("DIV(7.5, 2) + INT(-2.7) + FRAC(3) + SQRT(16) + TYPEOF(1/2)"),
        QStringLiteral("PADLEFT(TRIM('  x '), 5) + CHR(65) + CALCTIME('23:30:00',1,0,0)"),
    };
    // The apostrophe stands in the list twice, so an insertion opens or closes a string literal
    // twice as often as it adds any other character.
    const QString alphabet = QStringLiteral("()[]'+-*/<>=, .0123456789eEaAnNdDoOrRtTxX'");
    QRandomGenerator random(6130);
    int evaluated = 0;
    for (int i = 0; i < 4000; ++i) {
        QString text = corpus[i % std::size(corpus)];
        const int edits = 1 + int(random.bounded(5));
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random.bounded(quint32(text.size())));
            if (random.bounded(2))
                text.insert(at, alphabet[qsizetype(random.bounded(quint32(alphabet.size())))]);
            else
                text.remove(at, 1 + qsizetype(random.bounded(3)));
        }
        // A new evaluator for each text keeps a failed parse from affecting the next. DoAggregate
        // runs between Prepare and Value because the corpus contains SUM.
        TBREvaluator evaluator;
        evaluator.Prepare(text);
        evaluator.DoAggregate();
        const TBREvResult r = evaluator.Value();
        evaluated += r.Kind != resError;
    }
    // Nesting beyond what any report writes ends in an error, not in a stack overflow.
    TBREvaluator deep;
    // The parentheses balance around a plain 1, so depth is the only thing to object to.
    deep.Prepare(QString(100000, u'(') + u'1' + QString(100000, u')'));
    EXPECT_EQ(deep.Value().Kind, resError);
    EXPECT_GT(evaluated, 0);
}

// A short run of the document fuzzing; bench/ReportDocumentFuzz.cpp runs 10,000.
TEST(FuzzTest, DamagedReportDocumentsLoadOrFailCleanly)
{
    QRandomGenerator random(6151);
    const QByteArray seed = BRXFuzzSeed();
    // The undamaged seed has to load first; otherwise the counts below would say nothing about
    // damage.
    ASSERT_TRUE(BRXFuzzOne(seed));
    int loaded = 0;
    for (int i = 0; i < 300; ++i)
        loaded += BRXFuzzOne(BRXFuzzMutate(seed, random));
    EXPECT_GT(loaded, 0);
    // At least one mutated document must be refused, or the edits are not reaching anything the
    // loader checks.
    EXPECT_LT(loaded, 300);
}
