// The numeric edits typed into as staff do: enter the field, type, check value and text.
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "support/ScreenFixture.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

class NumberEditTest : public TScreenTest {
protected:
    void SetUp() override
    {
        TScreenTest::SetUp();
        Form = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(Form.get());
        Other = new QLineEdit(Form.get());
        Num = new TEditNumX(Form.get());
        Amount = new TEditCurrency(Form.get());
        column->addWidget(Other);
        column->addWidget(Num);
        column->addWidget(Amount);
        ShowActive(*Form);
    }
    void TearDown() override
    {
        Form.reset();
        TScreenTest::TearDown();
    }
    // Enters the field with a click, as staff do, then types.
    void Type(QWidget* edit, const QString& keys)
    {
        Other->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        TypeKeys(edit, keys);
    }

    std::unique_ptr<QWidget> Form;
    QLineEdit* Other = nullptr;
    TEditNumX* Num = nullptr;
    TEditCurrency* Amount = nullptr;
};

struct TNumCase {
    const char* Name;
    int Fig;
    bool CommaDsp, ZeroDsp, Minus, Zenkaku;
    qint64 Start;
    const char16_t* Keys;
    qint64 Value;
    const char16_t* Text;
};

class EditNumXKeys : public NumberEditTest, public ::testing::WithParamInterface<TNumCase> {};

