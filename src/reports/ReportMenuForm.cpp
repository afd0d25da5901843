#include "reports/ReportMenuForm.h"

#include <QToolButton>

TReportMenuForm::TReportMenuForm(const TMainScreenServices& screens, const QString& title, QWidget* parent)
    : TMenuBaseForm(parent), FScreens(screens)
{
    setWindowTitle(title);
    SetTitle(title);
}

void TReportMenuForm::AddScreen(int n, const QString& caption, TReportScreen key)
{
    SetMenuItem(n, caption, [this, key] {
        if (const TReportScreenOpen* open = FScreens.ReportScreen(key)) (*open)(this);
    });
    if (!FScreens.ReportScreen(key)) Refuse(n);
}

void TReportMenuForm::Refuse(int n) { SpeedButton(n)->setEnabled(false); }
