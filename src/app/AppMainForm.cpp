/*
 * Gives the main window its object name and its title.
 */
#include "app/AppMainForm.h"

TAppMainForm::TAppMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AppMainForm"));
    setWindowTitle(QStringLiteral("Orvan4"));
}
