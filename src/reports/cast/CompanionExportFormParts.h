#pragma once
// The pieces both cast performance export screens are built of: their option boxes and buttons,
// the note under the grids and a button held off while an action runs.

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class TSystemPresetDataModule;

namespace CastExport {

// The head of both export screens (a base of each): "集計" and the CSV button, the close button at the right,
// the work-time option (CheckBox1, the setting of every terminal: read here, stored by
// StoreWorkTime when it was changed) and beneath it the red option for casts without work
// (CheckBox2, not stored).
class TExportHead {
public:
    TExportHead(QWidget* form, QPushButton* closeButton, TSystemPresetDataModule& settings, const QString& csvCaption,
                const QString& zeroCaption);
    // Throws as the settings do.
    void StoreWorkTime() const;

    QPushButton* CalcButton;
    QPushButton* CSVButton;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;

private:
    TSystemPresetDataModule& FWorkTimeStore;
    bool FOmitDaily;
};

QCheckBox* OptionBox(QWidget* parent, const QString& text, const char* name, int x, int y, int width = 350);
QPushButton* ToolButton(QWidget* parent, const QString& text, const char* name, int x, int width);
// "※ポイント・バックの数値は、修正後の数値が表示されています。…" at the foot of the screen.
QLabel* FigureNote(QWidget* parent);

// Disables a button for the life of the object, also when a failure passes.
class TButtonOff {
public:
    explicit TButtonOff(QPushButton* button);
    ~TButtonOff();
    TButtonOff(const TButtonOff&) = delete;
    TButtonOff& operator=(const TButtonOff&) = delete;

private:
    QPushButton* FButton;
};

} // namespace CastExport
