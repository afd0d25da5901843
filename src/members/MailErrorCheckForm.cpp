/*
 * Shows the members whose mail failed beside the mails received, and drives the mailbox check that
 * fills both lists. ReceiveButtonClick starts a TMailboxCheck whose handlers move the progress
 * bar, pass mails through KeepReceivedMail to TMailErrorList, and finish in CheckDone, which tells
 * the outcome and calls OpenLists. OpenLists rebuilds both grid models from the database and must
 * have run before a button reads FReceived; Execute sees to that. FNormalMail, FCancelled and
 * FStoreFailure carry results from the handlers to CheckDone and are reset when the next check
 * starts.
 */
#include "members/MailErrorCheckForm.h"

#include "app/CommonProcedures.h"
#include "app/MailAccount.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "members/MailErrorList.h"
#include "members/MailGrid.h"
#include "members/MailboxCheck.h"
#include "members/SendMailForm.h"
#include "model/GridModel.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/mail/MailDecoding.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int MailErrorCheckWidth = 1000, MailErrorCheckHeight = 640;

// A stored header value as the list shows it: its encoded words and JIS escapes decoded.
QString Decoded(const QVariant& raw)
{
    // TMailErrorList stores headers with one character per raw byte, so toLatin1 gives the
    // original bytes back. Encoded words are opened first because their content may itself hold
    // JIS escapes, which the next step turns into Shift_JIS.
    return FromShiftJis(JisToShiftJis(DecodeMimeHeader(raw.toString().toLatin1())));
}

QPushButton* HintedButton(QWidget* parent, const QString& text, const QString& name, const QString& hint, int x, int y)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setGeometry(x, y, 140, 48);
    // In a Qt dialog Enter can press an auto-default button; switched off, a stray Enter starts no
    // receiving or deleting.
    b->setAutoDefault(false);
    return b;
}

// The text between "<" and ">", or the whole text without them.
QString BareAddress(const QString& shown)
{
    const qsizetype open = shown.indexOf(u'<');
    if (open < 0) return shown.trimmed();
    // Searched from the "<" on, so a ">" earlier in the display name is not taken for the end.
    const qsizetype close = shown.indexOf(u'>', open);
    // With "<" at 5 and ">" at 13, the 13 - 5 - 1 = 7 characters from position 6 are taken.
    // Without a closing ">" the length -1 takes the rest of the text.
    return shown.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
}
} // namespace

