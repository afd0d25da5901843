#pragma once
// The registers of the people who clock in: casts ("キャスト登録", TCompanionEntryForm) and male
// staff ("スタッフ登録", TStaffEntryForm), one design on the master screen pattern. Besides the
// person's particulars a register enrols the biometric template of the identity check into
// "FingerPrintData" (a fingerprint through TFingerPrintRegistForm, or a palm vein through the
// palm-vein reader, by this terminal's identity method for casts or for staff) and tests it.
// The template is saved with the row by 登録; closing the register while it is not saved asks
// first. 削除 retires the person ("DeleteFlag" 1) or deletes the row, as the staff answer.
// Every save refreshes the cast names shown here and tells the other terminals.

#include "app/SystemPreset.h"
#include "masters/MasterForm.h"

#include <functional>

class QLabel;
class TFingerPrintModule;
class TVeinPatternForm;

// What a register needs of the terminal: its readers (nullptr: none), its messaging, the
// refresh of what shows the people here, and the result mail of one cast (empty: not offered).
struct TPersonRegisterServices {
    TFingerPrintModule* Fingers = nullptr;
    TVeinPatternForm* Veins = nullptr;
    TSocketDataModule* Sockets = nullptr;
    std::function<void()> Reload;
    std::function<void(QWidget* owner, int companionCode)> SendResultMail;
};

class TPersonEntryForm : public TMasterForm {
    Q_OBJECT
public:
    // Closing with an enrolled template not yet saved asks "変更を保存しますか？" first.
    void reject() override;

protected:
    // The words of one register, as its table lists them.
    struct TPersonTexts {
        QString Name;            // "CompanionEntryForm"
        QString Caption;         // "キャスト登録"
        const char* Table;       // "Companion"
        QString Person;          // "コンパニオン", in "これ以上コンパニオンを追加できません。" …
        QString DeleteQuestion;
        QString RetireCaption;   // "このキャストを無効にする"
        bool Staff;              // identity method for staff; no class, no mail
    };
    TPersonEntryForm(TDatabase& db, const TPersonTexts& texts, TPersonRegisterServices services, QWidget* parent);

    void OpenLists() override;
    void NewRow() override;
    void DeleteClicked() override;
    void RowChanged() override;

private:
    TAuthenticationType Method() const;
    // 指紋登録 / 静紋登録: the template of the method into the row, which goes into edit.
    void Enrol();
    // 指紋認証テスト: the stored template against the reader.
    void TestTemplate();
    void SendMail();
    // "指紋登録済み" and the test: exactly while the row has a template.
    void ShowTemplateState();

    TPersonTexts FTexts;
    TPersonRegisterServices FServices;
    QComboBox* RankList = nullptr;
    QPushButton* FingerRegistButton;
    QPushButton* FingerTestButton;
    QLabel* FingerRegistLabel;
    QPushButton* SendMailButton = nullptr;
    bool FTemplatePending = false;   // enrolled into the edit, not yet saved
};
