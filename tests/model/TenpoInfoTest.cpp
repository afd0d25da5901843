// The store information against a real database: the values of a new database and the
// round trip of every value through the shared settings.
#include "model/TenpoInfo.h"

#include "support/ModalDriver.h"
#include "app/SystemPresetDataModule.h"
#include "support/ModulesFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TenpoInfoTest : public TModulesFixture {
protected:
    TSystemPresetDataModule& Settings() { return Modules().Settings(); }
};

TEST_F(TenpoInfoTest, NewDatabaseHasNumberZeroAndEmptyTexts)
{
    TTenpoInfo info(Settings());
    EXPECT_EQ(info.GetTenpoCode(), 0);
    EXPECT_EQ(info.GetTenpoName(), QString());
    EXPECT_EQ(info.Addr1, QString());
    EXPECT_EQ(info.Addr2, QString());
    EXPECT_EQ(info.TelNo, QString());
    EXPECT_EQ(info.RegistrationNo, QString());
    EXPECT_TRUE(info.AppealMessage.isEmpty());
}

TEST_F(TenpoInfoTest, SavedValuesReachTheNextLoad)
{
    {
        TTenpoInfo info(Settings());
        info.TenpoCode = 123;
        info.TenpoName = u"クラブ　月の雫"_s;
        info.Addr1 = u"東京都中央区銀座８－１－１"_s;
        info.Addr2 = u"月光ビル３Ｆ"_s;
        info.TelNo = u"03-1234-5678"_s;
        info.RegistrationNo = u"T1234567890123"_s;
        info.AppealMessage = {u"またのお越しを"_s, u"お待ちしております"_s};
        info.SaveToFile();
    }
    // Another terminal (a new instance) sees the saved values.
    TTenpoInfo other(Settings());
    EXPECT_EQ(other.GetTenpoCode(), 123);
    EXPECT_EQ(other.GetTenpoName(), u"クラブ　月の雫"_s);
    EXPECT_EQ(other.Addr1, u"東京都中央区銀座８－１－１"_s);
    EXPECT_EQ(other.Addr2, u"月光ビル３Ｆ"_s);
    EXPECT_EQ(other.TelNo, u"03-1234-5678"_s);
    EXPECT_EQ(other.RegistrationNo, u"T1234567890123"_s);
    // Two lines are stored as one text with a line break and come back as two lines.
    EXPECT_EQ(other.AppealMessage, (QStringList{u"またのお越しを"_s, u"お待ちしております"_s}));
    QByteArray memo;
    ASSERT_TRUE(Settings().GetSharePresetStream(spTenpoMemo, memo));
    EXPECT_EQ(QString::fromUtf8(memo), u"またのお越しを\r\nお待ちしております\r\n"_s);
    // The store number is stored under its shared key for the member numbering.
    EXPECT_EQ(Settings().GetSharePresetInt64(spTenpoCode, 0), 123);
}

TEST_F(TenpoInfoTest, MemoWithAWaveDashIsStored)
{
    // U+301C has no place in the database's character set; it is kept as its full-width twin.
    TTenpoInfo info(Settings());
    info.AppealMessage = {u"営業時間 20:00〜翌1:00"_s};
    const QStringList boxes = CatchMessageBoxes([&] { info.SaveToFile(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    info.LoadFromFile();
    EXPECT_EQ(info.AppealMessage, QStringList{u"営業時間 20:00～翌1:00"_s});
}

TEST_F(TenpoInfoTest, UnsavedEditsAreReplacedByTheNextLoad)
{
    TTenpoInfo info(Settings());
    info.TenpoName = u"未保存"_s;
    info.AppealMessage = {u"a"_s, QString(), u"b"_s};
    info.SaveToFile();
    info.TenpoName = u"編集中"_s;
    info.LoadFromFile();
    EXPECT_EQ(info.GetTenpoName(), u"未保存"_s);
    EXPECT_EQ(info.AppealMessage, (QStringList{u"a"_s, QString(), u"b"_s}));   // an empty line stays
}

} // namespace