TMailErrorCheckForm::TMailErrorCheckForm(TDatabase& db, TSystemPresetDataModule& settings, QWidget* parent)
    : TBaseForm(u"MailErrorCheckForm"_s, parent), FDb(db), FSettings(settings),
      FErrors(std::make_unique<TMailErrorList>(db))
{
    setWindowTitle(u"eMail エラー会員リスト"_s);
    resize(MailErrorCheckWidth, MailErrorCheckHeight);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(u"Tabs"_s);
    Tabs->setGeometry(12, 12, MailErrorCheckWidth - 24, MailErrorCheckHeight - 140);
    auto* errorPage = new QWidget;
    ErrorGrid = MakeMailGrid(errorPage, u"ErrorGrid"_s, QRect(4, 4, MailErrorCheckWidth - 40, MailErrorCheckHeight - 180));
    Tabs->addTab(errorPage, u"送信エラーリスト"_s);
    auto* receivePage = new QWidget;
    ReceiveGrid = MakeMailGrid(receivePage, u"ReceiveGrid"_s, QRect(4, 4, MailErrorCheckWidth - 40, 250));
    // Lets "削除" take several rows at once, while the body below follows the current row.
    ReceiveGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BodyMemo = new QPlainTextEdit(receivePage);
    BodyMemo->setObjectName(u"BodyMemo"_s);
    BodyMemo->setReadOnly(true);
    BodyMemo->setGeometry(4, 260, MailErrorCheckWidth - 40, MailErrorCheckHeight - 436);
    Tabs->addTab(receivePage, u"受信メールリスト"_s);
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) ReceiveGrid->setFocus();
    });

    // In design pixels the tabs end at 512, this line fills 516 to 542 and the buttons start at
    // 576, so a change to one height has to be carried through the others.
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(u"StatusLabel"_s);
    StatusLabel->setGeometry(12, MailErrorCheckHeight - 124, 600, 26);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setGeometry(620, MailErrorCheckHeight - 124, MailErrorCheckWidth - 632, 24);
    ProgressBar->hide();

    const int y = MailErrorCheckHeight - 64;
    // "受信" and "受信中止" lie on the same spot: ReceiveButtonClick and CheckDone swap them, so one of
    // the two shows at a time.
    ReceiveButton = HintedButton(this, u"受信"_s, u"ReceiveButton"_s, u"サーバーに届いてるメールを受信します"_s, 12, y);
    CancelReceiveButton = HintedButton(this, u"受信中止"_s, u"CancelReceiveButton"_s, u"メールの受信を中止します"_s, 12, y);
    CancelReceiveButton->hide();
    AllStopButton = HintedButton(this, u"全送信不可"_s, u"AllStopButton"_s, u"このリスト全員をe-Mail送信不可にします"_s, 160, y);
    StopButton = HintedButton(this, u"送信不可"_s, u"StopButton"_s, u"このアドレスの会員のe-Mailを送信不可にします"_s, 308, y);
    ReplyButton = HintedButton(this, u"返信"_s, u"ReplyButton"_s, u"このメールに返事を出します"_s, 456, y);
    DeleteButton = HintedButton(this, u"削除"_s, u"DeleteButton"_s, u"このメールを削除します"_s, 604, y);
    CloseButton()->setGeometry(MailErrorCheckWidth - 152, y, 140, 48);
    CloseButton()->setAutoDefault(false);
    connect(ReceiveButton, &QPushButton::clicked, this, &TMailErrorCheckForm::ReceiveButtonClick);
    connect(CancelReceiveButton, &QPushButton::clicked, this, [this] {
        // Set before Cancel so that CheckDone reports a cancelled check as such, even if the
        // broken-off exchange ends with a failure. The button stays off until the next check
        // switches it on again.
        FCancelled = true;
        CancelReceiveButton->setEnabled(false);
        if (FCheck) FCheck->Cancel();
    });
    connect(AllStopButton, &QPushButton::clicked, this, &TMailErrorCheckForm::AllStopButtonClick);
    connect(StopButton, &QPushButton::clicked, this, &TMailErrorCheckForm::StopButtonClick);
    connect(ReplyButton, &QPushButton::clicked, this, &TMailErrorCheckForm::ReplyButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TMailErrorCheckForm::DeleteButtonClick);
}

// Defined here because the header only declares the classes held by unique_ptr, and deleting them
// needs their full types.
TMailErrorCheckForm::~TMailErrorCheckForm() = default;

void TMailErrorCheckForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

// Loads the lists, runs the form modally and returns its result. The grids are child widgets that
// outlive the model members when the form is destroyed, so they let go of the models here.
int TMailErrorCheckForm::Execute()
{
    OpenLists();
    const int result = exec();
    ErrorGrid->setModel(nullptr);
    ReceiveGrid->setModel(nullptr);
    return result;
}

int TMailErrorCheckForm::ShowModalAfterCheck()
{
    // Set up before Execute, which does not return until the form closes; the timer then fires
    // inside the form's own event loop, with the lists already open.
    QTimer::singleShot(1000, this, &TMailErrorCheckForm::ReceiveButtonClick);
    return Execute();
}

void TMailErrorCheckForm::OpenLists()
{
    // The assignments below destroy the old models, so the grids are detached from them first.
    ErrorGrid->setModel(nullptr);
    ReceiveGrid->setModel(nullptr);
    // The outer join keeps an error row whose member is gone from "Member": its name comes from
    // "MailError" and its address is empty.
    FErrorRows = std::make_unique<TGridModel>(
        FDb,
        TGridQuery{.Sql = u"SELECT E.\"StoreNo\", E.\"MemberNo\", E.\"Name\", M.\"MailAddress\" FROM \"MailError\" E "
                          "LEFT OUTER JOIN \"Member\" M ON E.\"MemberNo\" = M.\"MemberNo\" AND E.\"StoreNo\" = M.\"StoreNo\" "
                          "ORDER BY E.\"StoreNo\", E.\"MemberNo\""_s,
                   .Key = {u"StoreNo"_s, u"MemberNo"_s}},
        std::vector<TGridColumn>{{u"MemberNo"_s, u"会員番号"_s, {.Share = 8}},
                                 {u"Name"_s, u"会員氏名"_s, {.Share = 20}},
                                 {u"MailAddress"_s, u"メールアドレス"_s, {.Share = 48}}});
    FErrorRows->Open();
    ShowMailGrid(ErrorGrid, *FErrorRows);
    // Selects every column although the grid shows three: ShowBody needs "Body", ReplyButtonClick
    // "Header" and DeleteButtonClick "SerialNo". "SerialNo" also settles the order of mails with
    // the same time.
    TGridQuery received{.Sql = u"SELECT * FROM \"ReceiveMail\" ORDER BY \"ReceiveTime\", \"SerialNo\""_s,
                        .Key = {u"SerialNo"_s}};
    received.Texts[u"ReceiveTime"_s] = {[](const QVariant& v) { return v.toDateTime().toString(u"yyyy/MM/dd HH:mm"_s); }, {}};
    received.Texts[u"Subject"_s] = {Decoded, {}};
    received.Texts[u"FromAddress"_s] = {Decoded, {}};
    FReceived = std::make_unique<TGridModel>(FDb, std::move(received),
                                             std::vector<TGridColumn>{{u"ReceiveTime"_s, u"受信時刻"_s, {.Share = 20}},
                                                                      {u"Subject"_s, u"件名"_s, {.Share = 30}},
                                                                      {u"FromAddress"_s, u"相手先アドレス"_s, {.Share = 40}}});
    FReceived->Open();
    ShowMailGrid(ReceiveGrid, *FReceived);
    // Connected anew at each call, since the former connection went with the former model.
    // ShowBody is then called directly, so that the first row, or an empty list, sets the body and
    // the buttons too.
    connect(FReceived.get(), &TGridModel::CurrentChanged, this, &TMailErrorCheckForm::ShowBody);
    ShowBody();
    AllStopButton->setVisible(FErrorRows->rowCount() > 0);
}

