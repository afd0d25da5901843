#pragma once
// The main form: home of the floor screen with its table tiles, summary panel and clock.
// Closing it ends the message loop and with it the program.

#include <QMainWindow>

class TAppMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TAppMainForm(QWidget* parent = nullptr);
};
