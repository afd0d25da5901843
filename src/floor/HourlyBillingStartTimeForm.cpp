/*
 * Asks for one time of day in a modal dialog and gives it back through the caller's variable.
 * Execute fills the field and runs the dialog, FieldTime parses the text, and done holds the
 * dialog open while that parse fails, so Execute can read the field again after exec.
 */
#include "floor/HourlyBillingStartTimeForm.h"

#include "app/controls/TimeEdit.h"
#include "app/PromptService.h"
#include "app/forms/FormScaling.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

THourlyBillingStartTimeForm::THourlyBillingStartTimeForm(QWidget* parent)
    : TBaseForm(u"HourlyBillingStartTimeForm"_s, parent)
{
    setWindowTitle(u"時間課金メニュー"_s);
    resize(320, 150);
    auto* label = new QLabel(u"開始時刻"_s, this);
    label->setGeometry(20, 24, 100, 36);
    StartTimeEdit = new TTimeEdit(this);
    StartTimeEdit->setObjectName(u"StartTimeEdit"_s);
    StartTimeEdit->setGeometry(130, 24, 100, 36);
    CloseButton()->setGeometry(180, 90, 120, 48);
}

void THourlyBillingStartTimeForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

QTime THourlyBillingStartTimeForm::FieldTime() const
{
    // The added ":00" supplies the seconds of the format: "9:05" becomes "9:05:00" and parses,
    // "25:10" gives an invalid QTime.
    return QTime::fromString(StartTimeEdit->text().trimmed() + u":00"_s, u"H:mm:ss"_s);
}

int THourlyBillingStartTimeForm::Execute(QTime& startTime)
{
    StartTimeEdit->setText(startTime.toString(u"hh:mm"_s));
    // Reading the field back drops the seconds: 21:07:45 is shown as "21:07" and becomes 21:07:00.
    startTime = FieldTime();
    StartTimeEdit->setFocus();
    const int result = exec();
    startTime = FieldTime();
    return result;
}

void THourlyBillingStartTimeForm::done(int result)
{
    // Every way out hands the field's time back, so it must be one.
    if (AuthorityOK() && !FieldTime().isValid()) {
        Prompt().Warning(u"開始時刻に誤りがあります"_s);
        StartTimeEdit->setFocus();
        return;
    }
    TBaseForm::done(result);
}

bool THourlyBillingStartTimeForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == StartTimeEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter goes through done as well, so a bad time is refused here too.
            done(mrOk);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
