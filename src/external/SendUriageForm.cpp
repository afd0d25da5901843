/*
 * Lets the staff mail one business day's sales data and shows the history of past transfers. The
 * button and DoSend both end in Transfer, which locks the buttons, waits for FTransfer and reloads
 * the history. Progress texts come back through a callback into InfoLabel, where Timer1 wipes them
 * after a success.
 */
#include "external/SendUriageForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "platform/Clock.h"
#include "reports/ReportGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

TEditNumX* NumberEdit(QWidget* parent, const QString& name, int places, int x, int width)
{
    auto* edit = new TEditNumX(parent);
    edit->setObjectName(name);
    edit->SetFig(places);
    edit->SetZenkaku(true);
    edit->setGeometry(x, 70, width, 36);
    return edit;
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// The sending history as the list shows it: the business day and when it went, each centred
// in half the width.
TReportTable SendLogTable(const std::vector<TSendLogRow>& rows)
{
    const TReportColumns<TSendLogRow> columns{
        TReportColumn<TSendLogRow>(u"DataDate"_s, u"営業日"_s, rkDate,
                                   [](const TSendLogRow& r) { return QVariant(r.DataDate); })
            .InCentre(),
        TReportColumn<TSendLogRow>(u"SendTime"_s, u"送信日時"_s, rkText,
                                   [](const TSendLogRow& r) { return QVariant(r.SendTime.toString(u"yyyy/MM/dd HH:mm:ss"_s)); })
            .InCentre(),
    };
    return Tabulate(columns, rows);
}

} // namespace

TSendUriageForm::TSendUriageForm(TDatabase& db, TSalesTransferServices services, QWidget* parent)
    : TBaseForm(u"SendUriageForm"_s, parent), FTransfer(db, [&] {
          // Wraps the caller's progress callback so that each text also lands in InfoLabel. The
          // label is created only in the constructor body, so FTransfer must not report progress
          // while it is being constructed.
          auto progress = std::move(services.Progress);
          services.Progress = [this, progress](const QString& text) {
              InfoLabel->setText(text);
              if (progress) progress(text);
          };
          return std::move(services);
      }())
{
    setWindowTitle(u"売上データ送信"_s);
    resize(520, 560);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);
    Label(this, u"送信データ営業日"_s, 24, 30);
    YearEdit = NumberEdit(this, u"YearEdit"_s, 4, 24, 110);
    Label(this, u"年"_s, 140, 78);
    MonthEdit = NumberEdit(this, u"MonthEdit"_s, 2, 176, 70);
    Label(this, u"月"_s, 252, 78);
    DayEdit = NumberEdit(this, u"DayEdit"_s, 2, 288, 70);
    Label(this, u"日"_s, 364, 78);
    SendButton = new QPushButton(u"送信"_s, this);
    SendButton->setObjectName(u"SendButton"_s);
    SendButton->setGeometry(24, 124, 140, 44);
    CloseButton()->setGeometry(356, 124, 140, 44);
    CloseButton()->show();
    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(u"InfoLabel"_s);
    InfoLabel->setGeometry(24, 180, 472, 30);
    Label(this, u"送信履歴"_s, 24, 220);
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(24, 250, 472, 290);
    DBGrid1->SetColumnUnits({.Units = 2, .Rest = 1});
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, InfoLabel, &QLabel::clear);
    connect(SendButton, &QPushButton::clicked, this, &TSendUriageForm::SendButtonClick);
    BindFieldKeys({YearEdit, MonthEdit, DayEdit});
    SetDate(GetBusinessDate(TClock::Now()));
    ShowSendLog();
}

void TSendUriageForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), QSize(1366, 768))); }

void TSendUriageForm::SetDate(const QDate& d)
{
    YearEdit->Setnum(d.year());
    MonthEdit->Setnum(d.month());
    DayEdit->Setnum(d.day());
}

void TSendUriageForm::ShowSendLog()
{
    DBGrid1->SetTable(SendLogTable(FTransfer.SendLog()));
}

void TSendUriageForm::reject()
{
    // Disabling the close button does not stop the Escape key, so closing is refused here while a
    // transfer is under way.
    if (!FTransfer.Running()) TBaseForm::reject();
}

bool TSendUriageForm::Transfer(const QDate& d, bool keep)
{
    SendButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    bool sent = false;
    {
        // The block ends the wait cursor before the history is reloaded.
        const TWaitCursor busy;
        sent = FTransfer.SendSalesData(d, keep);
    }
    ShowSendLog();
    // Only a success is cleared after Timer1's three seconds; the text of a failure stays to be
    // read.
    if (sent) Timer1->start();
    SendButton->setEnabled(true);
    CloseButton()->setEnabled(true);
    return sent;
}

void TSendUriageForm::SendButtonClick()
{
    const QDate d(int(YearEdit->num()), int(MonthEdit->num()), int(DayEdit->num()));
    // The three fields are separate numbers, so 2024/2/30 can be entered; QDate makes it invalid
    // and nothing is sent.
    if (!d.isValid()) {
        Prompt().Warning(u"日付の指定に誤りがあります"_s);
        YearEdit->setFocus();
        return;
    }
    // The second button, No, is the default, so a hasty Enter does not send the day twice.
    if (FTransfer.AlreadySent(d)
        && Prompt().Confirm(u"その日のデータは送信済みです。\r再送信しますか？"_s, mbYesNo | mbDefButton2) != idYes)
        return;
    Transfer(d, false);
}

// Uses show() rather than exec(), so the call runs straight through and returns the result to the
// closing.
bool TSendUriageForm::DoSend(const QDate& sendDate)
{
    SetDate(sendDate);
    show();
    const bool sent = Transfer(sendDate, true);
    // The screen is hidden next, so the label is emptied at once and a running timer has nothing
    // left to do.
    Timer1->stop();
    InfoLabel->clear();
    hide();
    return sent;
}
