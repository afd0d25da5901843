#pragma once
// "商品メニュー移動": moves a menu item, and every row that names it, to a code typed here
// (shown modally with OriginalCode and OriginalName set), and performs the menu master's
// delete, which moves the item past the live codes (DeleteMenu, no questions).
//
// A code outside 1 to 999 or taken by another item is refused before anything changes. A move
// or delete that fails (the item is on an open bill or a pending order, or the database
// refuses) is shown and ends with mrCancel, with nothing changed; mrOk only after it stored.

#include "app/forms/BaseForm.h"

#include <functional>

class QLabel;
class TEditNumX;
class TMenuItemDataModule;

class TMoveMenuItemForm : public TBaseForm {
    Q_OBJECT
public:
    TMoveMenuItemForm(TMenuItemDataModule& menu, QWidget* parent = nullptr);

    int OriginalCode = 0;
    QString OriginalName;

    // Asks for the new code and moves; mrOk after a move.
    int Execute();
    // The code the item moved to (after mrOk).
    int NewCode() const { return FNewCode; }
    // Deletes the item menuCode: shows the progress, moves it and returns mrOk, or shows the
    // failure and returns mrCancel.
    int DeleteMenu(int menuCode);

protected:
    void FitToScreen() override;

private:
    void MoveClicked();
    // The move itself, with the heading shown meanwhile; false after a failure (shown).
    bool Run(const QString& heading, const QString& operation, const std::function<void()>& work);

    TMenuItemDataModule& FMenu;
    QLabel* Heading;
    QLabel* CodeLabel;
    TEditNumX* NewCodeEdit;
    QPushButton* MoveButton;
    int FNewCode = 0;
};
