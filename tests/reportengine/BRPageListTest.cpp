// The page stream, the page store and the saved-page file: byte layout, walks through the
// chain, the move to a temporary file, the older headers and damaged files.
#include "reportengine/BRPageList.h"

#include "EmfSamples.h"
#include "reportengine/BRError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const QDateTime WrittenAt(QDate(2026, 3, 1), QTime(18, 0));

int32_t IntAt(const QByteArray& Bytes, qsizetype At) { return qFromLittleEndian<int32_t>(Bytes.constData() + At); }

std::unique_ptr<TBRPageList> Store(int Pages, bool Compressed, qint64 Limit = 1000000)
{
    auto store = std::make_unique<TBRPageList>();
    store->SetCompression(Compressed);
    store->SetStream(std::make_unique<TBRStream>(Limit));
    for (int p = 1; p <= Pages; ++p)
        store->AddPage(SampleEmf(10 * p, uint32_t(p)), WrittenAt);
    store->Finish(WrittenAt);
    return store;
}

QByteArray Saved(TBRPageList& Store)
{
    QByteArray bytes;
    Store.SaveToStream(bytes);
    return bytes;
}

QString LoadError(const QByteArray& Bytes)
{
    TBRPageList store;
    try {
        store.LoadFromStream(Bytes);
    } catch (const EBRError& e) {
        return e.Message();
    }
    return {};
}

const QString DamagedText = QStringLiteral("The saved-page file is damaged");

} // namespace

TEST(BRPageListTest, HeaderAndRecordsHaveTheFileLayout)
{
    auto store = Store(3, false);
    const QByteArray file = Saved(*store);
    // Header: words 3 and 60, count 3, the time as days since 1899-12-30, plain pages, filler.
    EXPECT_EQ(file.left(4), QByteArray::fromHex("03003c00"));
    EXPECT_EQ(IntAt(file, 8), 3);
    double days;
    std::memcpy(&days, file.constData() + 16, 8);
    EXPECT_DOUBLE_EQ(days, 46082.75);   // 2026-03-01 is day 46082; 18:00 is three quarters
    EXPECT_EQ(file[25], 0);
    EXPECT_EQ(file.mid(26, 100), QByteArray(100, 0x48));
    // Records: number, forward link to the next start, the image, back link to their own start.
    qsizetype start = 128;
    for (int p = 1; p <= 3; ++p) {
        const TMetafile page = SampleEmf(10 * p, uint32_t(p));
        EXPECT_EQ(IntAt(file, start), p);
        const int32_t next = IntAt(file, start + 4);
        EXPECT_EQ(next, start + 8 + page.Bytes().size() + 4);
        EXPECT_EQ(file.mid(start + 8, page.Bytes().size()), page.Bytes());
        EXPECT_EQ(IntAt(file, next - 4), start);
        start = next;
    }
    EXPECT_EQ(start, file.size());
    // The probe finds the metafile signature 49 bytes after the header.
    EXPECT_EQ(file.mid(177, 3), "EMF");
    EXPECT_EQ(store->ProbeHeaderSize(), 128);
}

TEST(BRPageListTest, PagesReadBackInAnyOrder)
{
    for (bool compressed : {false, true}) {
        auto store = Store(5, compressed);
        // Forward, restart, jump to the end, backward walk, past the end.
        for (int p : {1, 2, 3, 1, 5, 2, 4, 4, 1})
            EXPECT_EQ(store->GetPage(p)->Bytes(), SampleEmf(10 * p, uint32_t(p)).Bytes()) << p << compressed;
        EXPECT_FALSE(store->GetPage(6));
        EXPECT_FALSE(store->GetPage(0));
        EXPECT_FALSE(store->GetPage(-1));
    }
}

TEST(BRPageListTest, PageAddedAfterReadingGoesToTheEnd)
{
    TBRPageList store;
    store.SetStream(std::make_unique<TBRStream>(1000000));
    store.AddPage(SampleEmf(3, 1), WrittenAt);
    store.AddPage(SampleEmf(4, 2), WrittenAt);
    ASSERT_TRUE(store.GetPage(1));
    store.AddPage(SampleEmf(5, 3), WrittenAt);
    EXPECT_EQ(store.GetPage(3)->Bytes(), SampleEmf(5, 3).Bytes());
    EXPECT_EQ(store.GetPage(2)->Bytes(), SampleEmf(4, 2).Bytes());
}

TEST(BRPageListTest, CompressedFileCodesEveryPageAndLoadsBack)
{
    auto store = Store(3, true);
    const QByteArray file = Saved(*store);
    EXPECT_EQ(file[25], 1);
    // Record 1: number, link, the image length N, then the code up to the back link.
    EXPECT_EQ(IntAt(file, 136), SampleEmf(10, 1).Bytes().size());
    EXPECT_LT(file.size(), 128 + 3 * 12 + SampleEmf(10).Bytes().size() + SampleEmf(20).Bytes().size());
    TBRPageList loaded;
    loaded.LoadFromStream(file);
    EXPECT_EQ(loaded.PageCount(), 3);
    EXPECT_TRUE(loaded.Compression());
    EXPECT_EQ(loaded.GetPage(3)->Bytes(), SampleEmf(30, 3).Bytes());
}

