/*
 * Shows or edits the memo of one table in a modal form. Display and Edit both load the text
 * through Open, and Edit then starts watching for changes. The visibility of SaveButton doubles as
 * the mark of unsaved changes: MemoChange and ClearButtonClick set it, and done reads it to decide
 * whether to ask before closing.
 */
#include "floor/RoomMemoForm.h"

#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "floor/ScreenAction.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int RoomMemoWidth = 560, RoomMemoHeight = 420;
} // namespace

TRoomMemoForm::TRoomMemoForm(TRoomInfoDataModule& rooms, const TRoomPresetDataModule& presets, QWidget* parent)
    : TBaseForm(u"RoomMemoForm"_s, parent), FRooms(rooms), FPresets(presets)
{
    setWindowTitle(u"メモ"_s);
    resize(RoomMemoWidth, RoomMemoHeight);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(u"Memo"_s);
    Memo->setGeometry(12, 12, RoomMemoWidth - 24, RoomMemoHeight - 84);
    ClearButton = new QPushButton(u"クリア"_s, this);
    ClearButton->setObjectName(u"ClearButton"_s);
    ClearButton->setGeometry(12, RoomMemoHeight - 60, 120, 48);
    SaveButton = new QPushButton(u"保存"_s, this);
    SaveButton->setObjectName(u"SaveButton"_s);
    SaveButton->setGeometry(RoomMemoWidth - 264, RoomMemoHeight - 60, 120, 48);
    // Without autoDefault, Enter does not press these buttons. Both start hidden, and since
    // Display never shows them, a memo opened for reading closes without a question.
    for (QPushButton* b : {ClearButton, SaveButton}) {
        b->setAutoDefault(false);
        b->hide();
    }
    CloseButton()->setGeometry(RoomMemoWidth - 136, RoomMemoHeight - 60, 120, 48);
    connect(ClearButton, &QPushButton::clicked, this, &TRoomMemoForm::ClearButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        // A failed save leaves the form open with the text still in it.
        if (Save()) done(mrOk);
    });
}

void TRoomMemoForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TRoomMemoForm::Open(int rptr)
{
    FRptr = rptr;
    setWindowTitle(QString::number(FPresets.GetRoomNumber(rptr)) + u" メモ"_s);
    Memo->setPlainText(FRooms.GetRoomMemo(rptr));
}

int TRoomMemoForm::Display(int rptr)
{
    Open(rptr);
    Memo->setReadOnly(true);
    Memo->setFocusPolicy(Qt::NoFocus);
    return exec();
}

int TRoomMemoForm::Edit(int rptr)
{
    Open(rptr);
    ClearButton->setVisible(!Memo->toPlainText().isEmpty());
    // Connected only after Open has filled the editor, since loading the text would otherwise
    // count as a change and show SaveButton.
    connect(Memo, &QPlainTextEdit::textChanged, this, &TRoomMemoForm::MemoChange);
    Memo->setFocus();
    return exec();
}

void TRoomMemoForm::MemoChange()
{
    SaveButton->show();
    ClearButton->setVisible(!Memo->toPlainText().isEmpty());
}

void TRoomMemoForm::ClearButtonClick()
{
    if (Prompt().Confirm(u"メモ全体をクリアしてよろしいですか？"_s, mbYesNo) != idYes) return;
    // Empties the editor only; the stored memo stays until Save runs.
    Memo->clear();
    SaveButton->show();
    ClearButton->hide();
}

bool TRoomMemoForm::Save()
{
    return RunScreenAction(u"メモの保存"_s, [this] { FRooms.SetRoomMemo(FRptr, Memo->toPlainText()); });
}

// A result of mrOk skips the question, because the save button has stored the text by then.
// Returning without the base call keeps the form open, which happens on Cancel and when Yes is
// followed by a failed save. After Yes and a successful save the form still closes with the result
// passed in, not mrOk. isVisibleTo asks about the button relative to the form, whether or not the
// form itself is on screen.
void TRoomMemoForm::done(int result)
{
    // Leaving with unsaved changes: store, discard, or stay.
    if (result != mrOk && SaveButton->isVisibleTo(this)) {
        const int answer = Prompt().Confirm(u"変更した内容を保存しますか？"_s, mbYesNoCancel);
        if (answer == idCancel || (answer == idYes && !Save())) return;
    }
    TBaseForm::done(result);
}
