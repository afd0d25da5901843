#pragma once
// "変更・確認": every guest of a seated party (those who left included) with its arrival, leave
// time, the rank of its last set, the sets charged, its charge and its nominated casts; the
// rank, a late arrival time and the nominations are changed row by row ("変更"), every rank at
// once below, the sets one by one through "セット一覧". "変更確定" stores it all as one unit
// (TChargeRankChange); "変更せずに戻る" leaves the table as it was.
//
//     TChangeChargeRankForm(modules, this).Execute(rptr);   // 1 when the changes were stored

#include "app/forms/BaseForm.h"
#include "floor/ChargeRankChange.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TChangeChargeRankForm : public TBaseForm {
    Q_OBJECT
public:
    TChangeChargeRankForm(TDataModules& modules, QWidget* parent = nullptr);

    // The modal result: 1 when the changes were stored, otherwise 2.
    int Execute(int rptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QComboBox* NewRankCombo(QWidget* parent, const QString& name);
    void BuildRows();
    void ShowRow(int i);
    void ShowFigures();
    void RankChanged(int i, int rank);
    void PickRank(int i);
    void ChangeTime(int i);
    void ChangeCasts(int i);
    void BulkRank(int rank);
    void ChargeSetButtonClick();
    void ExecButtonClick();

    TDataModules& FModules;
    TChargeRankChange FChange;

    QLabel* RoomNumberLabel;
    QLineEdit* NsuuEdit;
    QLineEdit* ReserveTimeEdit;
    QPushButton* ChargeSetButton;
    QTableWidget* RowList;
    QComboBox* ChargeRankComboBox0;
    QPushButton* ChargeRankButton0;
    QLineEdit* EditCurrency0;
    QPushButton* ExecButton;
};