TEST(BRPageListTest, SavedFileLoadsBackByteForByte)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("report.BRP"));
    auto store = Store(4, false);
    store->SaveToFile(name);
    TBRPageList loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.PageCount(), 4);
    EXPECT_EQ(Saved(loaded), Saved(*store));
    EXPECT_EQ(loaded.GetPage(2)->Bytes(), SampleEmf(20, 2).Bytes());
    EXPECT_TRUE(QFile::exists(name));   // the loaded file is never deleted
}

TEST(BRPageListTest, RunWithoutPagesLoadsAsEmptyDocument)
{
    TBRPageList store;
    store.SetStream(std::make_unique<TBRStream>(1000000));
    store.Finish(WrittenAt);
    const QByteArray file = Saved(store);
    ASSERT_EQ(file.size(), 128);
    TBRPageList loaded;
    loaded.LoadFromStream(file);
    EXPECT_EQ(loaded.PageCount(), 0);
    EXPECT_FALSE(loaded.GetPage(1));
}

// An older header in front of the same records, links moved by the size difference.
QByteArray WithOlderHeader(const QByteArray& File, const QByteArray& Header)
{
    const int shift = int(Header.size()) - 128;
    QByteArray out = Header + File.mid(128);
    for (qsizetype start = Header.size(); start < out.size();) {
        const int32_t next = IntAt(out, start + 4) + shift;
        qToLittleEndian<int32_t>(next, out.data() + start + 4);
        qToLittleEndian<int32_t>(int32_t(start), out.data() + next - 4);
        start = next;
    }
    return out;
}

TEST(BRPageListTest, OlderHeadersAreRead)
{
    const QByteArray file = Saved(*Store(3, false));
    // 124 bytes: count at 8, date at 12, the compression byte at 21.
    QByteArray h124(124, '\0');
    h124[0] = 3;
    h124[2] = 60;
    qToLittleEndian<int32_t>(3, h124.data() + 8);
    TBRPageList store124;
    store124.LoadFromStream(WithOlderHeader(file, h124));
    EXPECT_EQ(store124.PageCount(), 3);
    EXPECT_FALSE(store124.Compression());
    EXPECT_EQ(store124.GetPage(3)->Bytes(), SampleEmf(30, 3).Bytes());
    // 120 bytes: the count in bytes 5 to 8.
    QByteArray h120(120, '\0');
    h120[5] = 3;
    TBRPageList store120;
    store120.LoadFromStream(WithOlderHeader(file, h120));
    EXPECT_EQ(store120.PageCount(), 3);
    // The count is a little-endian integer there: 1 + 256 pages would need byte 6 = 1, and a
    // header claiming 259 pages over three records is damaged.
    h120[6] = 1;
    EXPECT_EQ(LoadError(WithOlderHeader(file, h120)), DamagedText);
    // 96 bytes carry no count: the records are counted.
    TBRPageList store96;
    store96.LoadFromStream(WithOlderHeader(file, QByteArray(96, '\0')));
    EXPECT_EQ(store96.PageCount(), 3);
    EXPECT_EQ(store96.GetPage(2)->Bytes(), SampleEmf(20, 2).Bytes());
}

TEST(BRPageListTest, SignatureWordsDecideBeforeTheProbe)
{
    // "EMF" at offset 173 makes the probe take a file for a 124-byte one; here those bytes
    // belong to the first image (its frame), as coded pages may hold them by chance.
    QByteArray file = Saved(*Store(2, false));
    file.replace(173, 3, "EMF");
    TBRPageList loaded;
    loaded.LoadFromStream(file);
    EXPECT_EQ(loaded.PageCount(), 2);
    EXPECT_EQ(loaded.GetPage(2)->Bytes(), SampleEmf(20, 2).Bytes());
    // A file without the signature words goes through the probe; 150 bytes are too short.
    EXPECT_EQ(LoadError(QByteArray(150, 'x')), QStringLiteral("Stream read error"));
}

struct TDamage {
    const char* Name;
    std::function<void(QByteArray&)> Spoil;
};

class BRPageListDamageTest : public ::testing::TestWithParam<TDamage> {};