// Brings the body and the three mail buttons in line with the current row. Without one the body is
// emptied and the buttons are off, which SenderAddress relies on.
void TMailErrorCheckForm::ShowBody()
{
    const bool any = FReceived && FReceived->Current() >= 0;
    BodyMemo->setPlainText(any ? FReceived->Value(u"Body"_s).toString() : QString());
    for (QPushButton* b : {StopButton, ReplyButton, DeleteButton}) b->setEnabled(any);
}

void TMailErrorCheckForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    // The models are null until OpenLists has run, and a resize may come earlier.
    if (FErrorRows) FitMailGrid(ErrorGrid, *FErrorRows);
    if (FReceived) FitMailGrid(ReceiveGrid, *FReceived);
}

bool TMailErrorCheckForm::Checking() const { return FCheck && FCheck->Running(); }

void TMailErrorCheckForm::ReceiveButtonClick()
{
    // The timer of ShowModalAfterCheck and the button both lead here: if the operator clicks
    // within the first second, the timer's call finds that check running and is dropped.
    if (Checking()) return;
    ReceiveButton->hide();
    CancelReceiveButton->setEnabled(true);
    CancelReceiveButton->show();
    StatusLabel->setText(u"メールサーバーに接続中"_s);
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->show();
    FNormalMail = FCancelled = false;
    FStoreFailure.clear();
    // Replaces the finished check of an earlier run. FCheck is set before Start, so "受信中止" and
    // Checking have the new object from the beginning.
    FCheck = std::make_unique<TMailboxCheck>(
        MailAccount(MailPreset, FSettings).Pop3,
        TMailboxCheck::THandlers{.Progress = [this](int i, int count) {
                                     // The bar counts the mails handled: the one being fetched is not yet.
                                     ProgressBar->setRange(0, std::max(count, 1));
                                     // While mail 3 of 5 is fetched the bar stands at 2 of 5. The
                                     // upper limit is at least 1 because Qt shows a range of 0 to
                                     // 0 as a busy bar.
                                     ProgressBar->setValue(std::max(i - 1, 0));
                                     StatusLabel->setText(i == 0 ? u"受信サーバーに接続しました"_s
                                                                 : u"メッセージ #%1/%2 を取得中"_s.arg(i).arg(count));
                                 },
                                 .Mail = [this](const QByteArray& mail) { return KeepReceivedMail(mail); },
                                 .Done = [this](const std::optional<EMailTransportError>& failure) { CheckDone(failure); }});
    FCheck->Start();
}

// Hands one mail to TMailErrorList and answers whether it was dealt with. A database error is
// caught here and kept as text for CheckDone, so it does not pass through the mailbox check.
bool TMailErrorCheckForm::KeepReceivedMail(const QByteArray& mail)
{
    try {
        // The call must stay left of the "||": the other way round, the first normal mail would
        // keep the later ones from being handled while this still returned true.
        FNormalMail = FErrors->HandleReceivedMail(mail, TClock::Now()) || FNormalMail;
        return true;
    } catch (const EDatabaseError& e) {
        FStoreFailure = e.FailureText(u"受信メールの保存"_s);   // the mail stays on the server
        return false;
    }
}

