// The postal lookup on a small postal database: its name beside any main database, the lines
// of a code (leading zeros kept, the city of the first row), the address of a picked line
// without note or catch-all phrase, the towns of an address after its prefecture and city,
// the dialog's answers, and what staff read when no postal data has been loaded.

#include "MemberFixture.h"

#include "floor/ScreenAction.h"
#include "members/PostAddress.h"
#include "members/PostAddressSearchForm.h"
#include "platform/JapaneseText.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

struct TNameCase {
    const char* Why;
    QString Main;
    QString Postal;
};

class PostAddressNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(PostAddressNameTest, IsTheFileBesideTheMainDatabase)
{
    EXPECT_EQ(PostAddressDatabaseName(GetParam().Main), GetParam().Postal);
}

const TNameCase NameCases[] = {
    {"local path", u"/var/orvan/Orvan4.FDB"_s, u"/var/orvan/POSTADDR.FDB"_s},
    {"older file name", u"/var/orvan/Orvan3.FDB"_s, u"/var/orvan/POSTADDR.FDB"_s},
    {"any case", u"/data/orvan4.fdb"_s, u"/data/POSTADDR.FDB"_s},
    // The folder's name holding "Orvan4.FDB" is not the file's.
    {"folder named alike", u"/srv/Orvan4.FDB.d/main.fdb"_s, u"/srv/Orvan4.FDB.d/POSTADDR.FDB"_s},
    // Another file name never gives the main database itself.
    {"other file name", u"/srv/club.fdb"_s, u"/srv/POSTADDR.FDB"_s},
    {"server path", u"server:/srv/Orvan4.FDB"_s, u"server:/srv/POSTADDR.FDB"_s},
    {"server with a drive", u"server:C:\\Orvan\\Orvan4.FDB"_s, u"server:C:\\Orvan\\POSTADDR.FDB"_s},
    {"server alias", u"server:orvan"_s, u"server:POSTADDR.FDB"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, PostAddressNameTest, ::testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::to_string(info.index); });

struct TLineCase {
    const char* Why;
    QString Line;
    QString Address;
    QString Zip;
};

class PostAddressLineTest : public ::testing::TestWithParam<TLineCase> {};

TEST_P(PostAddressLineTest, GivesTheAddressAndTheCode)
{
    EXPECT_EQ(TPostAddressBook::AddressOfLine(GetParam().Line), GetParam().Address) << GetParam().Why;
    EXPECT_EQ(TPostAddressBook::ZipOfLine(GetParam().Line), GetParam().Zip) << GetParam().Why;
}

