// Grabs of the table master (ten tables named, the fourth one being edited), its cell picker
// and the class menu to PNG files under gallery/ in the test's build folder, for a look at
// them as the staff see them.

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "masters/AdvanceChargePresetForm.h"
#include "masters/ClassPresetMenuForm.h"
#include "masters/MasterScreenFixture.h"
#include "masters/PointPresetForm.h"
#include "masters/RoomPresetForm.h"
#include "masters/AuthorityPresetForm.h"
#include "masters/MenuItemPresetForm.h"
#include "masters/PasswordPresetForm.h"
#include "masters/SetMenuEntryForm.h"
#include "model/MenuItemDataModule.h"
#include "masters/AlertColorPresetForm.h"
#include "masters/JissekiShuukeiPresetForm.h"
#include "masters/LoungePresetForm.h"
#include "masters/MasterScreens.h"
#include "masters/SelectDisplayPointerForm.h"
#include "masters/ShojiPresetForm.h"
#include "masters/TaxPresetForm.h"
#include "masters/TicketPresetForm.h"
#include "masters/SettingMenuForm.h"
#include "masters/SystemPresetForm.h"
#include "app/MainScreenServices.h"
#include "app/ReigaiDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"

#include <QDir>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Opens the master screens over the fixture's database, brings them into a telling state through
// the fixture's clicks and typing, and hands the window to Save, which writes a PNG and rejects a
// picture of one colour. No picture is compared with a stored one, so a changed layout passes. A
// screen runs inside DriveModal: its first argument opens the window, and the step given with it
// acts on that window. The step must end by closing the window, with a button or Escape, because
// the opening call waits for that.
class MasterGallery : public TMasterScreenTest {
protected:
    // The name is the file name without folder or ending, so two grabs under one name leave just
    // the later one. A failed ASSERT_TRUE returns from Save alone: the calling step goes on and
    // still closes its window.
    static void Save(QWidget* w, const QString& name)
    {
        // Lets pending layout and paint events from the clicks just made run before the grab.
        QApplication::processEvents();
        // The path is relative to the working folder of the test process. mkpath also succeeds
        // when the folder exists; if it fails, the save below reports it, as QImage creates no
        // folders.
        QDir().mkpath(u"gallery"_s);
        // Renders the widget itself rather than copying the screen, so windows lying over it do
        // not get into the picture.
        const QImage image = w->grab().toImage();
        const QString file = u"gallery/"_s + name + u".png"_s;
        ASSERT_TRUE(image.save(file)) << file.toStdString();
        // Something was drawn: not one colour all over.
        bool varied = false;
        // Compares every third pixel of every third row with the top left one and leaves both
        // loops at the first difference. A blank picture of 300 by 200 costs 100 x 67 = 6700
        // comparisons.
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != image.pixel(0, 0);
        // Checked after saving, so that a blank picture can still be looked at.
        EXPECT_TRUE(varied) << file.toStdString();
    }
};

TEST_F(MasterGallery, TableMasterAndItsPicker)
{
    // Pointers run from 0 and numbers from 1. The display pointers fall into two blocks: 6 to 10
    // for the first five tables, and 18 to 22 for the rest (i = 5 gives 13 + 5 = 18).
    for (int i = 0; i < 10; ++i)
        Data().Row(u"RoomPreset"_s,
                   {{u"RoomPointer"_s, i}, {u"RoomNumber"_s, i + 1}, {u"RoomName"_s, u"テーブル"_s + QString::number(i + 1)},
                    {u"DisplayPointer"_s, i < 5 ? 6 + i : 13 + i}},
                   {u"RoomPointer"_s});
    // The local settings file lies in the test's temporary folder. The objects below refer to one
    // another in order of declaration, so the form goes first at the end of the test.
    TSystemPresetDataModule settings(Db(), TempFolder() + u"/Orvan4Local.ini"_s);
    TRoomPresetDataModule presets(Db(), settings);
    TRoomInfoDataModule rooms(Db(), presets);
    TRoomPresetForm form(Db(), presets, rooms, nullptr);
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   ClickRow(w, 0, u"3"_s);
                   Retype(w, u"RoomNameEdit"_s, u"ＶＩＰ席"_s);
                   Save(w, u"RoomPresetForm"_s);
                   // The picker opens on top of the table master, so its click needs a DriveModal
                   // of its own inside the outer step.
                   DriveModal(
                       [&] {
                           Click(w, "SpeedButton3");
                           return 0;
                       },
                       {[&](QWidget* picker) {
                           Save(picker, u"SelectDisplayPointerForm"_s);
                           Click(picker, "CloseButton");
                       }});
                   // The table master offers 閉じる only while browsing, and Click fails on a hidden
                   // button. The retyped name is therefore cancelled first, which also keeps it
                   // out of the database.
                   Click(w, "CancelButton");
                   Click(w, "CloseButton");
               }});
}

