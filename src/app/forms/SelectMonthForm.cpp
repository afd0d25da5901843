/*
 * Shows one modal picker with two faces: a grid of twelve buttons for a month, and the same grid
 * plus a number field for a count. Both public calls go through Run, which seeds FMonth from the
 * caller's value. The buttons and the Enter key write FMonth and then close with mrOk, which is
 * the one result that makes Run copy it back. SelectNsuu relabels the buttons for the rest of the
 * object's life.
 */
#include "app/forms/SelectMonthForm.h"

#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "platform/JapaneseText.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TSelectMonthForm::TSelectMonthForm(QWidget* parent)
    : TBaseForm(QStringLiteral("SelectMonthForm"), parent)
{
    setWindowTitle(QStringLiteral("月の選択"));
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setText(ToZenkaku(QString::number(i + 1)) + QStringLiteral("月"));
        b->setMinimumSize(96, 56);
        b->setProperty("Tag", i + 1);
        connect(b, &QToolButton::clicked, this, [this, b, i] {
            // FMonth is set before done, because Run reads it as soon as exec returns. The button
            // is enabled again afterwards so that it works when the same form is shown another
            // time.
            b->setEnabled(false);
            FMonth = i + 1;
            done(mrOk);
            b->setEnabled(true);
        });
        // Four buttons to a row: i = 6 is button 7, at row 1, column 2.
        grid->addWidget(b, i / 4, i % 4);
        FButtons[i] = b;
    }
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("上記以上の場合"), this);
    NsuuEdit = new TEditNumX(this);
    NsuuEdit->setObjectName(QStringLiteral("NsuuEdit"));
    NsuuEdit->SetFig(2);
    NsuuEdit->SetZeroDsp(true);
    NsuuEdit->SetZenkaku(true);
    NsuuEdit->setFixedWidth(64);
    Label2 = new QLabel(QStringLiteral("人"), this);
    // These three belong to the count picker alone, so they stay hidden until SelectNsuu shows
    // them.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(NsuuEdit), static_cast<QWidget*>(Label2)}) {
        row->addWidget(w);
        w->hide();
    }
    row->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TBaseForm::reject);
    row->addWidget(BitBtn1);
    grid->addLayout(row, 3, 0, 1, 4);
    CloseButton()->hide();
    resize(420, 260);
}

int TSelectMonthForm::Run(int& value)
{
    FMonth = value;
    const int result = exec();
    if (result == mrOk) value = FMonth;
    return result;
}

int TSelectMonthForm::SelectMonth(int& mon)
{
    return Run(mon);
}

int TSelectMonthForm::SelectNsuu(int& Nsuu)
{
    setWindowTitle(QStringLiteral("人数の選択"));
    for (int i = 0; i < 12; ++i) FButtons[i]->setText(ToZenkaku(QString::number(i + 1)) + QStringLiteral("人"));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(NsuuEdit), static_cast<QWidget*>(Label2)})
        w->show();
    NsuuEdit->Setnum(Nsuu);
    NsuuEdit->setFocus();
    return Run(Nsuu);
}

void TSelectMonthForm::FitToScreen()
{
    // The factor comes from the height alone, against 600 lines: a screen 1080 high gives 1.8.
    ScaleCentred(ScreenRect().height() / 600.0);
}

bool TSelectMonthForm::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the number field acts as a button would: a typed 15 closes the form with 15.
    // Returning true ends the key here, so neither the field nor the base filter handles it again.
    if (watched == NsuuEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FMonth = int(NsuuEdit->num());
            done(mrOk);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