TEST_P(EditNumXKeys, ValueAndTextAfterTyping)
{
    const TNumCase& c = GetParam();
    Num->SetFig(c.Fig);
    Num->SetCommaDsp(c.CommaDsp);
    Num->SetZeroDsp(c.ZeroDsp);
    Num->SetMinus(c.Minus);
    Num->SetZenkaku(c.Zenkaku);
    Num->Setnum(c.Start);
    Type(Num, QString::fromUtf16(c.Keys));
    EXPECT_EQ(Num->num(), c.Value);
    EXPECT_EQ(Num->text(), QString::fromUtf16(c.Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditNumXKeys, ::testing::Values(
    // Four places hold 1234; the fifth digit is refused and the value stays.
    TNumCase{"FullFieldRefusesDigit", 4, false, false, false, false, 0, u"12345", 1234, u"1234"},
    // The first key after entering replaces the old value; the second shifts in.
    TNumCase{"EnteringStartsFromZero", 7, false, false, false, false, 77, u"55", 55, u"     55"},
    // Letters and symbols are swallowed; the digits around them still count.
    TNumCase{"LettersSwallowed", 7, false, false, false, false, 0, u"1a2b+", 12, u"     12"},
    // With separators four places take "1,23": only three digits fit, the top one drops.
    TNumCase{"CommaFourPlacesThreeDigits", 4, true, false, false, false, 0, u"1234", 234, u" 234"},
    // Eight places with separators hold six digits ("123,456" is seven characters).
    TNumCase{"CommaEightPlacesSixDigits", 8, true, false, false, false, 0, u"1234567", 234567, u" 234,567"},
    // Minus off: the sign stays, but entering still cleared the value.
    TNumCase{"MinusOffClearsOnly", 7, false, false, false, false, 12, u"-", 0, u"      0"},
    // Minus on: the sign flips and later digits extend the negative number.
    TNumCase{"MinusOnNegates", 7, false, false, true, false, 0, u"12-3", -123, u"   -123"},
    // Backspace drops the last digit (towards zero for a negative value too).
    TNumCase{"BackspaceDropsDigit", 7, false, false, true, false, 0, u"123-<", -12, u"    -12"},
    // Zero fill with two places shows 7 as "07"; full width turns the digits wide.
    TNumCase{"ZeroFill", 2, false, true, false, false, 0, u"7", 7, u"07"},
    TNumCase{"ZeroFillFullWidth", 2, false, true, false, true, 0, u"7", 7, u"０７"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NumberEditTest, SetterReducesModuloTheDigitsKeepingTheSign)
{
    Num->SetFig(3);
    Num->Setnum(12345);
    EXPECT_EQ(Num->num(), 345);
    Num->Setnum(-12345);
    EXPECT_EQ(Num->num(), -345);
    Num->SetFig(18);   // out of range: ignored
    EXPECT_EQ(Num->fig(), 3);
}

TEST_F(NumberEditTest, PastedTextIsRefusedAndTheValueKept)
{
    Num->Setnum(42);
    QApplication::clipboard()->setText(QStringLiteral("999abc"));
    Other->setFocus();
    QTest::mouseClick(Num, Qt::LeftButton);
    QTest::keyClick(Num, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Num, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Num->num(), 42);
    EXPECT_EQ(Num->text(), QStringLiteral("     42"));
}

TEST_F(NumberEditTest, KeysRaiseChangeButTheDisplayDoesNot)
{
    QSignalSpy changes(Num, &TNumberEdit::Change);
    Num->SetZenkaku(true);   // a repaint alone
    EXPECT_EQ(changes.count(), 0);
    Type(Num, QStringLiteral("12x"));
    EXPECT_EQ(changes.count(), 2);   // the letter changes nothing
    EXPECT_TRUE(Num->isModified());
}

TEST_F(NumberEditTest, ReadOnlyFieldIgnoresDigits)
{
    Num->Setnum(5);
    Num->setReadOnly(true);
    Type(Num, QStringLiteral("9"));
    EXPECT_EQ(Num->num(), 5);
}

TEST_F(NumberEditTest, FocusColoursAreSwappedAndRestored)
{
    Num->SetFocusedBackColor(Qt::yellow);
    const QColor before = Num->palette().color(QPalette::Base);
    Type(Num, QString());
    EXPECT_EQ(Num->palette().color(QPalette::Base), QColor(Qt::yellow));
    Other->setFocus();
    EXPECT_EQ(Num->palette().color(QPalette::Base), before);
}

struct TAmountCase {
    const char* Name;
    int Fig, FigDecimal;
    const char16_t* Keys;
    qint64 Scaled;       // the value in ten-thousandths
    const char16_t* Text;
};

class EditCurrencyKeys : public NumberEditTest, public ::testing::WithParamInterface<TAmountCase> {};

TEST_P(EditCurrencyKeys, ValueAndTextAfterTyping)
{
    const TAmountCase& c = GetParam();
    Amount->SetFig(c.Fig);
    Amount->SetFigDecimal(c.FigDecimal);
    Type(Amount, QString::fromUtf16(c.Keys));
    EXPECT_EQ(Amount->Value().Scaled(), c.Scaled);
    EXPECT_EQ(Amount->text(), QString::fromUtf16(c.Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditCurrencyKeys, ::testing::Values(
    // After the point the digits fill the decimals; past the last one they go back to the
    // integer part: 12 → 12.3 → 12.34 → 125.34.
    TAmountCase{"DecimalsThenIntegerAgain", 7, 2, u"12.345", 1253400, u" 125.34"},
    TAmountCase{"OneDecimalPlace", 7, 2, u"12.3", 123000, u"  12.30"},
    // Backspace divides only the integer part: 123.45 → 12.45.
    TAmountCase{"BackspaceKeepsFraction", 7, 2, u"123.45<", 124500, u"  12.45"},
    // Seven places with separators hold six digits: "123,456" fills them, the 7 beeps.
    TAmountCase{"PastMaximumDigitsRefused", 7, 0, u"1234567", 1234560000, u"123,456"},
    // Without decimals the point is swallowed and changes nothing.
    TAmountCase{"PointWithoutDecimals", 7, 0, u"1.5", 150000, u"     15"},
    // The minus key is on by default for amounts; letters are swallowed.
    TAmountCase{"NegativeAmount", 7, 0, u"1,500-q", -15000000, u" -1,500"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NumberEditTest, CurrencySetterReducesAndMarksModified)
{
    Amount->SetFig(4);   // with separators three digits
    Amount->SetValue(Currency::FromScaled(123456789));   // 12345.6789
    EXPECT_EQ(Amount->Value().Scaled(), 3456789);        // 345.6789
    EXPECT_TRUE(Amount->isModified());
}

TEST(NumberEditRules, DigitLimitByPlaces)
{
    // One place per separator: 1 to 17 places give these digit counts.
    const int expected[] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13};
    for (int places = 1; places <= 17; ++places) EXPECT_EQ(DigitLimit(places, true), expected[places - 1]) << places;
    EXPECT_EQ(DigitLimit(9, false), 9);
    EXPECT_EQ(GroupedNumber(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(GroupedNumber(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
}

} // namespace
