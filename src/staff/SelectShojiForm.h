#pragma once
// "諸事選択": the sundry items of the master on pages of 32 buttons (ItemButton0 ..
// ItemButton31), "前の項目" and "次の項目" paging; a button chooses its item.

#include "app/forms/BaseForm.h"

#include <array>
#include <vector>

class TDatabase;

class TSelectShojiForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int PageSize = 32;

    TSelectShojiForm(TDatabase& db, QWidget* parent = nullptr);
    // mrOk with the chosen item's code.
    int Execute(int& code);

protected:
    void FitToScreen() override;

private:
    void ShowPage(int header);

    std::vector<std::pair<int, QString>> FItems;
    int FHeader = 0;
    int FChosen = 0;
    std::array<QPushButton*, PageSize> ItemButtons{};
    QPushButton* PrevButton;
    QPushButton* NextButton;
};
