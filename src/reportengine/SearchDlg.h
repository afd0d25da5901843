#pragma once
// The small dialog that asks the preview for the text to search and whether case matters.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSearchDlg(QWidget* Parent = nullptr);

    // Runs the dialog; false when cancelled, else the text and whether case matters.
    bool Ask(QString& AText, bool& MatchCase);
    void GetText(QString& AText) const;
    bool GetCase() const;
    // Set unless the search button closed the dialog.
    bool cancel = true;

protected:
    void SetTexts(const QString& Caption, const QString& Label, const QString& MatchCase);

private:
    QLineEdit* Edit1;
    QLabel* Label1;
    QCheckBox* CheckBox1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
};
