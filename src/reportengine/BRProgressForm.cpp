/*
 * Shows the percentage that the printer posts as BRPM_PROGRESS events and passes a click on Cancel
 * back to it. The click only sets the printer's flag and calls the optional callback; the window
 * stays open until its owner removes it, and the printing loop stops when it next tests the flag.
 */
#include "reportengine/BRProgressForm.h"

#include "reportengine/BRPrinter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TBRProgressForm::TBRProgressForm(TBRPrinter& Printer, const QString& Caption, std::function<void()> OnCancel)
    : FBRPrinter(Printer), FOnCancel(std::move(OnCancel))
{
    setWindowTitle(Caption);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    Info = new QLabel(this);
    Info->setAlignment(Qt::AlignCenter);
    Gauge = new QProgressBar(this);
    Gauge->setRange(0, 100);
    auto* cancel = new QPushButton(QCoreApplication::translate("TBRProgressForm", "Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(Info);
    layout->addWidget(Gauge);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, [this] {
        FBRPrinter.Cancel();
        if (FOnCancel)
            FOnCancel();
    });
}

bool TBRProgressForm::event(QEvent* Event)
{
    if (int(Event->type()) != BRPM_PROGRESS)
        return QDialog::event(Event);
    const int value = static_cast<TBRPrinterEvent*>(Event)->Value();
    // Only multiples of five change the display: a three-page job posts 33, 67 and 100, and just
    // the 100 shows.
    if (value % 5 == 0) {
        Gauge->setValue(value);
        Info->setText(QString::number(value) + QStringLiteral("% ") + QCoreApplication::translate("TBRProgressForm", " Completed"));
    }
    return true;
}
