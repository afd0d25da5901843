/*
 * Composes a mail and sends it to the members of a search result, or to one address as a reply.
 * SendButtonClick checks the texts, stores them in the mail log, builds FRun and starts the first
 * batch; StartBatch queues the network work on FWorker, whose steps come back through job.Deliver.
 * BatchDone then waits for the next batch, ends the run or reports why it stopped. FRun lives from
 * the click to EndRun, across all batches and waits, and Memo1 lists member numbers meanwhile
 * while FBodyAside keeps the text.
 */
#include "members/SendMailForm.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/forms/FormScaling.h"
#include "members/MailErrorCheckForm.h"
#include "members/MailErrorList.h"
#include "members/MailLog.h"
#include "members/MailLogForm.h"
#include "model/QueryRows.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/TransferWorker.h"
#include "platform/db/Database.h"
#include "platform/mail/MailMessage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int SendMailWidth = 900, SendMailHeight = 640;
constexpr int SubjectBytes = 28;

// The text field's text without its line breaks (the field breaks lines with LF alone).
QString Unbroken(const QString& text)
{
    return RemoveLineBreaks(QString(text).replace(u'\n', u"\r\n"_s));
}

// digits just picks one of two ranges: 7 allows 0 to 9999999, 3 allows 0 to 999. Zero can be
// entered, so the callers deal with it.
QSpinBox* CountField(QWidget* parent, const QString& name, int digits, const QString& unit, int x, int y)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(0, digits >= 7 ? 9999999 : 999);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight);
    field->setGeometry(x, y, 100, 30);
    auto* label = new QLabel(unit, parent);
    label->setGeometry(x + 106, y, 80, 30);
    return field;
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name, int x, int y)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 150, 48);
    // In a dialog, Enter in a line edit presses an auto-default button; without this, Enter in the
    // subject could start the sending.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TSendMailForm::TSendMailForm(TDatabase& db, TSystemPresetDataModule& settings, const TQueryRows* members, QWidget* parent)
    : TBaseForm(u"SendMailForm"_s, parent), FDb(db), FSettings(settings), FMembers(members),
      FErrors(std::make_unique<TMailErrorList>(db)), FWorker(std::make_unique<TTransferWorker>())
{
    setWindowTitle(u"eMail送信"_s);
    resize(SendMailWidth, SendMailHeight);

    auto* subjectLabel = new QLabel(u"件名"_s, this);
    subjectLabel->setGeometry(16, 16, 80, 30);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    // This limit counts characters, while the cut on leaving the field works to the same figure in
    // bytes, so a subject of double-byte characters can still be shortened there.
    Edit1->setMaxLength(SubjectBytes);
    Edit1->setGeometry(100, 16, 560, 30);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        const QString cut = AnsiTruncate(Edit1->text(), SubjectBytes);
        if (cut != Edit1->text()) {
            // setText resets the modified flag, which KeepLogRow and reject rely on to notice
            // edits, so it is carried over the cut.
            const bool modified = Edit1->isModified();
            Edit1->setText(cut);
            Edit1->setModified(modified);
        }
    });
    Label1 = new QLabel(u"送信メッセージ"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(16, 56, 300, 26);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setGeometry(16, 84, 644, 420);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TSendMailForm::ShowCharCount);
    auto* notice = new QLabel(u"※長い文章は携帯電話によっては届かない場合があります"_s, this);
    notice->setGeometry(16, 508, 644, 26);
    Label3 = new QLabel(this);
    Label3->setObjectName(u"Label3"_s);
    Label3->setGeometry(16, 538, 644, 26);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setGeometry(16, 570, 644, 24);
    ProgressBar->hide();

    AllSendRadioButton = new QRadioButton(u"一括送信する"_s, this);
    AllSendRadioButton->setObjectName(u"AllSendRadioButton"_s);
    AllSendRadioButton->setGeometry(680, 16, 210, 30);
    DivideRadioButton = new QRadioButton(u"分割して手動送信する"_s, this);
    DivideRadioButton->setObjectName(u"DivideRadioButton"_s);
    DivideRadioButton->setGeometry(680, 50, 210, 30);
    AutoSendRadioButton = new QRadioButton(u"指定間隔で自動送信する"_s, this);
    AutoSendRadioButton->setObjectName(u"AutoSendRadioButton"_s);
    AutoSendRadioButton->setGeometry(680, 84, 210, 30);
    auto* methods = new QButtonGroup(this);
    for (QRadioButton* r : {AllSendRadioButton, DivideRadioButton, AutoSendRadioButton}) {
        methods->addButton(r);
        connect(r, &QRadioButton::clicked, this, &TSendMailForm::ApplyMethod);
    }
    StartCntEdit = CountField(this, u"StartCntEdit"_s, 7, u"件目から"_s, 690, 130);
    EndCntEdit = CountField(this, u"EndCntEdit"_s, 7, u"件目まで"_s, 690, 166);
    DivideCntEdit = CountField(this, u"DivideCntEdit"_s, 7, u"件ごと"_s, 690, 212);
    IntervalTimeEdit = CountField(this, u"IntervalTimeEdit"_s, 3, u"分間隔"_s, 690, 248);

    LoadButton = Button(this, u"過去の送信文"_s, u"LoadButton"_s, 700, 330);
    SendButton = Button(this, u"送信"_s, u"SendButton"_s, 700, 480);
    // Lies exactly over SendButton and, being created later, is drawn above it while a run shows
    // it.
    CancelSendButton = Button(this, u"送信中止"_s, u"CancelSendButton"_s, 700, 480);
    CancelSendButton->hide();
    CloseButton()->setGeometry(700, 560, 150, 48);
    CloseButton()->setAutoDefault(false);
    connect(LoadButton, &QPushButton::clicked, this, &TSendMailForm::LoadButtonClick);
    connect(SendButton, &QPushButton::clicked, this, &TSendMailForm::SendButtonClick);
    connect(CancelSendButton, &QPushButton::clicked, this, &TSendMailForm::StopSending);

    WaitTimer = new QTimer(this);
    WaitTimer->setObjectName(u"WaitTimer"_s);
    // Each wait starts a single batch; the next wait begins after that batch has reported back.
    WaitTimer->setSingleShot(true);
    connect(WaitTimer, &QTimer::timeout, this, &TSendMailForm::StartBatch);

    StartCntEdit->setValue(FSettings.GetSharePresetInt(spMailStartCount, 0));
    EndCntEdit->setValue(FSettings.GetSharePresetInt(spMailEndCount, 0));
    DivideCntEdit->setValue(FSettings.GetSharePresetInt(spMailDivideCount, 30));
    IntervalTimeEdit->setValue(FSettings.GetSharePresetInt(spMailIntervalTime, 5));
    // A stored value that is neither of the two batch methods selects sending all at once.
    const int method = FSettings.GetSharePresetInt(spMailSendMethod, 0);
    (method == mmAutomatic ? AutoSendRadioButton : method == mmByHand ? DivideRadioButton : AllSendRadioButton)->setChecked(true);
    // setChecked does not emit clicked, so the fields are matched to the stored method here.
    ApplyMethod();
}

