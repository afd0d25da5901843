#pragma once
// A block of preset buttons with their number labels ("１" …), as the payment dialogs show the
// card companies, tickets, vouchers and advance items: filled from preset rows in code order
// (caption = name, value = code or amount); buttons beyond the rows are hidden with their
// labels, rows beyond the buttons are not offered. The form ties F1 … to Press(1) ….

#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

struct TPresetRow {
    QVariant Value;
    QString Name;
};

class TPresetButtons : public QWidget {
    Q_OBJECT
public:
    // Numbered along the rows, or with downFirst down the columns.
    TPresetButtons(int count, int columns, QSize buttonSize, QWidget* parent, bool downFirst = false);

    void Fill(const std::vector<TPresetRow>& rows);
    int Shown() const { return FShown; }
    // Clicks button n (from 1) when it is shown; false otherwise.
    bool Press(int n);

signals:
    void Chosen(const QVariant& value);

private:
    std::vector<QPushButton*> FButtons;
    std::vector<QLabel*> FLabels;
    std::vector<QVariant> FValues;
    int FShown = 0;
};