const TLineCase LineCases[] = {
    {"plain town", u"1000005 千代田区丸の内"_s, u"千代田区丸の内"_s, u"100-0005"_s},
    {"note in full-width parentheses", u"1000005 千代田区丸の内（次のビルを除く）"_s, u"千代田区丸の内"_s, u"100-0005"_s},
    {"catch-all entry: the city alone", u"1000000 千代田区以下に掲載がない場合"_s, u"千代田区"_s, u"100-0000"_s},
    {"leading zero kept", u"0600042 札幌市中央区大通西（１丁目）"_s, u"札幌市中央区大通西"_s, u"060-0042"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, PostAddressLineTest, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(PostAddressSplitTest, CutsThePrefectureAndTheBlockNumber)
{
    EXPECT_EQ(TPostAddressBook::WithoutPrefecture(u"東京都港区芝公園４－２－８"_s), u"港区芝公園"_s);
    EXPECT_EQ(TPostAddressBook::WithoutPrefecture(u"千葉県木更津市中央1-2"_s), u"木更津市中央"_s);
    EXPECT_EQ(TPostAddressBook::WithoutPrefecture(u"北海道札幌市中央区大通西 3"_s), u"札幌市中央区大通西"_s);
    EXPECT_EQ(TPostAddressBook::WithoutPrefecture(u"港区芝　1"_s), u"港区芝"_s);
}

// 住所検索 without postal data showed the engine's error with the database's full path: the
// register now says the data is missing and where the steps to load it are.
TEST_F(TMemberTest, WithoutPostalDataTheLookupSaysItIsMissing)
{
    TDatabase main;
    main.Create(MainName());
    QString address;
    const QStringList shown = CatchMessageBoxes([&] {
        RunScreenAction(u"住所検索"_s, [&] { TPostAddressSearchForm(main).GetAddress(u"1000005"_s, address); });
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front(), QString(u"住所検索で問題が発生しました\r"_s + EPostalDataMissing::Text).replace(u'\r', u'\n'));
    EXPECT_FALSE(shown.front().contains(TempFolder())) << shown.front().toStdString();
    main.Drop();
}

// The postal data as the README has a club load it: the published list (Shift-JIS, CR LF, a
// town whose note runs on over a second row) through scripts/load-postal-data.
TEST_F(TMemberTest, ThePublishedListLoadsIntoThePostalDatabase)
{
    const QString list = TempFolder() + u"/KEN_ALL.CSV"_s;
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& line : {
             uR"(01101,"064  ","0640941","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｱｻﾋｶﾞｵｶ","北海道","札幌市中央区","旭ケ丘",0,0,1,0,0,0)"_s,
             uR"(13101,"100  ","1006090","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ｶｽﾐｶﾞｾｷ","東京都","千代田区","霞が関霞が関ビルディング（地階・階層不明",0,0,0,0,0,0)"_s,
             uR"(13101,"100  ","1006090","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","","東京都","千代田区","）",0,0,0,0,0,0)"_s})
        file.write(ToShiftJis(line) + "\r\n");
    file.close();
    QProcess load;
    load.start(QStringLiteral(ORVAN_SCRIPTS_DIR "/load-postal-data"), {list, MainName()});
    ASSERT_TRUE(load.waitForFinished(120000));
    ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();

    TDatabase postal;
    postal.Attach(PostAddressDatabaseName(MainName()));
    TPostAddressBook book(postal);
    EXPECT_EQ(book.AddressLines(u"1006090"_s), QStringList{u"1006090 千代田区霞が関霞が関ビルディング（地階・階層不明）"_s});
    EXPECT_EQ(book.ZipLines(u"北海道札幌市中央区旭ケ丘５丁目"_s), QStringList{u"0640941 札幌市中央区旭ケ丘"_s});
}

class PostAddressBookTest : public TMemberTest {
protected:
    void SetUp() override
    {
        TMemberTest::SetUp();
        MakePostalDatabase();
        Postal.Attach(PostAddressDatabaseName(MainName()));
    }
    void TearDown() override
    {
        Postal.Detach();
        TMemberTest::TearDown();
    }
    TDatabase Postal;
};

TEST_F(PostAddressBookTest, ACodeListsItsTownsWithTheCityOfTheFirstRow)
{
    TPostAddressBook book(Postal);
    EXPECT_EQ(book.AddressLines(u"1000005"_s), QStringList{u"1000005 千代田区丸の内（次のビルを除く）"_s});
    EXPECT_EQ(book.AddressLines(u"0600042"_s), QStringList{u"0600042 札幌市中央区大通西（１丁目）"_s});
    EXPECT_TRUE(book.AddressLines(u"9999999"_s).isEmpty());
    EXPECT_TRUE(book.AddressLines(u"abc"_s).isEmpty());
}

TEST_F(PostAddressBookTest, AnAddressListsTheTownsThatBeginAsItDoes)
{
    TPostAddressBook book(Postal);
    // 東京都, the ward, the town and a block number in full-width digits.
    EXPECT_EQ(book.ZipLines(u"東京都港区芝４－２"_s), (QStringList{u"1050011 港区芝公園"_s, u"1050014 港区芝"_s}));
    EXPECT_EQ(book.ZipLines(u"東京都港区芝公園４丁目"_s), QStringList{u"1050011 港区芝公園"_s});
    // Without a prefecture, and with a prefecture ending in 県.
    EXPECT_EQ(book.ZipLines(u"千代田区有楽町１"_s), QStringList{u"1000006 千代田区有楽町"_s});
    EXPECT_EQ(book.ZipLines(u"千葉県木更津市中央"_s), QStringList{u"2920067 木更津市中央"_s});
    // A city of six characters; a city not in the list gives nothing.
    EXPECT_EQ(book.ZipLines(u"北海道札幌市中央区北一条西"_s), QStringList{u"0600001 札幌市中央区北一条西（１丁目）"_s});
    EXPECT_TRUE(book.ZipLines(u"大阪府大阪市北区"_s).isEmpty());
    // The typed wildcards are taken as they are.
    EXPECT_TRUE(book.ZipLines(u"港区%"_s).isEmpty());
}

TEST_F(PostAddressBookTest, TheDialogHandsBackThePickedLine)
{
    TPostAddressSearchForm* shown = nullptr;
    TDatabase main;
    main.Create(MainName());
    QString address;
    {
        TPostAddressSearchForm lookup(main);
        shown = &lookup;
        const int result = DriveModal([&] { return lookup.GetAddress(u"1000005"_s, address); },
                                      {[](QWidget* w) {
                                          auto* list = Child<QListWidget>(w, u"AddressList"_s);
                                          EXPECT_EQ(list->currentRow(), 0);
                                          Grab(w, u"PostAddressSearchForm"_s);
                                          QTest::mouseClick(Child<QPushButton>(w, u"EntryButton"_s), Qt::LeftButton);
                                      }});
        EXPECT_EQ(result, 1);
        EXPECT_EQ(address, u"千代田区丸の内"_s);
    }
    TPostAddressSearchForm lookup(main);
    QString zip = u"x"_s;
    const int result = DriveModal([&] { return lookup.GetZipCode(u"東京都港区芝"_s, zip); },
                                  {[](QWidget* w) {
                                      auto* list = Child<QListWidget>(w, u"AddressList"_s);
                                      EXPECT_EQ(list->count(), 2);
                                      Grab(w, u"PostAddressSearchForm_Zip"_s);
                                      list->setCurrentRow(1);
                                      QTest::mouseClick(Child<QPushButton>(w, u"EntryButton"_s), Qt::LeftButton);
                                  }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(zip, u"105-0014"_s);
    // Nothing found: "入力" is disabled, and closing gives 2 with nothing.
    const int none = DriveModal([&] { return lookup.GetAddress(u"9999999"_s, address); },
                                {[](QWidget* w) {
                                    EXPECT_FALSE(Child<QPushButton>(w, u"EntryButton"_s)->isEnabled());
                                    QTest::keyClick(w, Qt::Key_Escape);
                                }});
    EXPECT_EQ(none, 2);
    EXPECT_TRUE(address.isEmpty());
    (void)shown;
    main.Drop();
}

} // namespace
