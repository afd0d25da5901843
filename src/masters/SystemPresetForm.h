#pragma once
// "システム制御項目設定": the store-wide settings, this terminal's settings, the mail and the web
// reporting settings on four tabs ("システム共通の設定", "端末固有の設定", "メール関係",
// "WEBサーバー連携"). The form only shows and collects: TSystemPresetEditor checks and saves.
// On an order-entry terminal or a pantry the shared and mail tabs are hidden.
//
// The terminal's tab also carries the tools of setting a terminal up: the server search
// (every server that answers is listed to choose from), the connection test, the notice
// test, the restore (after which the screen ends with mrDataClear) and the program update.
// A few settings are stored at once: the card-device port, the visual style and the update's
// way of downloading.

#include "app/forms/BaseForm.h"
#include "masters/SystemPresetEditor.h"

#include <QDate>
#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;
class TEditNumX;
class TServerSearch;

class TSystemPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TSystemPresetForm(TSystemPresetEditor::TModules modules, TTerminalServices terminal,
                      const TMainScreenServices& screens, QWidget* parent = nullptr);
    ~TSystemPresetForm() override;

    // mrOk once saved, mrDataClear after a restore, mrCancel when closed.
    int Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* BuildSharedTab();
    QWidget* BuildTerminalTab();
    QWidget* BuildMailTab();
    QWidget* BuildWebTab();

    void ShowValues();
    TSystemPresetValues CollectValues() const;
    void Save();
    void ShowProblem(const TInputProblem& problem);

    // The shared tab's service-rate patterns: the rates typed for the pattern left are kept.
    void SelectRatePattern(int index);
    // The terminal's role: the controls of a client differ from those of a stand-alone terminal.
    void ApplyRole(TSystemType role);
    void ShowCastNameFontSize();
    void CardPortLeft();
    void OptionClicked(QListWidgetItem* item);
    void LockNoDrawer();

    void SearchServer();
    void TestConnection();
    void TestNotice();
    void Restore();
    void UpdateProgram();
    void ChooseDatabaseFile();
    void ChooseBackupFolder();
    void TestReportMail();
    void PostDay();

    TSystemPresetEditor FEditor;
    const TMainScreenServices& FScreens;
    TSystemPresetValues FValues;
    std::unique_ptr<TServerSearch> FServerSearch;
    QString CardPortTemp;
    int FDownloadProtocol = 1;
    int FRatePattern = 0;

    QTabWidget* PageControl1;
    // ---- "システム共通の設定"
    TEditNumX* StoreNoEdit;
    QLineEdit* UpdateTimeEdit;
    QComboBox* UpdateDateCombo;
    TEditNumX* CheckOutCallTimeEdit;
    TEditNumX* DefaultStayTimeEdit;
    TEditNumX* DefaultRemainTimeEdit;
    QListWidget* OptionList;
    QListWidget* KitchenPrintStyleList;
    QTabBar* RatePatternTabs;
    TEditNumX* ServiceChargeRateEdit;
    TEditNumX* CashDiscountRateEdit;
    QComboBox* ServiceChargeFractionUnitCombo;
    QComboBox* ServiceChargeFractionOmitCombo;
    TEditNumX* CardFeeRateEdit;
    QComboBox* CardFeeFractionUnitCombo;
    QComboBox* CardFeeFractionOmitCombo;
    QCheckBox* UnPrintCardFeeCheck;
    TEditNumX* MonthlyCostEdit;
    QCheckBox* GuideEnabledCheck;
    TEditNumX* ReceiptJournalLimitEdit;
    TEditNumX* FillRateBaseEdit;
    QRadioButton* SortByCodeRadio;
    QRadioButton* SortByNameRadio;
    TEditNumX* PaymentBaseTimeCastEdit;
    QLineEdit* StartTimeCastEdit;
    QLineEdit* EndTimeCastEdit;
    TEditNumX* PaymentBaseTimeStaffEdit;
    QLineEdit* StartTimeStaffEdit;
    QLineEdit* EndTimeStaffEdit;
    QComboBox* CompanionMailUpdateDateCombo;
    QCheckBox* AutoTimeAdjustCheck;
    QCheckBox* SendCompanionMailCheck;
    QCheckBox* SendCompanionSalesCheck;
    QCheckBox* DivideOrderBackBNominateCheck;
    QCheckBox* OrderBackIgnoreSetCheck;
    QCheckBox* TatekaeServiceCheck;
    QCheckBox* TatekaeCardFeeCheck;
    QCheckBox* ReportWithDeductionCheck;
    QCheckBox* DisableAutoCalcChargeCheck;
    QPushButton* AlertDetailButton;
    QPushButton* ExtendPatternButton;
    // ---- "端末固有の設定"
    QComboBox* DIO_VersionCombo;
    QComboBox* DIO_PortNoCombo;
    QComboBox* CustomerDisplayTypeCombo;
    QComboBox* RoomLayoutCombo;
    QComboBox* SystemTypeCombo;
    QLineEdit* ServerAddressEdit;
    QComboBox* CardPortCombo;
    QComboBox* CastNameFontSizeCombo;
    QLabel* CastNameFontSizeLabel;
    QLineEdit* DatabaseNameEdit;
    QPushButton* DatabaseFileButton;
    QPushButton* SearchServerButton;
    QPushButton* ConnectionTestButton;
    QPushButton* NoticeTestButton;
    QListWidget* ServerList;
    QLabel* ServerSearchMessage;
    QLineEdit* BackupPathEdit;
    QPushButton* BackupPathButton;
    QPushButton* RestoreButton;
    QPushButton* UpdateButton;
    QListWidget* LocalOptionList;
    QComboBox* AuthenticationTypeCombo;
    QComboBox* StaffAuthenticationTypeCombo;
    QLineEdit* CommonPasswordEdit;
    QListWidget* KitchenPrinterList;
    QComboBox* StyleNameCombo;
    // ---- "メール関係"
    QLineEdit* SMTPServerEdit;
    QComboBox* SMTPAuthenticationCombo;
    QCheckBox* UseSubmissionPortCheck;
    QLabel* SMTPUserIDLabel;
    QLineEdit* SMTPUserIDEdit;
    QLabel* SMTPPasswordLabel;
    QLineEdit* SMTPPasswordEdit;
    QLineEdit* POP3ServerEdit;
    QLineEdit* POP3UserIDEdit;
    QLineEdit* POP3PasswordEdit;
    QLineEdit* MailAddressEdit;
    std::array<QLineEdit*, 6> ReportRecipientEdit{};
    std::array<QCheckBox*, 6> ReportRecipientUTF8Check{};
    std::array<QLineEdit*, 5> ReportSendTimeEdit{};
    QCheckBox* SendReportWhenTerminateCheck;
    std::array<QLineEdit*, 3> SendToAddressEdit{};
    QPushButton* ReportTestButton;
    // ---- "WEBサーバー連携"
    QLineEdit* ServerApiUrlEdit;
    std::array<QLineEdit*, 5> ServerSendTimeEdit{};
    QDateEdit* PostDateEdit;
    QPushButton* PostButton;

    QPushButton* ExecButton;
};
