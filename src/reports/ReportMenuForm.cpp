/*
 * Turns rows of the key table into numbered buttons: AddScreens passes each captioned row of one
 * menu to ChooseScreen, which sets the button's caption, click handler, font and enabled state.
 */
#include "reports/ReportMenuForm.h"

#include <QFontMetrics>
#include <QToolButton>
#include <algorithm>

TReportMenuForm::TReportMenuForm(const TReportScreens& screens, const QString& title, QWidget* parent)
    : TMenuBaseForm(parent), FScreens(screens)
{
    setWindowTitle(title);
    SetTitle(title);
}

void TReportMenuForm::AddScreens(TReportMenu menu)
{
    // The row of rsCompanionSalaryCSVExportB has no caption and is skipped, so it cannot take
    // button 25 from rsCompanionSalaryCSVExport.
    for (const TReportKeyRow& row : ReportKeyTable)
        if (row.Menu == menu && !row.Caption.empty()) ChooseScreen(row.Key, [key = row.Key] { return key; }, {row.Key});
}

void TReportMenuForm::ChooseScreen(TReportKey key, std::function<TReportKey()> choose,
                                   std::initializer_list<TReportKey> keys)
{
    const int n = ReportKeyRow(key).Button;
    const QString caption = ReportCaption(key);
    // The handler keeps its own choose and calls it at each click; a key without a registered
    // screen opens nothing.
    SetMenuItem(n, caption, [this, choose = std::move(choose)] {
        if (const TReportScreenOpen* open = FScreens.Find(choose())) (*open)(this);
    });
    // A caption longer than its button ("個別オーダーバック期間集計") is set smaller, whole.
    QToolButton* button = SpeedButton(n);
    QFont font = button->font();
    const int room = button->width() - button->iconSize().width() - 12;
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
    button->setEnabled(std::any_of(keys.begin(), keys.end(), [this](TReportKey k) { return FScreens.Find(k) != nullptr; }));
}

// Call it after ChooseScreen, which sets the enabled state anew.
void TReportMenuForm::Refuse(TReportKey key) { SpeedButton(ReportKeyRow(key).Button)->setEnabled(false); }
