/*
 * Takes the start and end of one break and closes with success only when CheckRest reports no
 * problem. Execute stores the day and its clock times in members, clears both edits and runs the
 * dialog. While it runs, Register checks the typed times against those members. Read converts the
 * text for that check and again for the result, so both see the same values.
 */
#include "staff/RestTimeEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "payroll/Attendance.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TRestTimeEntryForm::TRestTimeEntryForm(QWidget* parent) : TBaseForm(u"RestTimeEntryForm"_s, parent)
{
    setWindowTitle(u"休憩時間入力"_s);
    resize(440, 260);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(u"NameLabel"_s);
    NameLabel->setGeometry(24, 16, 260, 40);
    QFont big = NameLabel->font();
    big.setPointSize(16);
    NameLabel->setFont(big);
    DateLabel = new QLabel(this);
    DateLabel->setObjectName(u"DateLabel"_s);
    DateLabel->setGeometry(296, 16, 120, 40);
    const auto edit = [this](const QString& caption, const char* name, int y) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(24, y, 120, 40);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // The mask admits any digits, so 25:10 can be typed; Read is what turns such a time down.
        e->setInputMask(u"99:99;_"_s);
        e->setAlignment(Qt::AlignCenter);
        e->setGeometry(150, y, 120, 40);
        return e;
    };
    StartEdit = edit(u"開始時刻"_s, "StartEdit", 72);
    EndEdit = edit(u"終了時刻"_s, "EndEdit", 124);
    auto* ok = new QPushButton(u"登録"_s, this);
    ok->setObjectName(u"ExecButton"_s);
    ok->setAutoDefault(false);
    ok->setGeometry(176, 192, 120, 48);
    CloseButton()->setGeometry(308, 192, 108, 48);
    connect(ok, &QPushButton::clicked, this, &TRestTimeEntryForm::Register);
    BindFieldKeys({StartEdit, EndEdit});
}

void TRestTimeEntryForm::FitToScreen() { ScaleCentred(1.0); }

int TRestTimeEntryForm::Execute(const QString& companionName, const QDate& dataDate, const QTime& startTime,
                                const QTime& endTime, QDateTime& outTime, QDateTime& inTime)
{
    const QTime change = SystemPreset.UpdateTime;
    FDataDate = dataDate;
    // A missing clock time is passed on as a null QDateTime, for CheckRest to deal with. Clock
    // times and break times are dated with the same day and UpdateTime, which keeps them
    // comparable.
    FStartTime = startTime.isValid() ? TAttendance::ClockTime(dataDate, startTime, change) : QDateTime();
    FEndTime = endTime.isValid() ? TAttendance::ClockTime(dataDate, endTime, change) : QDateTime();
    NameLabel->setText(companionName);
    DateLabel->setText(u"%1月%2日分"_s.arg(dataDate.month()).arg(dataDate.day()));
    StartEdit->clear();
    EndEdit->clear();
    StartEdit->setFocus();
    const int result = exec();
    // The caller's variables are written only on mrOk; after a cancel they keep their values.
    if (result == mrOk) {
        outTime = Read(StartEdit);
        inTime = Read(EndEdit);
    }
    return result;
}

QDateTime TRestTimeEntryForm::Read(const QLineEdit* edit) const
{
    // Seconds are added to match the format: 21:30 becomes 21:30:00. An edit left blank gives
    // "::00", which does not parse, so the result is a null QDateTime.
    const QTime t = QTime::fromString(edit->text() + u":00"_s, u"hh:mm:ss"_s);
    return t.isValid() ? TAttendance::ClockTime(FDataDate, t, SystemPreset.UpdateTime) : QDateTime();
}

void TRestTimeEntryForm::Register()
{
    // An empty optional means the break is acceptable. Otherwise the dialog stays open with the
    // focus on the edit at fault.
    if (const std::optional<TRestProblem> problem = CheckRest(FStartTime, FEndTime, Read(StartEdit), Read(EndEdit))) {
        WarningMessage(problem->Text);
        (problem->AtReturn ? EndEdit : StartEdit)->setFocus();
        return;
    }
    accept();
}
