#pragma once
// "パスワード設定": the password of each of the three access levels, each changed on its own
// block: the old password, the new one twice, "変更". A wrong old password or two different
// new ones are refused with a warning and nothing stored; a change is stored at once (in force
// for every check made afterwards) and clears the block, without a message.

#include "app/forms/BaseForm.h"

#include <array>

class QLineEdit;
class TDatabase;

class TPasswordPresetForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TPasswordPresetForm(TDatabase& db, QWidget* parent = nullptr);
    int Execute() { return exec(); }

protected:
    void FitToScreen() override;

private:
    struct TBlock {
        QLineEdit* Old;
        QLineEdit* New;
        QLineEdit* Confirmation;
        QPushButton* Change;
    };
    void ChangeClicked(int level);

    TDatabase& FDb;
    std::array<TBlock, 3> FBlocks;
};
