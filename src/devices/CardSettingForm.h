#pragma once
// "カードイメージ設定": the card template of every member class, edited in the vertical or
// the horizontal editor (the page chosen is the class's orientation) with a live preview of
// each, filled from the test values on the right; "登録" stores the class's template, "設定
// コピー" copies it to another class, "テスト印字" prints it on a card (empty magnetic data),
// "カード初期化" erases a card, "クリーニング" cleans the head. Changing the class or closing
// with changes asks whether to save them; what is not saved is dropped. A template with more
// lines than the card holds is not stored: the screen says from which line to cut and stays
// open. Closing tells every terminal to reload the templates.

#include "app/forms/BaseForm.h"
#include "devices/CardImageTable.h"
#include "devices/CardTemplates.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class TCardPreviewBox;
class TDatabase;
class TDateEditEx;
class TEditNumX;
class TMemberDataModule;
class TPointCardModule;
class TPointDataModule;
class TSocketDataModule;

class TCardSettingForm : public TBaseForm {
    Q_OBJECT
public:
    TCardSettingForm(TPointCardModule& Cards, TPointDataModule& Points, TMemberDataModule& Members,
                     TSocketDataModule& Sockets, TDatabase& Db, QWidget* Parent = nullptr);

    // Shows the screen modally.
    int Execute();
    // Closing: the question on unsaved changes (a failed save keeps the screen open), then
    // the stored templates again and the change notice.
    void done(int r) override;

private:
    void BuildTestFields(QWidget* box);
    void SelectClass(int Row);
    void LoadClass();
    void EditorChanged();
    void FormatsChanged();
    void RefillSlots();
    void PageChanged(int Page);
    void Redraw();
    // Stores the current class; false (after showing the failure) when it could not.
    bool Save();
    // Asks about unsaved changes; false when they should have been saved but could not be.
    bool OfferSave();
    // Drops what was not saved: the stored templates are read again.
    void ReloadTemplates();
    void CopyTemplate();
    void TestPrint();
    void EraseCard();
    void Cleaning();
    TCardPrintData TestData(bool ExpiryAlways) const;
    int CurrentClass() const;
    TCardTokenFormats Formats() const;

    TPointCardModule& FCards;
    TPointDataModule& FPoints;
    TMemberDataModule& FMembers;
    TSocketDataModule& FSockets;
    TCardImageTable FTable;
    std::vector<TCardImageClass> FClasses;
    int FRow = -1;
    bool FLoading = false;
    bool FChanged = false;

    QListWidget* ClassList;
    QTabWidget* PageControl1;
    QPlainTextEdit* FormatMemo;
    QPlainTextEdit* FormatMemo2;
    TCardPreviewBox* PaintBox1;
    TCardPreviewBox* PaintBox2;
    TEditNumX* DImageEdit1;
    QLineEdit* DImageEdit2;
    QLineEdit* DImageEdit3;
    TEditNumX* DImageEdit4;
    TEditNumX* DImageEdit5;
    TDateEditEx* DImageEdit6;
    QSpinBox* NameWidthEdit;
    QCheckBox* NameRightBox;
    QSpinBox* ClassNameWidthEdit;
    QCheckBox* ClassNameRightBox;
    QSpinBox* ThisPointWidthEdit;
    QSpinBox* ValidPointWidthEdit;
    QLabel* CleaningLabel;
    QPushButton* RegistButton;
    QPushButton* CopyButton;
    QPushButton* TestPrintButton;
    QPushButton* EraseButton;
    QPushButton* CleaningButton;
};
