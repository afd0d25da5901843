#pragma once
// The cast and staff picker: up to 115 name buttons in a scrolling grid of five columns,
// touched to choose. One screen serves every choice of a person:
//
//  - a cast for a menu item: those on duty on a business date whose rank earns on the item
//    (order entry, guest detail entry), optionally with "一括設定" to tick several casts for
//    an item ordered in quantity; every cast earning on the item; every cast;
//  - a male staff member (StaffExecute);
//  - the casts sharing a table (AibanExecute), chosen among the casts of its open orders;
//  - a staff member on duty acting as deputy (DeputyExecute), identity-checked where this
//    terminal asks for it.
//
// Create it for one call and release it:
//
//     TSelectCompanionForm picker(modules.Menu(), modules.Rooms(), this);
//     int code = 0, rank = 0;
//     switch (picker.Execute(menuCode, quantity, itemName, code, rank, GetBusinessDate(TClock::Now()))) {
//     case mrOk:            ... code, rank (both 0: "未指定") ...
//     case TSelectCompanionForm::mrMultiSelect:
//         for (const auto& cast : picker.GetCompanionList()) if (cast->Selected) ...
//     }

#include "app/SystemPreset.h"   // TAuthenticationType
#include "app/forms/BaseForm.h"
#include "floor/CompanionList.h"

#include <QDate>
#include <array>

class QScrollArea;
class QToolButton;
class TMenuItemDataModule;
class TQueryRows;
class TRoomInfoDataModule;

class TSelectCompanionForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 115;
    // The result after "一括設定" was confirmed: the caller takes the ticked casts.
    static constexpr int mrMultiSelect = 12;

    TSelectCompanionForm(TMenuItemDataModule& menu, TRoomInfoDataModule& rooms, QWidget* parent = nullptr);

    // The casts on duty on business date date whose rank earns on the item. code and rankNo
    // are the chosen cast's, both 0 when none was chosen ("未指定", Cancel, multi-selection).
    // Returns mrOk, mrCancel or mrMultiSelect.
    int Execute(int menuCode, int& code, int& rankNo, const QDate& date);
    // The same with "一括設定" for an item ordered quantity times.
    int Execute(int menuCode, int quantity, const QString& itemName, int& code, int& rankNo, const QDate& date);
    // Every cast whose rank earns on the item, on duty or not.
    int Execute(int menuCode, int& code, int& rankNo);
    // Every cast not deleted, by code.
    int Execute(int& code, int& rankNo);
    // The casts listed by the last call; the picker owns them until it is released.
    TCompanionList& GetCompanionList() { return FCompanionList; }

    // A male staff member ("男子スタッフ選択"); on mrOk code and staffName are the chosen one's.
    int StaffExecute(int& code, QString& staffName);
    // The casts sharing table rptr, ticked among the casts of its open orders; "登録" stores
    // the ticked ones (a cast no longer on the orders is dropped). Any other close changes
    // nothing.
    int AibanExecute(int rptr);
    // A staff member on duty today as deputy. With nobody on duty it offers the staff
    // clock-in first ("スタッフが出勤していません"); No, or no clock-in screen, returns mrCancel
    // without showing the picker. Where this terminal checks staff identity the check runs on
    // the touch and a failed check leaves the picker open. On mrOk code, authType (the check
    // made, atNone without one) and staffName are the deputy's. onlyOneStaff does not change
    // what is listed.
    int DeputyExecute(int& code, TAuthenticationType& authType, QString& staffName, bool onlyOneStaff);

    // The name buttons, SpeedButton1 .. SpeedButton115.
    QToolButton* SpeedButton(int n) const { return FButtons.at(size_t(n - 1)); }

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum TMode { pmCast, pmStaff, pmAiban, pmDeputy };

    void SetMode(TMode mode);
    // Casts of rows into the list, their names onto the buttons (Tag = list index).
    int RunCasts(const TQueryRows& rows, int& code, int& rankNo);
    // Names onto the buttons with their tags; the buttons after the last are hidden.
    void ShowNames(const std::vector<std::pair<QString, int>>& names);
    void NameClicked(QToolButton* button);
    void Register();
    void MultiSelect();
    // The staff on duty today, onto the buttons; how many.
    int ListStaffOnDuty();

    TMenuItemDataModule& FMenu;
    TRoomInfoDataModule& FRooms;

    QScrollArea* ScrollBox1;
    std::array<QToolButton*, ButtonCount> FButtons{};
    QPushButton* MultiSelectButton;
    QPushButton* BitBtn1;   // "未指定"
    QPushButton* BitBtn2;   // "登録"

    int CompanionIndex = -1;
    TCompanionList FCompanionList;
    TMode FMode = pmCast;
    int FAibanRptr = -1;
    int DeputyStaffCode = 0;
    QString DeputyStaffName;
    TAuthenticationType DeputyAuthType = atNone;
    QString FItemName;
    int FQuantity = 0;
};