// The worker ends before the rest of the screen; what it still hands back is dropped.
TSendMailForm::~TSendMailForm()
{
    // The flag is set first because steps already handed over by the worker test it before they
    // touch the screen. Resetting the worker while FRun still exists matters too, since the job
    // holds a plain pointer to the run.
    FEnding = true;
    FWorker.reset();
}

void TSendMailForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TSendMailForm::Execute() { return exec(); }

// Prepares a reply: IsResponce makes the run a single row with SendAddress, and the range fields
// and the member list are left aside. The subject set here counts as unmodified until the operator
// edits it.
int TSendMailForm::SendResponce(const QString& subject, const QString& mailAddr)
{
    IsResponce = true;
    Edit1->setText(u"Re:"_s + subject);
    SendAddress = mailAddr;
    return exec();
}

// Sending by hand needs just the range; automatic sending needs the batch size and the interval as
// well.
void TSendMailForm::ApplyMethod()
{
    const bool range = !AllSendRadioButton->isChecked(), automatic = AutoSendRadioButton->isChecked();
    StartCntEdit->setEnabled(range);
    EndCntEdit->setEnabled(range);
    DivideCntEdit->setEnabled(automatic);
    IntervalTimeEdit->setEnabled(automatic);
}

void TSendMailForm::ShowCharCount()
{
    if (Sending()) return;   // the field lists the member numbers then
    Label3->setText(u"今%1文字"_s.arg(Unbroken(Memo1->toPlainText()).size()));
}

