// Every text field the screens store in a column, or compare with one, takes no more than the
// column holds: filled to its limit it goes into the column's type without the engine's
// truncation error. A search by a reading of 33 characters showed "string right truncation"
// (the field took 40, the column holds 32).
//
// The engine counts characters of the database's CP943C text: a field is filled with full-width
// characters (two bytes each there), an ASCII column's with letters.

#include "devices/cash/CashInOut.h"
#include "devices/cash/CashMoveForm.h"
#include "floor/MemberNoModifyForm.h"
#include "floor/MemberSearchForm.h"
#include "floor/NewMemberEntryForm.h"
#include "floor/OrderCommentEntryForm.h"
#include "floor/ReserveEntryForm.h"
#include "masters/CreditCardPresetForm.h"
#include "masters/GuidePresetForm.h"
#include "masters/MaterialPresetForm.h"
#include "masters/MemberClassPresetForm.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/MenuLossEntryForm.h"
#include "masters/PasswordPresetForm.h"
#include "masters/RealStockEntryForm.h"
#include "masters/SiireEntryForm.h"
#include "masters/VendorPresetForm.h"
#include "members/ExtractMemberForm.h"
#include "members/MemberEntry.h"
#include "members/MemberEntryForm.h"
#include "model/MenuItemDataModule.h"
#include "schema/ColumnLimit.h"
#include "staff/CompanionEntryForm.h"
#include "staff/StaffEntryForm.h"
#include "support/FormTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ColumnLimitsTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());   // the back office's screens open without a password
    }
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TFormTest::ModulesSettings();
        settings.Devices = true;   // the cash book's screens
        return settings;
    }

    // The engine's word on a text for a column: it takes it whole into the column's type.
    QString Refusal(const QString& column, const QString& text)
    {
        const qsizetype dot = column.indexOf(u'.');
        try {
            TTransaction tr(Db());
            TQuery q(tr, u"SELECT CAST(:V AS TYPE OF COLUMN \"%1\".\"%2\") FROM RDB$DATABASE"_s.arg(column.left(dot), column.mid(dot + 1)));
            q.Param(u"V"_s).SetString(text);
            q.Execute();
            const QString taken = q.Field(0).AsString();
            q.Close();
            tr.Commit();
            return taken == text ? QString() : u"cut to "_s + taken;
        } catch (const EDatabaseError& e) {
            return e.EngineText();
        }
    }
    bool Ascii(const QString& column)
    {
        const qsizetype dot = column.indexOf(u'.');
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT f.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f "
                     u"ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE WHERE r.RDB$RELATION_NAME = :T AND r.RDB$FIELD_NAME = :C"_s);
        q.Param(u"T"_s).SetString(column.left(dot));
        q.Param(u"C"_s).SetString(column.mid(dot + 1));
        const bool ascii = q.OpenFirst() && q.Field(0).AsInteger() == 2;   // ASCII
        q.Close();
        tr.Commit();
        return ascii;
    }
};

struct TBoundScreen {
    const char* Name;
    std::function<std::unique_ptr<QWidget>(TDataModules&)> Make;
};

