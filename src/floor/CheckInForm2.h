#pragma once
// The guest details ("来店", "追加来店" for guests joining a seated party): one row per guest
// with arrival time, charge rank, charge, nomination kind and cast, over TGuestDetail. Rows 1
// to 12 are designed; rows 13 to 99 are made when the persons first reach them. The dialog
// writes nothing: on "来店確定" (mrOk) or "待機" (5) it hands back the guest sets with their
// nominations and the log line, which the caller writes with its commit.
//
//     TCheckInForm2 detail(modules, this);
//     if (detail.Execute(rptr, 0, memberNo, persons, guideNo, stayMinutes, total, guests) == mrOk) …
//     … detail.LogLine() …

#include "app/forms/BaseForm.h"
#include "floor/GuestDetail.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TDataModules;

// The result of "待機".
constexpr int mrStandBy = 5;

class TCheckInForm2 : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int DesignedRows = 12;

    explicit TCheckInForm2(TDataModules& modules, QWidget* parent = nullptr);

    // A new party. On mrOk or mrStandBy: persons, referral office, planned stay (minutes),
    // the rows' total and the guest sets; otherwise they are left as they were.
    int Execute(int rptr, int baseNsuu, int memberNo, int& nsuu, int& guideNo, int& stayMinutes, Currency& totalCharge,
                TLateInEarlyOutList& dataList);
    // The same with "待機" offered; isStandBy tells which was pressed.
    int Execute2(int rptr, int baseNsuu, int memberNo, int& nsuu, int& guideNo, int& stayMinutes,
                 Currency& totalCharge, TLateInEarlyOutList& dataList, bool& isStandBy);
    // Guests joining a seated party: one person proposed, the row times changeable and the
    // first-time box offered; stayMinutes is the table's remaining stay. On mrOk the guest sets
    // are dated (TGuestDetail::DateLateGuests) and totalCharge holds their extension items too.
    int LateInExecute(int rptr, int baseNsuu, int memberNo, int& nsuu, int& stayMinutes, Currency& totalCharge,
                      TLateInEarlyOutList& dataList);
    // The log line of the last confirmation.
    QString LogLine() const { return FLogLine; }
    const TGuestDetail& Detail() const { return FDetail; }

protected:
    void FitToScreen() override;

private:
    struct TRow {
        QLineEdit* Edit;
        QPushButton* SpeedButton;
        QComboBox* ChargeRankComboBox;
        QPushButton* ChargeRankButton;
        QLineEdit* EditCurrency;
        QComboBox* MenuComboBox;
        QComboBox* CastComboBox;
        QPushButton* CastButton;
        QPushButton* AddCastButton;
    };

    void AddRowControls(int upTo);
    void ShowRows();
    void ShowCharges();
    void FillCasts(int n);
    void NsuuButtonClick();
    void RankChanged(int n);
    void RankButtonClick(int n);
    void TimeButtonClick(int n);
    void KindChanged(int n);
    void CastChanged(int n);
    void CastButtonClick(int n);
    void AddCastButtonClick(int n);
    void BulkRankChanged();
    void FirstTimeClick();

    TDataModules& FModules;
    TGuestDetail FDetail;
    std::vector<TRow> FRows;
    std::vector<std::pair<QString, int>> FKinds;
    bool FFilling = false;
    bool FLateIn = false;
    QString FLogLine;

    QLabel* RoomNumberLabel;
    QLineEdit* NsuuEdit;
    QPushButton* NsuuButton;
    QLineEdit* StayTimeEdit;
    QLabel* StayLabel1;
    QLabel* StayLabel2;
    QCheckBox* FirstTimeCheckBox;
    QScrollArea* ScrollBox1;
    QWidget* FRowArea;
    QComboBox* ChargeRankComboBox0;
    QPushButton* ChargeRankButton0;
    QLineEdit* EditCurrency0;
    QLabel* GuideLabel;
    QComboBox* GuideComboBox;
    QPushButton* ExecButton;
    QPushButton* StandByButton;
};