void TSendMailForm::LoadButtonClick()
{
    LoadButton->setEnabled(false);
    QDateTime chosen;
    if (TMailLogForm(FDb, this).SelectMailLog(chosen) == mrOk && chosen.isValid()) {
        if (const std::optional<TMailLogEntry> entry = TMailLog(FDb).Find(chosen)) {
            // Remembers which log row the text came from, so that KeepLogRow can offer to
            // overwrite it or use it again. If the row is no longer found, the fields stay as they
            // were.
            LoadDateTime = entry->DateTime;
            Edit1->setText(entry->TitleText);
            Memo1->setPlainText(entry->BodyText);
            // The loaded text equals its log row, so it must not count as edited; otherwise
            // closing would ask to save it.
            Edit1->setModified(false);
            Memo1->document()->setModified(false);
        }
    }
    LoadButton->setEnabled(true);
}

// Locks or frees the controls around a run. The memo becomes read-only instead of disabled, so the
// list of member numbers can still be scrolled during the sending.
void TSendMailForm::SetIdle(bool idle)
{
    for (QWidget* w : {static_cast<QWidget*>(SendButton), static_cast<QWidget*>(LoadButton),
                       static_cast<QWidget*>(CloseButton()), static_cast<QWidget*>(Edit1)})
        w->setEnabled(idle);
    Memo1->setReadOnly(!idle);
}

bool TSendMailForm::CheckTexts()
{
    if (Edit1->text().isEmpty()) {
        Prompt().Warning(u"題名を入力してください"_s);
        Edit1->setFocus();
        return false;
    }
    // A message of nothing but line breaks counts as empty.
    if (Unbroken(Memo1->toPlainText()).isEmpty()) {
        Prompt().Warning(u"メッセージを入力してください"_s);
        return false;
    }
    // Automatic sending with an interval of 0 would start the next batch without a pause, so it is
    // refused.
    if (AutoSendRadioButton->isChecked() && IntervalTimeEdit->value() == 0) {
        Prompt().Warning(u"送信間隔の時間を分単位で指定してください"_s);
        IntervalTimeEdit->setFocus();
        return false;
    }
    // A character the mail's code cannot carry is named before anything goes out.
    QByteArray bytes;
    QString refused;
    // A trial composition with the own address at both ends: the bytes are thrown away, and what
    // counts is whether a character was refused.
    if (!ComposeMail({MailPreset.MailAddress, MailPreset.MailAddress, TClock::Now(), Edit1->text(), Memo1->toPlainText()},
                     bytes, refused)) {
        Prompt().Warning(u"「%1」はメールで送信できない文字です"_s.arg(refused));
        return false;
    }
    return true;
}

// Sets FLogKey, the log row that MarkLogSent later marks. Edited text overwrites the loaded row if
// the operator agrees and the overwrite succeeds, otherwise it becomes a new row. Unedited text
// uses its loaded row again if that still exists; failing that, a new row is appended.
void TSendMailForm::KeepLogRow()
{
    // The text is kept before anything goes out, as not sent: the row is marked sent only once
    // the server has taken a message of the run.
    TMailLog log(FDb);
    const QString subject = Edit1->text(), body = Memo1->toPlainText();
    const QDateTime now = TClock::Now();
    FLogSent = false;
    if (Edit1->isModified() || Memo1->document()->isModified()) {
        if (LoadDateTime.isValid() && Prompt().Confirm(u"読み込んだ履歴に上書き保存しますか？"_s, mbYesNo) == idYes
            && log.Overwrite(LoadDateTime, subject, body))
            FLogKey = LoadDateTime;
        else
            FLogKey = log.Append(subject, body, false, now);
    } else if (const std::optional<TMailLogEntry> kept = LoadDateTime.isValid() ? log.Find(LoadDateTime) : std::nullopt) {
        FLogKey = kept->DateTime;
        // A row already marked as sent by an earlier run need not be marked again.
        FLogSent = kept->Sent;
    } else {
        FLogKey = log.Append(subject, body, false, now);
    }
    // The text is now in the log, so closing the screen does not ask to save it unless it is
    // edited again.
    Edit1->setModified(false);
    Memo1->document()->setModified(false);
}

