// The postal customer barcode: block numbers from full-width and kanji numerals, letters and
// floors, no barcode for a code ending in "00", the check character making the sum of the 21
// values a multiple of 19, and the town found in a whole address through the postal database.

#include "MemberFixture.h"

#include "members/CustomerBarcode.h"
#include "members/PostAddress.h"

using namespace Qt::StringLiterals;

namespace {

// The data characters between the postal code and the filler.
QString BlockOf(const QString& barcode) { return barcode.mid(8, 13).remove(u'D'); }

struct TBarcodeCase {
    const char* Why;
    int Zip;
    QString AfterTown;
    QString Block;      // the data after the seven code digits, without filler
};

class CustomerBarcodeTest : public ::testing::TestWithParam<TBarcodeCase> {};

TEST_P(CustomerBarcodeTest, EncodesTheBlockNumber)
{
    const TBarcodeCase& c = GetParam();
    const QString barcode = CustomerBarcodeText(c.Zip, c.AfterTown);
    ASSERT_EQ(barcode.size(), 23) << c.Why;
    EXPECT_EQ(barcode.mid(1, 7), u"%1"_s.arg(c.Zip, 7, 10, QChar(u'0'))) << c.Why;
    EXPECT_EQ(BlockOf(barcode), c.Block) << c.Why;
    int sum = 0;
    for (const QChar ch : barcode.mid(1, 21)) sum += CustomerBarcodeCharValue(ch);
    EXPECT_EQ(sum % 19, 0) << c.Why;
}

const TBarcodeCase BarcodeCases[] = {
    {"full-width digits and 丁目", 1000005, u"１丁目１－１"_s, u"1-1-1"_s},
    {"kanji numerals before 丁目 and 番地", 1000005, u"三丁目五番地"_s, u"3-5"_s},
    // Letters in a run are a building's name; the F after 5 is its floor.
    {"building name and floor", 1000005, u"１２３ＡＢＣビル５Ｆ"_s, u"123-5"_s},
    {"a single letter stays, encoded", 1000005, u"１２Ａ"_s, u"12A0"_s},
    {"twenty-three in kanji", 1000005, u"二十三番"_s, u"23"_s},
};
INSTANTIATE_TEST_SUITE_P(Cases, CustomerBarcodeTest, ::testing::ValuesIn(BarcodeCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(CustomerBarcodeTextTest, ThePublishedExampleAndNoBarcode)
{
    EXPECT_EQ(CustomerBarcodeText(2630023, u"３丁目３０－８　郵便ビル４０３号"_s), u"(26300233-30-8-403DDD5)"_s);
    EXPECT_EQ(CustomerBarcodeText(1000000, u"１丁目１－１"_s), QString()) << "a code ending in 00";
    EXPECT_EQ(ConvertKanjiNumerals(u"十丁目一〇五番"_s), u"10丁目105番"_s);
    EXPECT_EQ(CustomerBarcodeCharValue(u'H'), 18);
    EXPECT_EQ(CustomerBarcodeCharValue(u'x'), 0);
}

class CustomerBarcodeBookTest : public TMemberTest {};

TEST_F(CustomerBarcodeBookTest, FindsTheTownInTheWholeAddress)
{
    MakePostalDatabase();
    TDatabase postal;
    postal.Attach(PostAddressDatabaseName(MainName()));
    TPostAddressBook book(postal);
    // The town's note is cut off before it is looked for.
    EXPECT_EQ(BlockOf(GetCustomerBarcode(book, 1000005, u"東京都千代田区丸の内１丁目１－１"_s)), u"1-1-1"_s);
    EXPECT_EQ(BlockOf(GetCustomerBarcode(book, 600042, u"北海道札幌市中央区大通西３丁目"_s)), u"3"_s);
    EXPECT_EQ(GetCustomerBarcode(book, 1000005, u"東京都港区芝１"_s), QString()) << "town not in the address";
    postal.Detach();
}

} // namespace