TEST_F(MasterGallery, ClassMenu)
{
    TClassPresetMenuForm classes(Modules());
    DriveModal([&] { return classes.Execute(); }, {[&](QWidget* w) {
                   Save(w, u"ClassPresetMenuForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
}

// The settings menu with the masters' screens registered (the others' buttons disabled), and
// every tab of the system settings of a stand-alone terminal.
TEST_F(MasterGallery, SettingsMenuAndSystemSettings)
{
    TDataModules* modules = &Modules();
    TMainScreenServices screens;
    // Registered before the menu is created over the same services; they are used again for the
    // system settings below.
    RegisterMasterScreens(screens, *modules);
    TSettingMenuForm menu(screens, tmNormal, nullptr);
    DriveModal([&] { return menu.Execute(); }, {[&](QWidget* w) {
                   Save(w, u"SettingMenuForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
    TSystemPresetForm form({modules->Settings(), modules->Reigai(), modules->Points(), nullptr}, TTerminalServices{},
                           screens);
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   auto* tabs = Child<QTabWidget>(w, u"PageControl1"_s);
                   // Matched to the tabs by position: index 2 is saved as SystemPresetFormMail. A
                   // tab added or moved needs the same change here.
                   const QString names[] = {u"Shared"_s, u"Terminal"_s, u"Mail"_s, u"Web"_s};
                   for (int t = 0; t < tabs->count(); ++t) {
                       // The grab shows just the current page, so the tab is switched before
                       // saving.
                       tabs->setCurrentIndex(t);
                       Save(w, u"SystemPresetForm"_s + names[t]);
                   }
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
}

// The presets of the settings menu, each with a row being edited.
TEST_F(MasterGallery, PresetScreens)
{
    TDataModules* modules = &Modules();
    TPointPresetForm points(Db(), modules->Points(), nullptr);
    DriveModal([&] { return points.Execute(); }, {[&](QWidget* w) {
                   ClickRow(w, 0, u"01"_s);
                   // Choosing another method starts the edit that the picture shows; 取消 drops it
                   // before Escape closes the screen.
                   Choose(w, u"PointCalcMethodList"_s, u"一定金額毎"_s);
                   Save(w, u"PointPresetForm"_s);
                   Click(w, "CancelButton");
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
    TTicketPresetForm tickets(modules->Tickets(), nullptr);
    DriveModal([&] { return tickets.Execute(); }, {[&](QWidget* w) {
                   ClickRow(w, 0, u"01"_s);
                   Choose(w, u"MethodList"_s, u"総額割合"_s);
                   Save(w, u"TicketPresetForm"_s);
                   Click(w, "CancelButton");
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
    TTaxPresetForm tax(Db(), modules->Tax(), nullptr);
    DriveModal([&] { return tax.Execute(); }, {[&](QWidget* w) {
                   Save(w, u"TaxPresetForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
    TAdvanceChargePresetForm advance(Db());
    DriveModal([&] { return advance.Execute(); }, {[&](QWidget* w) {
                   Save(w, u"AdvanceChargePresetForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
    TShojiPresetForm shoji(Db());
    DriveModal([&] { return shoji.Execute(); }, {[&](QWidget* w) {
                   // This test adds no rows: the row must come with the fixture's database, and
                   // ClickRow reports a failure if no cell shows exactly this text.
                   ClickRow(w, 0, u"ヘアメイク"_s);
                   Save(w, u"ShojiPresetForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
}

TEST_F(MasterGallery, ResultLevelsAlertColoursAndLounge)
{
    TDataModules* modules = &Modules();
    TJissekiShuukeiPresetForm levels(modules->Settings());
    TAlertColorPresetForm colours(modules->Settings());
    TLoungePresetForm lounge(modules->RoomPresets());
    // Held as QDialog pointers so that one loop can run all three through exec().
    const std::pair<QDialog*, QString> forms[] = {{&levels, u"JissekiShuukeiPresetForm"_s},
                                                  {&colours, u"AlertColorPresetForm"_s},
                                                  {&lounge, u"LoungePresetForm"_s}};
    for (const auto& [form, name] : forms)
        DriveModal([form] { return form->exec(); }, {[name](QWidget* w) {
                       Save(w, name);
                       QTest::keyClick(w, Qt::Key_Escape);
                   }});
}

// The menu master with a few items (a set menu current, its include time and set button
// shown), the set menu's components, and the access level and password screens.
TEST_F(MasterGallery, MenuItemMasterAndAccessScreens)
{
    // Item 2 alone gets terms and components, which makes it the set menu among the three.
    Data()
        .MenuItem({.Code = 1, .Name = u"ウイスキーボトル"_s, .Price = 12000, .UriageCode = 10})
        .MenuItem({.Code = 2, .Name = u"ドリンク３杯セット"_s, .Price = 3000, .UriageCode = 10})
        .MenuItem({.Code = 3, .Name = u"本指名"_s, .Price = 2000, .UriageCode = 10, .NominateColor = 255})
        .MenuTerms(2, {.IncludePattern = 5, .IncludeMinutes = 60})
        .SetMenuPart(2, u"ハイボール"_s, 10, 1500)
        .SetMenuPart(2, u"ウーロン茶"_s, 10, 1500);
    TMenuItemDataModule menu(Db());
    TMenuItemPresetForm form(menu, nullptr);
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
                   // Must come before the click on SetMenuButton, which Click requires to be
                   // visible.
                   ClickRow(w, 1, u"ドリンク３杯セット"_s);
                   Save(w, u"MenuItemPresetForm"_s);
                   DriveModal(
                       [&] {
                           Click(w, "SetMenuButton");
                           return 0;
                       },
                       {[&](QWidget* set) {
                           Save(set, u"SetMenuEntryForm"_s);
                           Click(set, "CloseButton");
                       }});
                   Click(w, "CloseButton");
               }});
    TAuthorityPresetForm levels(Db());
    DriveModal([&] { return levels.Execute(); }, {[](QWidget* w) {
                   // An access level row the test does not add, found by its exact text.
                   ClickRow(w, 0, u"前受追加料金設定"_s);
                   Save(w, u"AuthorityPresetForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
    TPasswordPresetForm passwords(Db());
    DriveModal([&] { return passwords.Execute(); }, {[](QWidget* w) {
                   Save(w, u"PasswordPresetForm"_s);
                   QTest::keyClick(w, Qt::Key_Escape);
               }});
}

} // namespace