void TSendMailForm::SendButtonClick()
{
    // Locked before the checks, so each early return has to free the controls again with
    // SetIdle(true).
    SetIdle(false);
    if (!CheckTexts()) return SetIdle(true);
    const int count = IsResponce ? 1 : (FMembers ? FMembers->Count() : 0);
    if (!AllSendRadioButton->isChecked() && !IsResponce) {
        // The range is cut to the search result: with 40 members, a range of 1 to 100 becomes 1 to
        // 40, and the operator is told.
        if (count < StartCntEdit->value()) {
            Prompt().Warning(u"検索結果は%1件です\r送信開始を%1件目からにします"_s.arg(count));
            StartCntEdit->setValue(count);
        }
        if (count < EndCntEdit->value()) {
            Prompt().Warning(u"検索結果は%1件です\r送信終了を%1件目までにします"_s.arg(count));
            EndCntEdit->setValue(count);
        }
    }
    try {
        KeepLogRow();
        // Errors left from an earlier run are removed, since EndRun takes any entry in the list as
        // a failure of this run.
        if (FErrors->CountMailErrors() > 0) FErrors->ClearMailErrors();
    } catch (const EDatabaseError& e) {
        // If the text cannot be stored or the old errors cleared, the run ends here before
        // anything is sent.
        Prompt().Error(e.FailureText(u"送信メールの保存"_s));
        return SetIdle(true);
    }
    ProgressBar->setRange(0, count);
    ProgressBar->setValue(0);
    ProgressBar->show();

    // Kept as a member because the later batches, started by the timer, use the same account.
    FAccount = MailAccount(MailPreset, FSettings);
    std::vector<TMailRecipient> rows;
    TMailRange range;
    if (IsResponce) {
        rows.push_back({0, 0, {}, SendAddress, true});
    } else {
        if (FMembers) rows = MailRecipients(*FMembers);
        // A batch size of 0 is raised to 1, so that a batch can make progress.
        range = {AutoSendRadioButton->isChecked() ? mmAutomatic : DivideRadioButton->isChecked() ? mmByHand : mmAllAtOnce,
                 StartCntEdit->value(), EndCntEdit->value(), std::max(DivideCntEdit->value(), 1)};
    }
    // The memo is about to be emptied for the member numbers; EndRun puts this text back.
    FBodyAside = Memo1->toPlainText();
    FRun = std::make_unique<TMailSendRun>(std::move(rows), range, FAccount.From, Edit1->text(), FBodyAside);
    Label1->setText(u"送信会員番号"_s);
    Memo1->clear();
    StartBatch();
}

// Queues one batch, called from SendButtonClick for the first and from WaitTimer for the others.
// Each batch authenticates and connects anew, and FRun carries the position from one to the next.
void TSendMailForm::StartBatch()
{
    Label3->setText(FAccount.Authentication == maPopBeforeSmtp ? u"ＰＯＰ認証中"_s : u"送信サーバーに接続中"_s);
    FStopAsked = false;
    CancelSendButton->setEnabled(true);
    CancelSendButton->show();
    // The job works on this plain pointer, so FRun must outlive it. During a batch StopSending
    // just asks for the end and leaves it to BatchDone to drop the run.
    TMailSendRun* run = FRun.get();
    const bool listing = !IsResponce;   // a reply lists nobody: its refused address ends the run
    // The account and the time are copied into the job, so it does not read the form's members for
    // them, and one batch uses one time throughout.
    FWorker->Queue([this, run, listing, account = FAccount, now = TClock::Now()](TTransferJob& job) {
        // Wraps a screen update so that it goes through job.Deliver and is dropped once the form
        // is being destroyed. The updates capture their values by copy because they may run after
        // the event that caused them has returned.
        const auto onScreen = [this, &job](std::function<void()> shown) {
            job.Deliver([this, shown = std::move(shown)] {
                if (!FEnding) shown();
            });
        };
        TMailRunEvents events;
        // The status names the row on its way, so a server that holds its message shows which.
        events.Sending = [this, onScreen](int position) {
            onScreen([this, position] { Label3->setText(u"%1件目送信中"_s.arg(position)); });
        };
        events.Sent = [this, onScreen](int position, qint64 memberNo) {
            onScreen([this, position, memberNo] {
                MarkLogSent();   // at the first message the server took, not at the batch's end
                ProgressBar->setValue(position);
                Memo1->appendPlainText(QString::number(memberNo));
            });
        };
        if (listing)
            events.Failed = [this, onScreen](const TMailRecipient& row, const QString& cause) {
                onScreen([this, row, cause] { Listed(row, cause); });
            };
        TBatchResult result;
        try {
            if (account.Authentication == maPopBeforeSmtp) {
                // The stage is noted before each step, so when an exception leaves the try block
                // it names the step that failed, and BatchDone words its message by it.
                result.Stage = bsPopBeforeSmtp;
                // The cancel: the screen's end does not wait on a silent server.
                PopBeforeSmtp(account.Pop3, 2000, job.CancelFlag());
                onScreen([this] { Label3->setText(u"送信サーバーに接続中"_s); });
            }
            result.Stage = bsConnect;
            TSmtpSession smtp(account.Smtp, job.CancelFlag());
            smtp.Connect();
            result.Stage = bsSend;
            result.State = run->SendNext(smtp, now, events);
        } catch (const EMailTransportError& e) {
            result.Failure = e;
        }
        // Handed over after success and transport failure alike, because BatchDone is what ends
        // the run or starts the wait.
        onScreen([this, result] { BatchDone(result); });
    });
}

