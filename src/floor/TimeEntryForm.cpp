#include "floor/TimeEntryForm.h"

#include "app/PromptService.h"
#include "app/controls/EditNumX.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {
// The hour field: an hour of 0 shows as an empty field.
class THourEdit : public TEditNumX {
public:
    using TEditNumX::TEditNumX;

protected:
    QString DisplayText() const override { return mNum == 0 ? QString() : TEditNumX::DisplayText(); }
};
} // namespace

TTimeEntryForm::TTimeEntryForm(QWidget* parent)
    : TBaseForm(u"TimeEntryForm"_s, parent)
{
    setWindowTitle(u"時刻入力"_s);
    resize(300, 150);
    HourEdit = new THourEdit(this);
    HourEdit->setObjectName(u"HourEdit"_s);
    HourEdit->SetFig(2);
    HourEdit->setGeometry(40, 20, 60, 36);
    auto* hourLabel = new QLabel(u"時"_s, this);
    hourLabel->setGeometry(104, 20, 30, 36);
    MinuteEdit = new TEditNumX(this);
    MinuteEdit->setObjectName(u"MinuteEdit"_s);
    MinuteEdit->SetFig(2);
    MinuteEdit->setGeometry(140, 20, 60, 36);
    auto* minuteLabel = new QLabel(u"分"_s, this);
    minuteLabel->setGeometry(204, 20, 30, 36);
    ExecButton = new QPushButton(u"入力"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(40, 80, 100, 48);
    CloseButton()->setGeometry(160, 80, 100, 48);
    // The buttons take no focus, so leaving a field is always a move between the fields.
    for (QPushButton* b : {ExecButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ExecButton, &QPushButton::clicked, this, &TTimeEntryForm::ExecButtonClick);
    BindFieldKeys({HourEdit});
}

void TTimeEntryForm::FitToScreen()
{
    ScaleCentred(ScreenRect().height() / 600.0);
}

void TTimeEntryForm::SetCaptionToConfirmCancel()
{
    FConfirm = true;
    setWindowTitle(u"時刻を指定してください"_s);
    ExecButton->setText(u"確定"_s);
    CloseButton()->setText(u"中止"_s);
}

int TTimeEntryForm::Execute(int& hh, int& mm)
{
    FHour = hh;
    FMinute = mm;
    HourEdit->Setnum(hh);
    MinuteEdit->Setnum(mm);
    HourEdit->setFocus();
    const int result = exec();
    if (result == mrOk) {
        hh = int(HourEdit->num());
        mm = int(MinuteEdit->num());
    }
    return result;
}

bool TTimeEntryForm::CheckField(TEditNumX* field)
{
    const bool hour = field == HourEdit;
    if (field->num() < (hour ? 24 : 60)) return true;
    const QScopedValueRollback<bool> checking(FChecking, true);
    field->Setnum(hour ? FHour : FMinute);
    Prompt().Warning(hour ? u"時刻(時)が正しくありません。"_s : u"時刻(分)が正しくありません。"_s);
    field->setFocus();
    return false;
}

void TTimeEntryForm::ExecButtonClick()
{
    if (QTime::isValid(int(HourEdit->num()), int(MinuteEdit->num()), 0)) {
        done(mrOk);
        return;
    }
    const QScopedValueRollback<bool> checking(FChecking, true);
    HourEdit->Setnum(FHour);
    MinuteEdit->Setnum(FMinute);
    Prompt().Warning(u"時刻が正しくありません。"_s);
    HourEdit->setFocus();
}

bool TTimeEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    auto* field = qobject_cast<TEditNumX*>(watched);
    if (field && (field == HourEdit || field == MinuteEdit) && e->type() == QEvent::FocusOut && !FChecking) {
        CheckField(field);
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // The confirmation is left only by its buttons.
        if (key == Qt::Key_Escape && FConfirm && (watched == this || isAncestorOf(qobject_cast<QWidget*>(watched))))
            return true;
        if (watched == MinuteEdit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (CheckField(MinuteEdit)) ExecButtonClick();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
