/*
 * Asks whether one date is a business day and writes the answer to the calendar. The date is at
 * first the business date at the time of construction; Execute puts a given date in its place
 * before the dialog is shown, whereas a plain exec() keeps the first one. Both buttons lead to
 * Answer, which closes the dialog only after the calendar has taken the answer.
 */
#include "model/forms/EigyoubiCheckForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/PlButton.h"
#include "app/forms/FormScaling.h"
#include "model/CalendarPreset.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEigyoubiCheckForm::TEigyoubiCheckForm(TCalendarPreset& calendar, QWidget* parent)
    : TBaseForm(u"EigyoubiCheckForm"_s, parent), FCalendar(calendar), FDataDate(GetBusinessDate(TClock::Now()))
{
    setWindowTitle(u"営業日確認"_s);
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(u"本日は営業日ですか？"_s, this);
    Label1->setObjectName(u"Label1"_s);
    DateLabel = new QLabel(this);
    DateLabel->setObjectName(u"DateLabel"_s);
    for (QLabel* l : {Label1, DateLabel}) {
        QFont f = l->font();
        f.setPixelSize(24);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    auto button = [this](const char* name, const QString& caption, const QColor& text, bool bold, const QColor& from,
                         const QColor& to) {
        auto* b = new TplButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetButtonStyle(bsRoundRect);
        b->SetCaptionA(caption);
        b->SetGradBeginColor(from);
        b->SetGradEndColor(to);
        QFont f = b->font();
        f.setPixelSize(24);
        f.setBold(bold);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, text);
        b->setPalette(p);
        b->setMinimumSize(160, 72);
        return b;
    };
    plButton1 = button("plButton1", u"営業日"_s, Qt::white, true, QColor(0, 0, 255), QColor(0, 0, 128));
    plButton2 = button("plButton2", u"休店日"_s, Qt::black, false, QColor(255, 255, 204), QColor(255, 255, 0));
    connect(plButton1, &TplButton::Click, this, [this] { Answer(true); });
    connect(plButton2, &TplButton::Click, this, [this] { Answer(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(plButton1);
    buttons->addWidget(plButton2);
    layout->addLayout(buttons);
    // Leaves the two answers as the only buttons in the layout.
    CloseButton()->hide();
    ShowDate();
    resize(400, 220);
}

int TEigyoubiCheckForm::Execute(const QDate& DataDate)
{
    FDataDate = DataDate;
    // The constructor's wording asks about "today", which need not fit a date handed in.
    Label1->setText(u"この日は営業日ですか？"_s);
    ShowDate();
    return exec();
}

void TEigyoubiCheckForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TEigyoubiCheckForm::ShowDate()
{
    // Month and day are not padded: 2024年1月5日.
    DateLabel->setText(u"%1年%2月%3日"_s.arg(FDataDate.year()).arg(FDataDate.month()).arg(FDataDate.day()));
}

// Both answers end with mrOk, so the result does not tell which was given. A caller that needs to
// know reads the calendar again, as TCalendarPresetForm::N2Click does.
void TEigyoubiCheckForm::Answer(bool open)
{
    try {
        FCalendar.SetEigyoubi(FDataDate, open);
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(u"営業日の登録"_s));
        // The dialog stays open after a failure, and the user can answer again.
        return;
    }
    done(mrOk);
}
