/*
 * Puts the choice between ending the day and pausing to the staff and turns radio button and push
 * button into one result code. The arrow keys are caught on the push buttons, so the choice can be
 * changed while the focus stays there. The first showing fits the dialog to the screen.
 */
#include "startup/EndQueryDialog.h"

#include "app/OperationLog.h"
#include "app/forms/FormScaling.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;

// The window hints ask for a title bar without a close button, which leaves the two buttons and
// Escape as the ways out.
TEndQueryDialog::TEndQueryDialog(QWidget* parent, bool testStart)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    OperationLog().WriteLogFile(u"業務終了問い合わせ"_s);
    setObjectName(u"EndQueryDialog"_s);
    setWindowTitle(u"業務終了"_s);
    // The type of every other screen (the base form's), scaled with the dialog.
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setPixelSize(16);
    setFont(font);
    resize(472, 333);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setGeometry(24, 24, 32, 32);
    auto* text = new QLabel(u"業務を終了しますか？"_s, this);
    text->setGeometry(72, 24, 380, 32);

    auto* group = new QGroupBox(this);
    group->setObjectName(u"RadioGroup1"_s);
    group->setGeometry(24, 72, 424, 160);
    FEnd = new QRadioButton(u"営業を終了し電源を切る。"_s, group);
    FEnd->setObjectName(u"EndOfBusiness"_s);
    FEnd->setGeometry(16, 24, 392, 48);
    FPause = new QRadioButton(u"一時的に業務を中断する。 "_s, group);
    FPause->setObjectName(u"Pause"_s);
    FPause->setGeometry(16, 88, 392, 48);
    (testStart ? FPause : FEnd)->setChecked(true);

    BitBtn1 = new QPushButton(u"終了"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(96, 256, 128, 48);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(u"続行"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setGeometry(248, 256, 128, 48);
    // The radio buttons are read at the click, so the last choice counts.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(FEnd->isChecked() ? EndOfBusiness : Pause); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Cancel); });
    BitBtn1->installEventFilter(this);
    BitBtn2->installEventFilter(this);
}

int TEndQueryDialog::Execute()
{
    const int result = exec();
    // Escape ends the dialog with Rejected (0), which becomes Cancel here; callers see just 1, 2
    // or 3.
    return result == EndOfBusiness || result == Pause ? result : Cancel;
}

void TEndQueryDialog::showEvent(QShowEvent* e)
{
    // Scaling works on the current sizes, so a second showing must not enlarge them again.
    if (!FScaled) {
        FScaled = true;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->geometry();
        ScaleForm(*this, DesignScale(area.size(), size()));
        // Comes after the scaling because rect() must have its final size. Unscaled, 472 x 333 on
        // a 1920 x 1080 screen at the origin would go to (724, 373).
        move(area.center() - rect().center());
    }
    QDialog::showEvent(e);
    raise();
    activateWindow();
    QApplication::beep();
}

bool TEndQueryDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (key == Qt::Key_Up ? FEnd : FPause)->setChecked(true);
            // Swallowed, or the button would use the arrow to move the focus.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
