#pragma once
// The master screen pattern: the rows of one master in a list on the left (DBGrid1), the
// fields of the current row beside it, and the buttons below them that follow the dataset
// state (MasterButtons): 追加 and 削除 while browsing, 取消 and 登録 in their places while a row
// is edited or entered. A master is a short subclass that declares its rows, fields and codes
// in its constructor and overrides a hook where it differs:
//
//     TGuidePresetForm::TGuidePresetForm(TDatabase& db, QWidget* parent)
//         : TMasterForm({.Name = u"GuidePresetForm"_s, .Caption = u"案内所設定"_s,
//                        .Codes = {1, 999, 1}, .FixedCodes = {0},
//                        .Texts = {.DeleteQuestion = u"この案内所を削除しますか？"_s, ...}}, parent)
//     {
//         SetTable(std::make_unique<TMasterTable>(db, "GuideMaster"),
//                  {{u"GuideNo"_s, u"No."_s, {.Digits = 3, .Centred = true}},
//                   {u"GuideName"_s, u"案内所名"_s, {.Share = 5}}});
//         AddCodeField(u"GuideNo"_s, u"案内所No."_s, 3);
//         AddNameField(u"GuideName"_s, u"案内所名"_s);
//     }
//
// What every master does:
//  - the list: a click or the arrow keys move the current row; focusing the list drops an
//    edit or a new row without asking; a double click edits the row and Enter moves to the
//    first field (EnterEdits: and starts the edit); typing into a field starts the edit;
//  - the keys: Enter moves to the next field; Enter and Tab go from the last field to 登録,
//    then 取消, the other buttons and 閉じる;
//  - 追加: the free code (FreeCode) from the current row in a new row, the focus on the code;
//    no free code: the exhausted-range warning;
//  - 削除: the delete question (ConfirmDelete), then DeleteRow in one unit of work;
//  - 登録: the name checks, a new code inside the range, CheckRow, then the row in one unit of
//    work; a taken code gives the duplicate warning with the focus on the code;
//  - 取消 drops the edit; 閉じる or Esc drops it too, or posts it first (PostOnClose);
//  - the list's columns share its width as their Share says.
//
// Errors (the one policy of every master): a failure of a save, its commit included, is shown
// (the duplicate warning, or the screen's error prefix and the database's text, logged), the
// screen stays open with the edit as it was, and nothing is announced. Once a save commits,
// the reload that AnnounceSaves named runs on this terminal and then its notice goes to the
// others. Every write is one unit of work of its own; no transaction stays open while the
// screen waits for the user.

#include "app/SocketPacket.h"
#include "app/forms/BaseForm.h"
#include "masters/MasterGrid.h"
#include "masters/MasterRules.h"
#include "model/GridModel.h"

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class TEditCurrency;
class TEditNumX;
class TSocketDataModule;

// The system's words of one master.
struct TMasterTexts {
    QString DeleteQuestion;    // "この案内所を削除しますか？"
    QString RangeExhausted;    // "これ以上案内所を追加できません。"
    QString Duplicate;         // "案内所No.が重複しています"
    QString ErrorPrefix;       // "案内所登録で問題が発生しました。\r", followed by the database's text
};

// What one master screen is: its name, caption, buttons, codes and words.
struct TMasterDefinition {
    QString Name;                   // the form's name for the access levels ("GuidePresetForm")
    QString Caption;                // "案内所設定"
    TMasterButtonRule Buttons = {};
    TCodeRange Codes = {};
    std::vector<int> FixedCodes = {};   // rows that cannot be deleted
    TMasterTexts Texts = {};
    bool EnterEdits = false;        // Enter in the list starts the edit
    bool PostOnClose = false;       // closing posts an edit instead of dropping it
};

// One choice of a list field: its text and the value stored.
using TListItems = std::vector<std::pair<QString, QVariant>>;

// The error policy of the masters for one user action's writes: work runs in one unit of work;
// a failure is shown (a taken key: texts.Duplicate as a warning when there is one, and the
// focus on codeField; anything else: texts.ErrorPrefix and the error's text, logged) and false
// returned. Nothing is announced here: the caller does that once it returns true.
bool SaveMasterUnit(TDatabase& db, const TMasterTexts& texts, const std::function<void()>& work,
                    QWidget* codeField = nullptr);

class TMasterForm : public TBaseForm {
    Q_OBJECT
public:
    ~TMasterForm() override;

    // Reads the rows and shows the screen modally; mrCancel once it is closed. A failure to
    // read is shown and the screen does not open.
    int Execute();

