#pragma once
// "休憩時間入力": one break (leaving and return) of a cast's day, typed as hh:mm and dated by the
// clock-time rule; "登録" checks it against the day's clock times (CheckRest, in order) and
// returns it. The caller stores it (TAttendance::StoreRest).

#include "app/forms/BaseForm.h"

#include <QDate>
#include <QDateTime>

class QLabel;
class QLineEdit;

class TRestTimeEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TRestTimeEntryForm(QWidget* parent = nullptr);
    // start and end: the day's clock times of day (invalid when the day lacks one). On mrOk
    // out and in hold the break.
    int Execute(const QString& companionName, const QDate& dataDate, const QTime& startTime, const QTime& endTime,
                QDateTime& outTime, QDateTime& inTime);

protected:
    void FitToScreen() override;

private:
    QDateTime Read(const QLineEdit* edit) const;
    void Register();

    QDate FDataDate;
    QDateTime FStartTime, FEndTime;
    QLabel* NameLabel;
    QLabel* DateLabel;
    QLineEdit* StartEdit;
    QLineEdit* EndEdit;
};
