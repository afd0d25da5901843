#pragma once
// The splash shown while the long-lived modules are created: a rounded, borderless window
// with the program version, a progress gauge, the counter "n/max" and the name of the class
// being created. It steps aside while a message box or any other dialog is open, which would
// otherwise sit hidden behind it with the start waiting for an answer nobody can give.

#include <QWidget>

class QLabel;
class QProgressBar;

class TStartupForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartupForm(QWidget* parent = nullptr);

    // Sets the gauge maximum and shows the counter as "current/max".
    void SetProgressMax(int Value);
    // With a name: advances the gauge by one, shows the counter and the name at once.
    // Without: only repaints the gauge. Either way pending events run, so the splash stays
    // painted through long creation steps.
    void DispCount(const QString& Name);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCounter();

    QLabel* VersionLabel;
    QProgressBar* Gauge1;
    QLabel* Label2;
    QLabel* Label4;
    int FDialogsOpen = 0;
    bool FShownBeforeDialog = false;
};