TEST_P(BRPageListDamageTest, IsReportedAsDamaged)
{
    for (bool compressed : {false, true}) {
        QByteArray file = Saved(*Store(3, compressed));
        GetParam().Spoil(file);
        const QString error = LoadError(file);
        if (error.isEmpty()) {
            // Damage inside a payload shows when the page is read.
            TBRPageList store;
            store.LoadFromStream(file);
            EXPECT_THROW(for (int p = 1; p <= store.PageCount(); ++p) store.GetPage(p), EBRError) << compressed;
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BRPageListDamageTest, ::testing::Values(
    // The last record loses its back link.
    TDamage{"Truncated", [](QByteArray& f) { f.chop(3); }},
    // Only the header and half the first record remain.
    TDamage{"CutInFirstRecord", [](QByteArray& f) { f.truncate(200); }},
    // The header promises more pages than the file holds.
    TDamage{"CountTooHigh", [](QByteArray& f) { qToLittleEndian<int32_t>(4, f.data() + 8); }},
    TDamage{"NegativeCount", [](QByteArray& f) { qToLittleEndian<int32_t>(-1, f.data() + 8); }},
    // The first forward link points past the end, then backwards into the header.
    TDamage{"LinkOutside", [](QByteArray& f) { qToLittleEndian<int32_t>(int32_t(f.size() + 100), f.data() + 132); }},
    TDamage{"LinkBackwards", [](QByteArray& f) { qToLittleEndian<int32_t>(64, f.data() + 132); }},
    TDamage{"LinkToItself", [](QByteArray& f) { qToLittleEndian<int32_t>(128, f.data() + 132); }},
    // A page number out of sequence.
    TDamage{"PageNumber", [](QByteArray& f) { qToLittleEndian<int32_t>(7, f.data() + 128); }},
    // The first page's image length (plain: the EMF size field; coded: N) is wrong.
    TDamage{"ImageLength", [](QByteArray& f) {
        const qsizetype at = f[25] ? 136 : 136 + TMetafile::SizeFieldOffset;
        qToLittleEndian<int32_t>(IntAt(f, at) + 40, f.data() + at);
    }},
    TDamage{"HugeImageLength", [](QByteArray& f) {
        const qsizetype at = f[25] ? 136 : 136 + TMetafile::SizeFieldOffset;
        qToLittleEndian<int32_t>(0x7fffffff, f.data() + at);
    }},
    // Bytes inside the first image are overwritten.
    TDamage{"PayloadBytes", [](QByteArray& f) { std::memset(f.data() + 140, 0x5a, 60); }},
    // Not a saved-page file at all.
    TDamage{"Text", [](QByteArray& f) { f = QByteArray(3000, 'a'); }}),
    [](const ::testing::TestParamInfo<TDamage>& info) { return std::string(info.param.Name); });

TEST(BRStreamTest, MovesToATemporaryFilePastItsLimitAndDeletesIt)
{
    QString fileName;
    {
        TBRStream stream(1000);
        stream.Write(QByteArray(1000, 'a'));
        EXPECT_TRUE(stream.InMemory());   // exactly the limit stays in memory
        stream.Write(QByteArray(1, 'b'));
        EXPECT_FALSE(stream.InMemory());
        fileName = stream.FileName();
        EXPECT_TRUE(QFileInfo(fileName).fileName().startsWith(QStringLiteral("BRP")));
        EXPECT_EQ(QFileInfo(fileName).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_EQ(stream.Size(), 1001);
        stream.Seek(998);
        EXPECT_EQ(stream.ReadBytes(3), "aab");
        EXPECT_TRUE(QFile::exists(fileName));
    }
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST(BRStreamTest, CopyOfAFileGetsItsSizePlus1000AsLimit)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("x.BRP"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    file.close();
    auto stream = TBRStream::CreateFromFile(name);
    EXPECT_EQ(stream->MemoryLimit(), 6000);
    EXPECT_EQ(stream->Position(), 0);
    stream->SeekEnd();
    stream->Write(QByteArray(1000, 'y'));
    EXPECT_TRUE(stream->InMemory());
    stream->Write(QByteArray(1, 'z'));
    EXPECT_FALSE(stream->InMemory());
    stream.reset();
    EXPECT_TRUE(QFile::exists(name));
}

TEST(BRPageListTest, LargeFirstPageMovesTheStoreToAFile)
{
    TBRPageList store;
    store.SetStream(std::make_unique<TBRStream>(1000000));
    const TMetafile big = SampleEmf(90000);   // over a megabyte
    store.AddPage(big, WrittenAt);
    EXPECT_FALSE(store.Stream()->InMemory());
    store.AddPage(SampleEmf(5), WrittenAt);
    store.Finish(WrittenAt);
    EXPECT_EQ(store.GetPage(1)->Bytes(), big.Bytes());
    EXPECT_EQ(store.GetPage(2)->Bytes(), SampleEmf(5).Bytes());
    store.Clear();
    EXPECT_EQ(store.PageCount(), 0);
    EXPECT_EQ(store.Stream()->Size(), 128 + 24 + big.Bytes().size() + SampleEmf(5).Bytes().size());
}
