/*
 * Builds a numbered menu in design pixels and fits it to the screen at its first show. SetMenuItem
 * stores captions and handlers beforehand; showEvent then hides the buttons without a handler,
 * numbers the others, narrows the form, scales it and pins it. A click and a number typed into
 * EditNumX1 both end in Choose, which runs the handler. An item set after the first show gets no
 * number and its button is not shown by this code.
 */
#include "app/forms/MenuBaseForm.h"

#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "app/forms/KeyboardReturn.h"
#include "app/forms/VisualStyle.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace {
// Panel2 gets what BottomBar leaves of the height, 523 - 49 = 474; Panel1 takes the rest.
constexpr int DesignWidth = 964, DesignHeight = 523, BottomBar = 49;
constexpr int ButtonWidth = 314, ButtonHeight = 29;

QFont PixelFont(const QString& family, int px)
{
    QFont f(family);
    f.setPixelSize(px);
    return f;
}
} // namespace

TMenuBaseForm::TMenuBaseForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MenuBaseForm"));
    KeepKeyboardAfterDialogs();
    setFont(PixelFont(QStringLiteral("MS UI Gothic"), 12));
    resize(DesignWidth, DesignHeight);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    // The light grey panel keeps dark text in every visual style; the flat buttons keep
    // their whole height for the 24-pixel text.
    Panel2->setStyleSheet(QStringLiteral("QWidget#Panel2 { background: rgb(224, 224, 224); } QLabel { color: black; }"
                                         " QToolButton { padding: 0px 2px; text-align: left; }"));
    Panel2->setGeometry(0, 0, DesignWidth, DesignHeight - BottomBar);
    TitleLabel = new QLabel(QStringLiteral("メニュータイトル"), Panel2);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setFont(PixelFont(QStringLiteral("MS UI Gothic"), 24));
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setGeometry(0, 4, DesignWidth, 32);
    for (int i = 0; i < 36; ++i) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setAutoRaise(true);
        b->setFont(PixelFont(QStringLiteral("MS UI Gothic"), 24));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize({36, 24});
        // A click leaves the focus in EditNumX1, so a number can be typed straight after it.
        b->setFocusPolicy(Qt::NoFocus);
        // Filled column by column, twelve rows 36 pixels apart: i = 13, SpeedButton14, is in
        // column 1 and row 1, at x = 4 + 320 = 324 and y = 40 + 36 = 76.
        b->setGeometry(4 + (i / 12) * 320, 40 + (i % 12) * 36, ButtonWidth, ButtonHeight);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, i] { Choose(i + 1); });
        FButtons[i] = b;
    }

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("QWidget#Panel1 { background: rgb(78, 76, 77); } QLabel { color: white; }"));
    Panel1->setAttribute(Qt::WA_StyledBackground);
    Panel1->setGeometry(0, DesignHeight - BottomBar, DesignWidth, BottomBar);
    auto* Label1 = new QLabel(QStringLiteral("処理を選択してください。"), Panel1);
    Label1->setFont(PixelFont(QStringLiteral("MS UI Gothic"), 20));
    Label1->setGeometry(8, 10, 260, 29);
    EditNumX1 = new TEditNumX(Panel1);
    EditNumX1->setObjectName(QStringLiteral("EditNumX1"));
    EditNumX1->SetFig(2);
    EditNumX1->SetZenkaku(true);
    EditNumX1->setFont(PixelFont(QStringLiteral("MS UI Gothic"), 20));
    EditNumX1->setGeometry(272, 10, 60, 29);
    EditNumX1->installEventFilter(this);
    CloseButton = new QToolButton(Panel1);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setText(QStringLiteral("戻る"));
    CloseButton->setFont(PixelFont(QStringLiteral("MS UI Gothic"), 20));
    CloseButton->setFocusPolicy(Qt::NoFocus);
    CloseButton->setGeometry(DesignWidth - 120, 6, 112, 37);
    connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    EditNumX1->setFocus();
}