    TGridModel& Model() const { return *FModel; }
    // Closing: an edit is dropped, or posted first (PostOnClose; a failure keeps the screen).
    void reject() override;

protected:
    TMasterForm(TMasterDefinition definition, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;

    // ---- Declarations (in the constructor, the rows first)

    // The rows: a table of the form's own, a module's table that outlives the form, or a
    // statement with its writes.
    void SetTable(std::unique_ptr<TMasterTable> table, std::vector<TGridColumn> columns);
    void SetTable(TMasterTable& table, std::vector<TGridColumn> columns);
    void SetQuery(TDatabase& db, TGridQuery query, std::vector<TGridColumn> columns);

    // Fields beside the list, top to bottom, each showing and changing a field of the current row.
    // The code: the key, typed only into a new row (zero-padded to digits); the range check
    // and the free-code search use it.
    TEditNumX* AddCodeField(const QString& field, const QString& caption, int digits);
    // The name: checked on 登録 (required, at most the column's length), input method on.
    QLineEdit* AddNameField(const QString& field, const QString& caption, bool required = true);
    // Other text (input method off when latin): its length is the column's.
    QLineEdit* AddTextField(const QString& field, const QString& caption, bool latin = false);
    // A whole number of at most digits digits; optional: an empty field stores NULL.
    TEditNumX* AddNumberField(const QString& field, const QString& caption, int digits);
    QLineEdit* AddOptionalNumberField(const QString& field, const QString& caption, int digits);
    TEditCurrency* AddCurrencyField(const QString& field, const QString& caption, int digits);
    QComboBox* AddListField(const QString& field, const QString& caption, TListItems items);
    // A list of the field's own texts, stored as their positions (0, 1, …).
    QComboBox* AddListField(const QString& field, const QString& caption, const QStringList& texts);
    // A check box: checked stores 1, unchecked 0.
    QCheckBox* AddCheckField(const QString& field, const QString& caption);
    // A time typed and shown as "hh:nn" through the field's text handler.
    QLineEdit* AddTimeField(const QString& field, const QString& caption);
    // A widget of the screen's own in the next row of the fields (buttons, samples).
    void AddFieldRow(const QString& caption, QWidget* widget);
    // The fields declared from now on go into a new column to the right of the others.
    void StartFieldColumn();
    // A button of the screen's own in the row of 追加 … 登録, before 閉じる.
    QPushButton* AddButton(const QString& caption, const char* name);
    // A line of text under the fields.
    QLabel* AddNote(const QString& text);
    // The unit written after a field ("分", "％").
    QLabel* AddUnit(QWidget* field, const QString& unit);
    // After each save: reload runs here, then sockets tells the others to reload.
    void AnnounceSaves(std::function<void()> reload, TSocketDataModule* sockets, TSubCommand notice);
    // On closing, after an edit was dropped: work (what follows the rows elsewhere) in one unit
    // of work, then reload here and the notice to the others. A failure is shown as the policy
    // says and the screen stays open, unannounced.
    void AnnounceOnClose(std::function<void()> work, std::function<void()> reload, TSocketDataModule* sockets,
                         TSubCommand notice);

    // ---- Hooks

    // Reads what the list fields choose from, before the rows (a failure: the screen stays shut).
    virtual void OpenLists() {}
    // Further checks before 登録: shows its own message and returns false to refuse.
    virtual bool CheckRow() { return true; }
    // The question before 削除.
    virtual bool ConfirmDelete();
    // The write of 削除 (inside the unit of work): the current row goes.
    virtual void DeleteRow() { Model().Delete(); }
    // 削除: the question, then DeleteRow in one unit of work.
    virtual void DeleteClicked();
    // The current row may be deleted: a row that is no fixed code.
    virtual bool RowDeletable() const;
    // The current row moved or the rows were read again; the buttons are set already.
    virtual void RowChanged() {}
    // 追加 made a new row (with its free code, when the master has a code): its other defaults.
    virtual void NewRow() {}

    // ---- Services for the hooks

    // Runs one user action's writes in one unit of work; once it commits, the announced reload
    // and notice follow. A failure is shown as the policy says; false then.
    bool Save(const std::function<void()>& work);
    // 登録: the checks, then the row in one unit of work and the list's focus (false when
    // refused or failed).
    virtual bool Register();
    // The warning for refused input, with the focus on field.
    void Refuse(const QString& message, QWidget* field);
    // Sets the buttons from the state; a screen calls it when RowDeletable changed for its own reasons.
    void ApplyState();
    // Shows or hides a field with its caption and unit, and enables or disables them together.
    void ShowField(QWidget* field, bool visible, bool enabled);
    const TMasterDefinition& Definition() const { return FDefinition; }
    TEditNumX* CodeField() const { return FCodeField; }
    QLineEdit* NameField() const { return FNameField; }
    // The field that Enter in the list and the edit of a row go to: the name unless set.
    QWidget* FirstField() const;
    void SetFirstField(QWidget* field) { FFirstField = field; }

    TMasterGrid* DBGrid1;
    QPushButton* InsertButton;
    QPushButton* DeleteButton;
    QPushButton* CancelButton;
    QPushButton* ExecButton;

private:
    struct TLink {
        QString Field;
        QPointer<QWidget> Widget;
        std::function<void()> Show;
    };
    struct TAnnouncement {
        std::function<void()> Reload;
        TSocketDataModule* Sockets = nullptr;
        TSubCommand Notice = scRoomPreset;
    };
    // The reload here, then the notice (after a commit).
    void Announce(const TAnnouncement& announcement);
    void Bind(std::unique_ptr<TGridModel> model);
    void AddField(const QString& caption, QWidget* widget, const QString& field, std::function<void()> show);
    void OrderKeys();
    void ShowFields();
    void InsertClicked();
    void CancelClicked();
    bool CheckFields();
    // The user changed a field: the row takes it (never while the fields are being shown).
    void Changed(const QString& field, const QVariant& value);

    TMasterDefinition FDefinition;
    std::unique_ptr<TMasterTable> FOwnTable;
    std::unique_ptr<TGridModel> FModel;
    QGridLayout* FFields = nullptr;
    QHBoxLayout* FFieldColumns;
    QHBoxLayout* FButtons;
    QWidget* FNotes;
    std::vector<TLink> FLinks;
    TEditNumX* FCodeField = nullptr;
    QLineEdit* FNameField = nullptr;
    QPointer<QWidget> FFirstField;
    QString FCodeName, FNameName, FNameCaption;
    bool FNameRequired = true;
    bool FShowing = false;
    std::map<QWidget*, QPointer<QLabel>> FCaptions, FUnits;
    std::optional<TAnnouncement> FSaveAnnouncement;
    std::function<void()> FCloseWork;
    std::optional<TAnnouncement> FCloseAnnouncement;
};
