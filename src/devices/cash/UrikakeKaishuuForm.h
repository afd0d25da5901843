#pragma once
// "売掛回収処理": a member's receivable collected. The member comes by card (TMemberCardStep),
// by number or by the member search of the registry; the ledger and balance show; the
// amount is keyed on the ten-key pad and paid in cash, by transfer or by card. 入金 collects
// through TReceivableCollection and clears the screen for the next member.

#include "app/forms/BaseForm.h"
#include "devices/cash/ReceivableCollection.h"
#include "model/GridModel.h"
#include "model/MemberDataModule.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCashList;
class TEditCurrency;
class TEditNumX;
class TMemberCardStep;
class TPointCardModule;

class TUrikakeKaishuuForm : public TBaseForm {
    Q_OBJECT
public:
    // cards: the card reader, or nullptr on a terminal without the card module; search: the
    // member search (number in and out, 1 when a member was chosen), empty when not there.
    TUrikakeKaishuuForm(TReceivableCollection& collection, TPointCardModule* cards,
                        std::function<int(QWidget* owner, int& memberNumber)> search, QWidget* parent = nullptr);
    ~TUrikakeKaishuuForm() override;
    int Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FocusMemberNo();
    void ClearMember();
    void LoadMember(int number);
    // The member's ledger, kept in FLedger beside the list's rows.
    std::vector<TGridRecord> ReadLedger();
    void ReloadLedger();
    void AmountChanged();
    void AmountEntered();
    void TenKey(const QString& key);
    void CalcTotal();
    void Collect();
    int PaymentClass() const;

    TReceivableCollection& FCollection;
    std::function<int(QWidget*, int&)> FSearch;
    TMemberCardStep* FCardStep = nullptr;
    TMemberRecord FMember;
    bool FLoaded = false;
    bool FCleared = false;
    std::vector<TBillLogRow> FLedger;
    TGridModel* FLedgerList;
    Currency FBalance;

    TEditNumX* MemberNoEdit = nullptr;
    QLineEdit* MemberNameEdit;
    QPushButton* EjectButton;
    QPushButton* SpeedButton16;
    TCashList* DBGrid1;
    QCheckBox* CheckBox1;
    TEditCurrency* UrikakeEdit;
    TEditCurrency* AzukariEdit = nullptr;
    QPushButton* CalcTotalButton;
    QPushButton* GenkinButton;
    QPushButton* HurikomiButton;
    QPushButton* CreditButton;
    QComboBox* CreditComboBox;
    QLabel* CreditLabel;
    QPushButton* ExecButton;
};
