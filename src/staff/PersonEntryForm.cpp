/*
 * Runs one register screen for two kinds of people, with texts.Staff deciding which fields and
 * buttons are built. Enrol writes a biometric template into the current row through the model and
 * sets FTemplatePending; the model's return to browse clears that flag, and reject asks about
 * saving while it is set. The enrolled label and the test button follow the template field through
 * the model's signals and RowChanged. Enrol and TestTemplate choose the reader by Method(), and
 * each needs the matching service pointer to be set.
 */
#include "staff/PersonEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "devices/FingerPrintCheckForm.h"
#include "devices/FingerPrintModule.h"
#include "devices/VeinPatternForm.h"
#include "model/QueryRows.h"
#include "staff/FingerPrintRegistForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

const QString TemplateField = u"FingerPrintData"_s;

QPushButton* SmallButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    return b;
}

} // namespace

// The services parameter is moved into FServices before the body runs, so the body must read
// FServices and not the parameter.
TPersonEntryForm::TPersonEntryForm(TDatabase& db, const TPersonTexts& texts, TPersonRegisterServices services,
                                   QWidget* parent)
    : TMasterForm({.Name = texts.Name,
                   .Caption = texts.Caption,
                   .Codes = {1, 9999, 1},
                   .Texts = {.DeleteQuestion = texts.DeleteQuestion,
                             .RangeExhausted = u"これ以上"_s + texts.Person + u"を追加できません。"_s,
                             .Duplicate = u"コードが重複しています"_s,
                             .ErrorPrefix = texts.Person + u"登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent),
      FTexts(texts), FServices(std::move(services))
{
    SetTable(std::make_unique<TMasterTable>(db, texts.Table),
             {{u"Code"_s, u"コード"_s, {.Centred = true}}, {u"Name"_s, u"名前"_s, {.Share = 3}}});
    AddCodeField(u"Code"_s, u"コード"_s, 4);
    AddNameField(u"Name"_s, u"名前"_s);
    // RankList stays null for staff, and OpenLists relies on that to skip loading. For casts the
    // list starts empty here and is filled there.
    if (!texts.Staff) RankList = AddListField(u"RankNo"_s, u"女子区分"_s, TListItems{});
    AddTextField(u"TrueName"_s, u"本名"_s);
    AddTextField(u"Post"_s, u"郵便番号"_s, true);
    AddTextField(u"Address1"_s, u"住所１"_s);
    AddTextField(u"Address2"_s, u"住所２"_s);
    StartFieldColumn();
    if (!texts.Staff) {
        // Room for a whole address.
        AddTextField(u"MailAddress"_s, u"メールアドレス"_s, true)->setMinimumWidth(300);
        AddCheckField(u"SendMailFlag"_s, u"成績メールを送信する"_s);
    }
    AddTextField(u"Tel1"_s, u"電話番号１"_s, true);
    AddTextField(u"Tel2"_s, u"電話番号２"_s, true);
    TEditNumX* pay = AddNumberField(u"PaymentPerHour"_s, u"時給"_s, 6);
    if (texts.Staff) AddUnit(pay, u"＊時給計算しない場合は０を設定する"_s);
    AddTextField(u"PasswordStr"_s, u"パスワード"_s, true)->setEchoMode(QLineEdit::Password);
    AddCheckField(u"DeleteFlag"_s, texts.RetireCaption);

    // The template: enrol, test, and whether there is one.
    const bool vein = FServices.Veins && FServices.Veins->Enabled();
    auto* templates = new QWidget(this);
    auto* row = new QHBoxLayout(templates);
    row->setContentsMargins(0, 0, 0, 0);
    FingerRegistButton = SmallButton(vein ? u"静紋登録"_s : u"指紋登録"_s, "FingerRegistButton", templates);
    FingerTestButton = SmallButton(vein ? u"静紋認証テスト"_s : u"指紋認証テスト"_s, "FingerTestButton", templates);
    FingerRegistLabel = new QLabel(vein ? u"静紋登録済み"_s : u"指紋登録済み"_s, templates);
    FingerRegistLabel->setObjectName(u"FingerRegistLabel"_s);
    FingerRegistLabel->setStyleSheet(u"color: blue;"_s);
    row->addWidget(FingerRegistButton);
    row->addWidget(FingerTestButton);
    row->addWidget(FingerRegistLabel);
    row->addStretch();
    AddFieldRow(QString(), templates);
    // Without the palm-vein reader the fingerprint library must be there.
    if (!vein && !(FServices.Fingers && FServices.Fingers->Enabled())) {
        FingerRegistButton->setEnabled(false);
        FingerTestButton->setEnabled(false);
    }
    connect(FingerRegistButton, &QPushButton::clicked, this, &TPersonEntryForm::Enrol);
    connect(FingerTestButton, &QPushButton::clicked, this, &TPersonEntryForm::TestTemplate);

    if (!texts.Staff) {
        SendMailButton = AddButton(u"個別送信"_s, "SendMailButton");
        // An empty callback leaves the button visible but disabled.
        SendMailButton->setEnabled(bool(FServices.SendResultMail));
        connect(SendMailButton, &QPushButton::clicked, this, &TPersonEntryForm::SendMail);
    }

    connect(&Model(), &TGridModel::FieldChanged, this, [this] { ShowTemplateState(); });
    // Browse state means the edit has ended, posted or cancelled, so no enrolled template is
    // waiting to be saved any more. Without this reset, a later edit of another field would bring
    // up the question in reject.
    connect(&Model(), &TGridModel::StateChanged, this, [this](TDataSetState state) {
        if (state == dsBrowse) FTemplatePending = false;
        ShowTemplateState();
    });
    AnnounceSaves(FServices.Reload, FServices.Sockets, scMenuItem);
    ShowTemplateState();
}

void TPersonEntryForm::OpenLists()
{
    if (!RankList) return;
    const TQueryRows ranks =
        TQueryRows::Read(Model().Database(), u"SELECT \"RankNo\", \"Name\" FROM \"CompanionRank\" ORDER BY \"RankNo\""_s);
    // Clearing and refilling change the combo box's current index. Blocking its signals keeps
    // connected slots from taking that for a choice by the user.
    const QSignalBlocker quiet(RankList);
    RankList->clear();
    // The name is what the list shows, while RankNo travels as the item's data.
    for (int r = 0; r < ranks.Count(); ++r)
        RankList->addItem(ranks.Field(r, u"Name"_s).AsString(), ranks.Field(r, u"RankNo"_s).AsInteger());
}

void TPersonEntryForm::NewRow()
{
    Model().SetValue(u"RankNo"_s, 0);
    Model().SetValue(u"PaymentPerHour"_s, 0);
    if (!FTexts.Staff) Model().SetValue(u"SendMailFlag"_s, 0);
    Model().SetValue(u"DeleteFlag"_s, 0);
}

void TPersonEntryForm::DeleteClicked()
{
    // A row must be selected and not in edit, so neither answer below can mix with half-typed
    // changes.
    if (Model().Editing() || Model().Current() < 0) return;
    const int answer = WarningMessage(FTexts.DeleteQuestion, mbYesNoCancel);
    if (answer == idYes) {
        // Retired: her history stays searchable, the boards no longer show her.
        if (!Save([this] {
                Model().SetValue(u"DeleteFlag"_s, 1);
                Model().Post();
            })
            && Model().Editing())
            Model().Cancel();
    } else if (answer == idNo) {
        Save([this] { Model().Delete(); });
    }
    DBGrid1->setFocus();
}

void TPersonEntryForm::RowChanged() { ShowTemplateState(); }

void TPersonEntryForm::ShowTemplateState()
{
    // The test is for null, not for empty bytes: a template counts as enrolled as soon as the
    // field holds a value.
    const bool enrolled = !Model().Value(TemplateField).isNull();
    FingerRegistLabel->setVisible(enrolled);
    FingerTestButton->setVisible(enrolled);
}

TAuthenticationType TPersonEntryForm::Method() const
{
    return FTexts.Staff ? LocalPreset.StaffAuthenticationType : LocalPreset.AuthenticationType;
}

void TPersonEntryForm::Enrol()
{
    // A new row may have no current index yet, but it is in edit and can take a template. Only
    // when there is neither a row nor an edit is there nothing to write to.
    if (Model().Current() < 0 && !Model().Editing()) return;
    FingerRegistButton->setEnabled(false);
    // The destructor enables the button again on each way out, including the early returns for a
    // cancelled reading and an exception from a reader.
    struct TEnable {
        QPushButton* Button;
        ~TEnable() { Button->setEnabled(true); }
    } enable{FingerRegistButton};
    QByteArray stored;
    if (Method() == atVeinPattern && FServices.Veins) {
        QString pattern;
        if (!FServices.Veins->GetVeinPattern(pattern, true)) return;
        // The pattern is stored as UTF-8 and the fingerprint through ToBytes. TestTemplate
        // reverses these with fromUtf8 and FromBytes, so a change of format has to be made in both
        // methods.
        stored = pattern.toUtf8();
    } else if (Method() == atFingerPrint && FServices.Fingers) {
        TSREX_INFO info;
        TFingerPrintRegistForm form(*FServices.Fingers, this);
        if (form.Execute(info) != mrOk) return;
        stored = info.ToBytes();
    } else {
        return;
    }
    Model().SetValue(TemplateField, stored);   // the row goes into edit, unless it is already
    // Set only after the template is in the row. The returns above leave the flag as it was, so a
    // cancelled enrolment does not by itself cause a question on closing.
    FTemplatePending = true;
}

void TPersonEntryForm::TestTemplate()
{
    const QByteArray stored = Model().Value(TemplateField).toByteArray();
    int result = 0;   // 6 success, 7 failure, anything else: nothing to say
    if (Method() == atVeinPattern && FServices.Veins) {
        // The vein check gives only true or false, mapped here to the codes the fingerprint dialog
        // can return, so that one pair of messages serves both. If no reader matches the method,
        // result stays 0 and nothing is shown.
        result = FServices.Veins->CheckVeinPattern(QString::fromUtf8(stored)) ? mrYes : mrNo;
    } else if (Method() == atFingerPrint && FServices.Fingers) {
        TFingerPrintCheckForm check(*FServices.Fingers, this);
        result = check.Execute(TSREX_INFO::FromBytes(stored));
    }
    if (result == mrYes) InfoMessage(u"認証成功"_s);
    else if (result == mrNo) WarningMessage(u"認証失敗"_s);
}

void TPersonEntryForm::SendMail()
{
    if (Model().Current() < 0 || !FServices.SendResultMail) return;
    // The button is off while the callback runs, so a second click cannot start another send if
    // the callback processes events.
    SendMailButton->setEnabled(false);
    FServices.SendResultMail(this, Model().Value(u"Code"_s).toInt());
    SendMailButton->setEnabled(true);
}

void TPersonEntryForm::reject()
{
    // Only an unsaved template brings up this question; changes to other fields alone go straight
    // to the base class. Cancel keeps the form open, and so does Yes when Register fails, so the
    // enrolled template is not lost. No carries on to the base class without saving.
    if (FTemplatePending && Model().Editing() && AuthorityOK()) {
        const int answer = ConfirmMessage(u"変更を保存しますか？"_s, mbYesNoCancel);
        if (answer == idCancel) return;
        if (answer == idYes && !Register()) return;
    }
    TMasterForm::reject();
}
