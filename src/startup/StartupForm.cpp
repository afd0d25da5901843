/*
 * Shows start-up progress in a fixed-size window whose gauge holds the only count. SetProgressMax
 * has to come first to give the gauge its range; each DispCount with a name then moves it one
 * step, and ShowCounter reads the gauge back as text. An event filter on the whole application
 * counts the open dialogs and keeps the window hidden until the last of them has closed.
 */
#include "startup/StartupForm.h"

#include "app/Version.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>

namespace {

constexpr int FormWidth = 898;
constexpr int FormHeight = 498;
constexpr int CornerEllipse = 32;            // width and height of the corner ellipses
const QColor GradientEnd(0, 78, 152);        // the bottom colour of the background

// The same hue lightened by 100 units of a 0..240 luminance scale.
QColor LightenedBy100(const QColor& c)
{
    // 100 of 240 units are 106 of Qt's 255 (100 * 255 / 240, rounded down). GradientEnd has
    // lightness 76, so the top of the window gets 182. The cap at 255 matters for lighter colours,
    // which fromHsl would otherwise reject as out of range.
    QColor hsl = c.toHsl();
    const int lightness = std::min(255, hsl.lightness() + 100 * 255 / 240);
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
}

QLabel* WhiteLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

TStartupForm::TStartupForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("StartupForm"));
    setFixedSize(FormWidth, FormHeight);
    // The filter sits on the application because the dialogs it watches for are separate windows
    // that this one holds no pointer to.
    qApp->installEventFilter(this);

    // Without the mask the borderless window would be a plain rectangle; half of CornerEllipse
    // gives corners of radius 16.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, FormWidth, FormHeight), CornerEllipse / 2.0, CornerEllipse / 2.0);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    VersionLabel = WhiteLabel(this, QStringLiteral("VersionLabel"),
                              QStringLiteral("Orvan Version ") + ProgramVersion());
    VersionLabel->setGeometry(40, 300, 818, 30);
    QFont versionFont = VersionLabel->font();
    versionFont.setPointSize(14);
    versionFont.setBold(true);
    VersionLabel->setFont(versionFont);

    auto* Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 390, FormWidth, 80);

    Gauge1 = new QProgressBar(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry((FormWidth - 202) / 2, 8, 202, 18);
    Gauge1->setTextVisible(false);
    // While minimum and maximum are both 0, QProgressBar shows a busy indicator instead of a share
    // done.
    Gauge1->setMinimum(0);
    Gauge1->setMaximum(0);
    Gauge1->setValue(0);
    Gauge1->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #808080; background: white; }"
        "QProgressBar::chunk { background: #00FF00; }"));

    Label2 = WhiteLabel(Panel2, QStringLiteral("Label2"), QString());
    Label2->setGeometry((FormWidth - 202) / 2 + 210, 6, 80, 22);

    Label4 = WhiteLabel(Panel2, QStringLiteral("Label4"), QStringLiteral("起動中"));
    Label4->setGeometry(0, 34, FormWidth, 22);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TStartupForm::SetProgressMax(int Value)
{
    Gauge1->setMaximum(Value);
    Gauge1->setValue(0);
    ShowCounter();
}

bool TStartupForm::eventFilter(QObject* watched, QEvent* event)
{
    const auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
        return false;
    if (event->type() == QEvent::Show) {
        // Only the first dialog hides the splash and records whether it was visible. With a second
        // one opened on top the count goes 1, 2, 1, 0, and the splash returns at 0, provided it
        // was showing before.
        if (FDialogsOpen++ == 0) {
            FShownBeforeDialog = isVisible();
            hide();
        }
    } else if (FDialogsOpen > 0 && --FDialogsOpen == 0 && FShownBeforeDialog) {
        show();
    }
    // False lets the event go on to the dialog; the filter only observes.
    return false;
}

void TStartupForm::DispCount(const QString& Name)
{
    if (!Name.isEmpty()) {
        // QProgressBar ignores a value above its maximum, so one name too many changes Label4 but
        // leaves the counter at its end.
        Gauge1->setValue(Gauge1->value() + 1);
        ShowCounter();
        Label4->setText(Name);
        // setText only schedules a paint; repaint draws before the caller starts its next,
        // possibly long, step.
        Label2->repaint();
        Label4->repaint();
    } else {
        Gauge1->repaint();
    }
    QCoreApplication::processEvents();
}

void TStartupForm::ShowCounter()
{
    Label2->setText(QString::number(Gauge1->value()) + u'/' + QString::number(Gauge1->maximum()));
}

void TStartupForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, LightenedBy100(GradientEnd));
    gradient.setColorAt(1, GradientEnd);
    painter.fillRect(rect(), gradient);
}
