#pragma once
// "カードイメージのコピー先を選択": picks the member class a card template is copied to.

#include "app/forms/BaseForm.h"

class QLabel;
class QListWidget;

class TSelectCopyRankForm : public TBaseForm {
    Q_OBJECT
public:
    // Classes: the entries of the settings screen's class list, each carrying its class code.
    TSelectCopyRankForm(const QStringList& Entries, const QList<int>& Codes, QWidget* Parent = nullptr);

    // Shows the list with the entry of FromCode chosen; on "コピー" the chosen class's code goes
    // into ToCode and mrOk is returned, otherwise mrCancel.
    int Execute(int FromCode, int& ToCode);

protected:
    void FitToScreen() override;

private:
    QList<int> FCodes;
    QLabel* FromLabel;
    QListWidget* RankList;
    QPushButton* CopyButton;
};