// Enters a failed recipient in the error list that EndRun shows. An empty cause skips the
// operation log but not the list. If the entry cannot be stored, the error is shown and the run
// goes on.
void TSendMailForm::Listed(const TMailRecipient& row, const QString& cause)
{
    if (!cause.isEmpty())
        OperationLog().WriteLogFile(u"eMail送信 宛先拒否 会員番号%1 %2 %3"_s.arg(row.MemberNo).arg(row.MailAddress, cause));
    try {
        FErrors->AddMailError(row.StoreNo, row.MemberNo, row.Name);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"送信エラーの記録"_s));
    }
}

void TSendMailForm::BatchDone(const TBatchResult& result)
{
    ProgressBar->setValue(FRun->Position());
    Label3->clear();   // no row is on its way any more; a stopped run's message says where it stopped
    // Tested before the failure, because a cancelled exchange can itself come back as a transport
    // error and should read as a stop. A run that had finished all its rows before the stop took
    // effect is reported as finished below.
    if (FStopAsked && result.State != TMailSendRun::rsFinished) {
        // The failure may have ended the job itself or been kept by the run; the first has
        // precedence.
        const std::optional<EMailTransportError>& failure = result.Failure ? result.Failure : FRun->Failure();
        return EndStopped(u"送信中に中止"_s, failure ? QString::fromUtf8(failure->what()) : QString());
    }
    if (result.Failure) {
        const bool pop = result.Stage == bsPopBeforeSmtp;
        const QString what = pop ? u"ＰＯＰ認証に失敗しました"_s : u"送信サーバーに接続できませんでした"_s;
        // Position is the last row dealt with, so the rows not sent start one later: after 30 rows
        // the log says from 31.
        OperationLog().WriteLogFile(u"eMail送信 %1 送信%2件 %3件目から未送信 %4"_s.arg(what).arg(FRun->Sent()).arg(FRun->Position() + 1)
                                        .arg(QString::fromUtf8(result.Failure->what())));
        // The cause is in the log; a run stopped after a batch says how far it went.
        Prompt().Error(FRun->Position() > 0 ? what + u"\r\n"_s + FRun->ReachedText() : what);
        return EndRun(false);
    }
    switch (result.State) {
    case TMailSendRun::rsBatchDone:
        // FRun stays as it is, and the next StartBatch continues from its position.
        return WaitForNextBatch();
    case TMailSendRun::rsFinished:
        OperationLog().WriteLogFile(u"eMail送信 終了 送信%1件"_s.arg(FRun->Sent()));
        return EndRun(true);
    // The run broke off midway; the log gets its transport failure if there is one, otherwise the
    // text it refused.
    default:
        OperationLog().WriteLogFile(u"eMail送信 中断 送信%1件 %2件目から未送信 %3"_s.arg(FRun->Sent()).arg(FRun->Position() + 1)
                                        .arg(FRun->Failure() ? QString::fromUtf8(FRun->Failure()->what()) : FRun->Refused()));
        Prompt().Warning(FRun->InterruptedText());
        return EndRun(false);
    }
}

// Called for each message the server took, but writes until it has succeeded once. After a
// database error FLogSent stays false, so the next message sent tries again.
void TSendMailForm::MarkLogSent()
{
    if (FLogSent) return;
    try {
        TMailLog(FDb).MarkSent(FLogKey);
        FLogSent = true;
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"送信メールの保存"_s));
    }
}