// Each screen that stores or compares typed text, with the columns bound on it.
TEST_F(ColumnLimitsTest, EveryFieldBoundToAColumnFitsIt)
{
    TMemberEntry entry(Db(), Modules().Members(), Modules().Points(), Modules().Reigai());
    TCashInOut cash(Db(), Modules().Suitou(), Modules().Reigai(), Modules().Receipts(), Modules().DeviceHost());
    const QString folder = TempFolder() + u"/"_s;
    const std::vector<TBoundScreen> screens = {
        {"会員検索 (members)", [&](TDataModules& m) {
             return std::make_unique<TExtractMemberForm>(m.Database(), entry, m.Authority(), TExtractMemberServices{});
         }},
        {"会員登録", [&](TDataModules& m) {
             return std::make_unique<TMemberEntryForm>(entry, m.Authority(), TMemberEntryServices{});
         }},
        {"会員検索 (floor)", [](TDataModules& m) { return std::make_unique<TMemberSearchForm>(m.Members()); }},
        {"会員番号修正", [](TDataModules& m) { return std::make_unique<TMemberNoModifyForm>(m); }},
        {"新規登録", [](TDataModules& m) { return std::make_unique<TNewMemberEntryForm>(m.Members()); }},
        {"予約", [](TDataModules& m) { return std::make_unique<TReserveEntryForm>(m); }},
        {"オーダーコメント", [](TDataModules&) { return std::make_unique<TOrderCommentEntryForm>(); }},
        {"ロス登録", [](TDataModules& m) {
             return std::make_unique<TMenuLossEntryForm>(m.Database(), m.Stock(), nullptr, [] { return QString(); });
         }},
        {"クレジットカード", [](TDataModules& m) { return std::make_unique<TCreditCardPresetForm>(m.Database()); }},
        {"会員区分", [](TDataModules& m) { return std::make_unique<TMemberClassPresetForm>(m.Database()); }},
        {"パスワード設定", [](TDataModules& m) { return std::make_unique<TPasswordPresetForm>(m.Database()); }},
        {"棚卸", [](TDataModules& m) { return std::make_unique<TRealStockEntryForm>(m.Database(), m.Stock()); }},
        {"仕入", [](TDataModules& m) { return std::make_unique<TSiireEntryForm>(m.Database(), m.Stock(), 2); }},
        {"入金", [&](TDataModules&) { return std::make_unique<TCashInForm>(cash, folder); }},
        {"キャスト登録", [](TDataModules& m) {
             return std::make_unique<TCompanionEntryForm>(m.Database(), TPersonRegisterServices{});
         }},
        {"スタッフ登録", [](TDataModules& m) { return std::make_unique<TStaffEntryForm>(m.Database(), TPersonRegisterServices{}); }},
        {"案内所", [](TDataModules& m) { return std::make_unique<TGuidePresetForm>(m.Database()); }},
        {"仕入先", [](TDataModules& m) { return std::make_unique<TVendorPresetForm>(m.Database()); }},
        {"材料", [](TDataModules& m) { return std::make_unique<TMaterialPresetForm>(m.Database()); }},
        {"商品メニュー", [](TDataModules& m) { return std::make_unique<TMenuItemPresetForm>(m.Menu(), nullptr); }},
    };
    for (const TBoundScreen& screen : screens) {
        const std::unique_ptr<QWidget> form = screen.Make(Modules());
        int bound = 0;
        for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
            const QString column = edit->property(ColumnProperty).toString();
            if (column.isEmpty()) continue;
            ++bound;
            const QString text(edit->maxLength(), Ascii(column) ? u'x' : u'あ');
            EXPECT_EQ(Refusal(column, text), QString())
                << screen.Name << ": " << edit->objectName().toStdString() << " takes " << edit->maxLength() << " for "
                << column.toStdString();
        }
        EXPECT_GT(bound, 0) << screen.Name << " binds no field to a column";
    }
}

// What the limits rest on: the engine counts the characters of a CP943C column, whatever their
// width; one more than the column holds is refused, never cut.
TEST_F(ColumnLimitsTest, TheEngineCountsCharactersNotBytes)
{
    EXPECT_EQ(Refusal(u"Member.Kana"_s, QString(32, u'あ')), QString());   // 64 bytes in CP943C
    EXPECT_EQ(Refusal(u"Member.Kana"_s, QString(32, u'ｱ')), QString());
    EXPECT_TRUE(Refusal(u"Member.Kana"_s, QString(33, u'ｱ')).contains(u"string right truncation"_s));
    EXPECT_TRUE(Refusal(u"Member.HomeTel1"_s, QString(17, u'1')).contains(u"string right truncation"_s));
}

} // namespace
