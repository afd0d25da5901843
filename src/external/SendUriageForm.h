#pragma once
// "売上データ送信": the staff pick a business date and press "送信" to mail that day's data
// (TSalesDataTransfer); the history below lists each date sent with the time of its last
// transfer. A date already sent is sent again only after the question. The closing calls
// DoSend, which sends the current business date without a question while the screen shows the
// progress, and keeps it to be sent at the next start when it fails. The screen does not close
// while a transfer runs.
//
//     TSendUriageForm form(db, services, owner);
//     form.Execute();                 // from the operations menu
//     bool sent = form.DoSend(day);   // from the closing

#include "app/forms/BaseForm.h"
#include "external/SalesDataTransfer.h"

#include <QDate>

class QLabel;
class TReportGrid;
class QTimer;
class TEditNumX;

class TSendUriageForm : public TBaseForm {
    Q_OBJECT
public:
    TSendUriageForm(TDatabase& db, TSalesTransferServices services, QWidget* parent = nullptr);

    int Execute() { return exec(); }
    // Sends sendDate with the screen shown and its buttons disabled; true when the mail went out.
    bool DoSend(const QDate& sendDate);

    void reject() override;

    TEditNumX* YearEdit;
    TEditNumX* MonthEdit;
    TEditNumX* DayEdit;
    QPushButton* SendButton;
    QLabel* InfoLabel;
    TReportGrid* DBGrid1;

protected:
    void FitToScreen() override;

private:
    void SendButtonClick();
    void SetDate(const QDate& d);
    void ShowSendLog();
    bool Transfer(const QDate& d, bool keep);

    TSalesDataTransfer FTransfer;
    QTimer* Timer1;
};
