#pragma once
// The floor screen's status bar: a prompt (the table-move prompt highlighted), what the
// tiles show, the terminal's network state and the clock.

#include "app/SystemPreset.h"

#include <QWidget>
#include <array>

class TMainStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TMainStatusBar(TSystemType role, QWidget* parent = nullptr);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const { return FTexts.at(size_t(panel)); }
    // A client's connection to the server, or the number of a server's connected terminals.
    void SetNetworkState(bool connected, int terminals);
    // The panel rectangles as laid out for the current width.
    QRect PanelRect(int panel) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Layout();

    TSystemType FRole;
    std::array<QString, 4> FTexts;
    std::array<int, 4> FWidths{};
    bool FConnected = false;
    int FTerminals = 0;
};