void TSendMailForm::WaitForNextBatch()
{
    Label3->setText(u"送信待機中"_s);
    // Minutes to milliseconds: 5 gives 300000, and the field's largest value, 999, gives 59940000,
    // which fits an int.
    WaitTimer->start(IntervalTimeEdit->value() * 60000);
    CancelSendButton->setFocus();
}

void TSendMailForm::StopSending()
{
    // Between batches no job is running that could report back, so the run is ended right here.
    if (WaitTimer->isActive()) return EndStopped(u"待機中に中止"_s);
    // The batch's exchange ends within a second; BatchDone then says where the run stopped.
    FStopAsked = true;
    // Also makes Esc do nothing more, since reject asks whether this button is enabled.
    CancelSendButton->setEnabled(false);
    FWorker->Cancel();
}

// Reports how far a stopped run came. FRun is read for the message and the log, so EndRun, which
// destroys it, has to come last.
void TSendMailForm::EndStopped(const QString& how, const QString& cause)
{
    WaitTimer->stop();
    CancelSendButton->hide();
    Prompt().Info(u"%1件目まで送信しました"_s.arg(FRun->Position()));
    OperationLog().WriteLogFile(u"eMail送信 %1 送信%2件 %3件目まで処理"_s.arg(how).arg(FRun->Sent()).arg(FRun->Position())
                                + (cause.isEmpty() ? QString() : u' ' + cause));
    EndRun(true);
}

// Returns the screen to editing after any kind of end. finished chooses whether the closing hint
// appears when no errors were listed; with errors the check screen opens in either case.
void TSendMailForm::EndRun(bool finished)
{
    FRun.reset();
    WaitTimer->stop();
    CancelSendButton->hide();
    Label1->setText(u"送信メッセージ"_s);
    // Brings back the text set aside by SendButtonClick. It is already in the log, so it is marked
    // as unmodified.
    Memo1->setPlainText(FBodyAside);
    Memo1->document()->setModified(false);
    ProgressBar->hide();
    Label3->clear();
    SetIdle(true);
    try {
        if (FErrors->CountMailErrors() > 0)
            TMailErrorCheckForm(FDb, FSettings, this).Execute();
        else if (finished)
            Prompt().Info(u"送信が終了しました．\r\nアドレス違いなどでメールが届かない場合があるので\r\n"
                          "しばらくしてから「検索条件」の「eMail確認」を行ってください．"_s);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"送信エラーの読み込み"_s));
    }
    // The label was cleared above, after the text had been put back, so the character count is
    // written again.
    ShowCharCount();
}

void TSendMailForm::reject()
{
    // During a run Esc stops it as "送信中止" does, and the screen stays (閉じる is off meanwhile).
    if (Sending()) {
        if (CancelSendButton->isEnabled()) StopSending();
        return;
    }
    if (Edit1->isModified() || Memo1->document()->isModified()) {
        // Yes adds a new log row, even for a text loaded from an older one; No closes without
        // saving; Cancel keeps the screen open, as does a failed save.
        const int answer = Prompt().Confirm(u"メールの内容は変更されています．保存しますか？"_s, mbYesNoCancel);
        if (answer == idCancel) return;
        if (answer == idYes) {
            try {
                TMailLog(FDb).Append(Edit1->text(), Memo1->toPlainText(), false, TClock::Now());
            } catch (const EDatabaseError& e) {
                Prompt().Error(e.FailureText(u"送信メールの保存"_s));
                return;
            }
        }
    }
    // Reached when the screen really closes, so a cancelled closing leaves the stored settings
    // alone.
    SaveSettings();
    TBaseForm::reject();
}

// Writes the five values the constructor reads back. A range cut down by SendButtonClick is stored
// in its reduced form, as it stands in the fields.
void TSendMailForm::SaveSettings()
{
    FSettings.SetSharePreset(spMailStartCount, StartCntEdit->value());
    FSettings.SetSharePreset(spMailEndCount, EndCntEdit->value());
    FSettings.SetSharePreset(spMailDivideCount, DivideCntEdit->value());
    FSettings.SetSharePreset(spMailIntervalTime, IntervalTimeEdit->value());
    FSettings.SetSharePreset(spMailSendMethod,
                             AutoSendRadioButton->isChecked() ? int(mmAutomatic) : DivideRadioButton->isChecked() ? int(mmByHand) : int(mmAllAtOnce));
}
