#include "reportengine/PageTextSearch.h"

#include "platform/JapaneseText.h"
#include "reportengine/BRError.h"
#include "reportengine/EmfRecords.h"

#include <atomic>

namespace {

std::atomic<bool> SearchRunning{false};

// The characters of a text-output record; empty for a record too short for its string.
QString RecordText(const TEmfReader& R, uint32_t Type, uint32_t Size)
{
    if (Size < 8 + ExtTextOutFixedSize)
        return {};
    const uint32_t chars = R.U32(44);
    const uint32_t offString = R.U32(48);
    const uint32_t unit = Type == EMR_EXTTEXTOUTW ? 2 : 1;
    if (offString > Size || chars > (Size - offString) / unit)
        return {};
    if (Type == EMR_EXTTEXTOUTA)
        return FromShiftJis(QByteArray(R.At(offString), qsizetype(chars)));
    QString text(qsizetype(chars), Qt::Uninitialized);
    for (uint32_t i = 0; i < chars; ++i)
        text[qsizetype(i)] = QChar(R.U16(offString + 2 * i));
    return text;
}

} // namespace

TBRPageTextSearch::TBRPageTextSearch()
{
    if (SearchRunning.exchange(true))
        throw EBRError(QStringLiteral("Another text search is running"));
}

TBRPageTextSearch::~TBRPageTextSearch() { SearchRunning = false; }

bool TBRPageTextSearch::Contains(const QString& AText, const TMetafile& Page, bool MatchCase) const
{
    if (AText.isEmpty())
        return false;
    const QString wanted = MatchCase ? AText : AText.toUpper();
    const QByteArray& bytes = Page.Bytes();
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const TEmfReader record(bytes, at);
        const uint32_t type = record.U32(0);
        const uint32_t size = record.U32(4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at || type == EMR_EOF)
            return false;
        if (type == EMR_EXTTEXTOUTW || type == EMR_EXTTEXTOUTA) {
            const QString text = RecordText(record, type, size);
            if ((MatchCase ? text : text.toUpper()).contains(wanted))
                return true;
        }
        at += size;
    }
    return false;
}
