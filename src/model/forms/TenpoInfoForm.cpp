/*
 * Edits the store's information in a modal dialog. Execute first refreshes the shared FInfo from
 * storage and then copies it into the fields; from there on the user changes only the fields.
 * SaveToFile gathers them into a separate set of values, hands that to FInfo and stores it, and
 * puts the former values back if the database refuses.
 */
#include "model/forms/TenpoInfoForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/forms/RegisterRow.h"
#include "model/TenpoInfo.h"
#include "platform/db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int TextLength = 32;
// Counted in QChar units, with each line break of the memo counting as one.
constexpr int MemoLength = 96;

} // namespace

TTenpoInfoForm::TTenpoInfoForm(TTenpoInfo& info, QWidget* parent)
    : TBaseForm(u"TenpoInfoForm"_s, parent), FInfo(info)
{
    setWindowTitle(u"店舗情報設定"_s);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Caption and field share a row, and row moves on only after the field is placed. After the
    // last call it is the free row that takes the buttons.
    auto add = [&](const QString& caption, QWidget* field, Qt::Alignment align = Qt::AlignVCenter) {
        grid->addWidget(new QLabel(caption, this), row, 0, align);
        grid->addWidget(field, row++, 1);
    };
    auto text = [this](const char* name, bool inputMethod) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(TextLength);
        // The telephone and registration numbers pass false, which switches the input method off
        // for them.
        edit->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
        if (!inputMethod) edit->setInputMethodHints(Qt::ImhPreferLatin);
        return edit;
    };
    TenpoCode = new TEditNumX(this);
    TenpoCode->setObjectName(u"TenpoCode"_s);
    TenpoCode->SetFig(3);
    TenpoCode->SetZenkaku(true);
    TenpoCode->setFixedWidth(80);
    add(u"店舗番号"_s, TenpoCode);
    TenpoName = text("TenpoName", true);
    add(u"店舗名"_s, TenpoName);
    Addr1 = text("Addr1", true);
    add(u"住所１"_s, Addr1);
    Addr2 = text("Addr2", true);
    add(u"住所２"_s, Addr2);
    TelNo = text("TelNo", false);
    add(u"電話番号"_s, TelNo);
    RegistrationNoEdit = text("RegistrationNoEdit", false);
    add(u"事業者登録番号"_s, RegistrationNoEdit);
    AppealMessage = new QPlainTextEdit(this);
    AppealMessage->setObjectName(u"AppealMessage"_s);
    AppealMessage->setTabChangesFocus(true);
    connect(AppealMessage, &QPlainTextEdit::textChanged, this, [this] {
        // The memo holds at most 96 characters; what goes beyond is dropped as it is typed.
        const QString memo = AppealMessage->toPlainText();
        // setPlainText below raises textChanged again. That inner call finds exactly 96 characters
        // and returns here, which ends the recursion.
        if (memo.size() <= MemoLength) return;
        AppealMessage->setPlainText(memo.left(MemoLength));
        // setPlainText leaves the cursor at the start, and further typing would go in before the
        // text.
        AppealMessage->moveCursor(QTextCursor::End);
    });
    add(u"備考"_s, AppealMessage, Qt::AlignTop);

    const TRegisterRow buttons = RegisterRow(*this, u"BitBtn1"_s);
    BitBtn1 = buttons.Exec;
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (SaveToFile()) done(mrOk);
    });
    grid->addLayout(buttons.Layout, row, 0, 1, 2);
    BindFieldKeys({TenpoCode, TenpoName, Addr1, Addr2, TelNo, RegistrationNoEdit});
    resize(560, 420);
}

int TTenpoInfoForm::Execute()
{
    // Reads the storage again, so the fields do not start from values held in memory since an
    // earlier load.
    FInfo.LoadFromFile();
    LoadFromFile();
    return exec();
}

void TTenpoInfoForm::LoadFromFile()
{
    TenpoCode->Setnum(FInfo.TenpoCode);
    TenpoName->setText(FInfo.TenpoName);
    Addr1->setText(FInfo.Addr1);
    Addr2->setText(FInfo.Addr2);
    TelNo->setText(FInfo.TelNo);
    RegistrationNoEdit->setText(FInfo.RegistrationNo);
    AppealMessage->setPlainText(FInfo.AppealMessage.join(u'\n'));
}

bool TTenpoInfoForm::SaveToFile()
{
    // Taken before SetValues overwrites FInfo; the failure branch needs it.
    const TTenpoValues stored = FInfo;
    TTenpoValues edited;
    edited.TenpoCode = int(TenpoCode->num());
    edited.TenpoName = TenpoName->text();
    edited.Addr1 = Addr1->text();
    edited.Addr2 = Addr2->text();
    edited.TelNo = TelNo->text();
    edited.RegistrationNo = RegistrationNoEdit->text();
    const QString memo = AppealMessage->toPlainText();
    // split() on an empty text would give a list of one empty line, so an empty memo is made an
    // empty list. Otherwise this reverses the join in LoadFromFile.
    edited.AppealMessage = memo.isEmpty() ? QStringList() : memo.split(u'\n');
    try {
        FInfo.SetValues(edited);
        FInfo.SaveToFile();
        return true;
    } catch (const EDatabaseError& e) {
        // Without this the program would go on with values in FInfo that were never stored.
        FInfo.SetValues(stored);
        ErrorMessage(e.FailureText(u"店舗情報の登録"_s));
        return false;
    }
}
