#include "reports/ReportMenuForm.h"

#include <QFontMetrics>
#include <QToolButton>
#include <algorithm>

TReportMenuForm::TReportMenuForm(const TMainScreenServices& screens, const QString& title, QWidget* parent)
    : TMenuBaseForm(parent), FScreens(screens)
{
    setWindowTitle(title);
    SetTitle(title);
}

void TReportMenuForm::AddScreen(int n, const QString& caption, TReportScreen key)
{
    AddScreen(n, caption, [key] { return key; }, {key});
}

void TReportMenuForm::AddScreen(int n, const QString& caption, std::function<TReportScreen()> key,
                                std::initializer_list<TReportScreen> keys)
{
    SetMenuItem(n, caption, [this, key = std::move(key)] {
        if (const TReportScreenOpen* open = FScreens.ReportScreen(key())) (*open)(this);
    });
    // A caption longer than its button ("個別オーダーバック期間集計") is set smaller, whole.
    QToolButton* button = SpeedButton(n);
    QFont font = button->font();
    const int room = button->width() - button->iconSize().width() - 12;
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
    if (std::none_of(keys.begin(), keys.end(), [this](TReportScreen k) { return FScreens.ReportScreen(k) != nullptr; }))
        Refuse(n);
}

void TReportMenuForm::Refuse(int n) { SpeedButton(n)->setEnabled(false); }