void TMenuBaseForm::SetTitle(const QString& title)
{
    TitleLabel->setText(title);
    setWindowTitle(title);
}

void TMenuBaseForm::SetMenuItem(int n, const QString& caption, std::function<void()> handler)
{
    if (n < 1 || n > 36) return;
    FButtons[n - 1]->setText(caption);
    FHandlers[n - 1] = std::move(handler);
}

void TMenuBaseForm::Choose(int n)
{
    QToolButton* b = FButtons[n - 1];
    // While a handler runs its button is disabled, so typing the same number again cannot start it
    // a second time.
    if (!FHandlers[n - 1] || !b->isEnabled()) return;
    // The screen it opens runs while the button stays disabled.
    QPointer<QToolButton> guard(b);
    b->setEnabled(false);
    try {
        FHandlers[n - 1]();
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // When the handler has destroyed the menu the guard is null, and no member may be touched from
    // here on.
    if (guard) guard->setEnabled(true);
}

void TMenuBaseForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // ScaleForm multiplies the current sizes, so a second pass at a later show would scale the
    // form again.
    if (FLaidOut) return;
    FLaidOut = true;
    // The highest number in use, not the count of items: a menu with item 25 alone keeps three
    // columns.
    int last = 0;
    const QColor text = VisualStyleButtonTextColor(CurrentVisualStyle());
    for (int n = 1; n <= 36; ++n) {
        QToolButton* b = FButtons[n - 1];
        if (!FHandlers[n - 1]) {
            b->hide();
            continue;
        }
        // The number is drawn as the button's icon, aligned right in 36 pixels, so that the dots
        // of "1." and "12." stand below each other and the captions start at one place.
        QPixmap glyph(36, 24);
        glyph.fill(QColor(224, 224, 224));
        QPainter p(&glyph);
        p.setFont(PixelFont(QStringLiteral("MS UI Gothic"), 24));
        p.setPen(text);
        p.drawText(glyph.rect(), Qt::AlignRight | Qt::AlignVCenter, QString::number(n) + QLatin1Char('.'));
        p.end();
        b->setIcon(QIcon(glyph));
        b->show();
        last = n;
    }
    // The second column starts at 324 and is 314 wide; it ends at 638, inside the 648 pixels of
    // the narrowed form.
    if (last <= 24) {
        // Two columns: the form narrows, the close button stays at the right.
        resize(648, height());
        Panel2->resize(648, Panel2->height());
        Panel1->resize(648, Panel1->height());
        CloseButton->move(648 - 120, CloseButton->y());
        TitleLabel->resize(648, TitleLabel->height());
    }
    // The form is already 648 wide by the step above, so the single column moves to (648 - 314) /
    // 2 = 167.
    if (last <= 12)
        for (int i = 0; i < 12; ++i) FButtons[i]->move((Panel2->width() - ButtonWidth) / 2, FButtons[i]->y());
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect target = s ? s->geometry() : QRect(0, 0, 1366, 768);
    // Must follow the narrowing, as the form's size chooses the axis: 648 × 523 on a screen of
    // 1366 × 768 has shares of 146 by height and 210 by width, so the height gives the factor, 768
    // / 768 = 1.
    ScaleForm(*this, DesignScale(target.size(), size()));
    // width() and height() are read after the scaling, so the scaled form is what gets centred.
    PinWindow(*this, target.center() - QPoint(width() / 2, height() / 2));
    EditNumX1->setFocus();
}

bool TMenuBaseForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == EditNumX1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const qint64 n = EditNumX1->num();
            // Reset before the choice runs, because Choose returns only when the handler is done;
            // the field is then ready for the next number.
            EditNumX1->Setnum(0);
            // A number above 36 or one whose button is hidden does nothing, and the menu stays
            // open.
            if (n == 0) reject();
            else if (n <= 36 && FButtons[n - 1]->isVisible()) Choose(int(n));
            // Consumed, so that neither the field nor the dialog acts on the same Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