// Ends a check: puts the buttons back, logs a transport failure, then tells one outcome. A storing
// error comes first, then the operator's cancel, then the transport failure, so neither of the
// first two is hidden behind a failure that may follow from it.
void TMailErrorCheckForm::CheckDone(const std::optional<EMailTransportError>& failure)
{
    StatusLabel->clear();
    ProgressBar->hide();
    CancelReceiveButton->hide();
    ReceiveButton->show();
    if (failure) OperationLog().WriteLogFile(u"メール受信 失敗 "_s + QString::fromUtf8(failure->what()));
    if (!FStoreFailure.isEmpty())
        Prompt().Error(FStoreFailure);
    else if (FCancelled)
        Prompt().Info(u"メールの受信を中止しました"_s);
    else if (failure)
        Prompt().Error(u"メールの受信に失敗しました\r\n"_s + failure->Text());
    // Told in addition to the outcome above, because mails kept before a cancel or failure are
    // already stored.
    if (FNormalMail) Prompt().Info(u"通常のメールも届いています\r\n内容を確認してください"_s);
    OpenLists();
}

void TMailErrorCheckForm::reject()
{
    if (Checking()) {
        FCancelled = true;
        // Done before the form closes, so that no handler reaches a closed form and CheckDone
        // opens no message over it.
        FCheck.reset();   // ends the exchange under way; its handlers run no more
    }
    TBaseForm::reject();
}

void TMailErrorCheckForm::AllStopButtonClick()
{
    if (Prompt().Confirm(u"このリストの会員すべてをｅメール送信不可にしますか？"_s, mbYesNo) != idYes) return;
    TWaitCursor wait;
    try {
        // Changes the members and leaves "MailError" alone, so the list needs no reloading.
        FErrors->MarkAllNotMailable();
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"会員データの更新"_s));
    }
}

QString TMailErrorCheckForm::SenderAddress() const
{
    return BareAddress(FReceived->Text(u"FromAddress"_s));
}

void TMailErrorCheckForm::StopButtonClick()
{
    StopButton->setEnabled(false);
    if (Prompt().Confirm(u"このメールの送信者をｅメール送信不可にしますか？"_s, mbYesNo) == idYes) {
        try {
            if (!FErrors->MarkNotMailable(SenderAddress()))
                Prompt().Warning(u"このアドレスの会員は見つかりませんでした"_s);
        } catch (const EDatabaseError& e) {
            Prompt().Error(e.FailureText(u"会員データの更新"_s));
        }
    }
    StopButton->setEnabled(true);
}

void TMailErrorCheckForm::ReplyButtonClick()
{
    ReplyButton->setEnabled(false);
    QString address;
    for (const QString& line : FReceived->Value(u"Header"_s).toString().split(u'\n')) {
        const qsizetype at = line.toUpper().indexOf(u"REPLY-TO:"_s);
        if (at >= 0) {
            address = BareAddress(Decoded(line.mid(at + 9).trimmed()));
            break;
        }
    }
    // An empty result falls back to the sender of the shown mail.
    if (address.isEmpty()) address = SenderAddress();
    TSendMailForm(FDb, FSettings, nullptr, this).SendResponce(FReceived->Text(u"Subject"_s), address);
    ReplyButton->setEnabled(true);
}

void TMailErrorCheckForm::DeleteButtonClick()
{
    DeleteButton->setEnabled(false);
    const QModelIndexList selected = ReceiveGrid->selectionModel()->selectedRows();
    // "削除" is switched on by the current row but works on the selection, which may be empty; then
    // nothing is asked. The second button is preset, so a hasty Enter does not delete.
    if (!selected.isEmpty() && Prompt().Confirm(u"選択されているメールを削除しますか？"_s, mbYesNo | mbDefButton2) == idYes) {
        TWaitCursor wait;
        // The serial numbers are gathered while the model still stands, because OpenLists replaces
        // it and the row indexes end with it.
        QList<qint64> serials;
        for (const QModelIndex& row : selected) serials << FReceived->RowValue(row.row(), u"SerialNo"_s).toLongLong();
        try {
            FErrors->DeleteReceivedMails(serials);
        } catch (const EDatabaseError& e) {
            Prompt().Error(e.FailureText(u"受信メールの削除"_s));
        }
        // Reloads after a failure too, so the grid shows what the table really holds.
        OpenLists();
    }
    DeleteButton->setEnabled(true);
}
