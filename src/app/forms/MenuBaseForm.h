#pragma once
// The base of the numbered menu screens: a title and up to 36 buttons in three columns of
// twelve, each shown with its number ("1." …) when it has a handler and hidden otherwise.
// A button is chosen with the mouse or by typing its number and Enter in the field of the
// bottom bar; 0 and Enter, Esc or "戻る" close the menu. The form keeps its design size
// (964 × 523, narrowed to two columns or one centred column when fewer buttons are used),
// scaled against the 1366 × 768 design screen and centred; it cannot be dragged.
//
//     TMenuBaseForm menu(this);
//     menu.SetTitle(u"日報メニュー"_s);
//     menu.SetMenuItem(1, u"売上日報"_s, [&] { TUriageNippouForm f(&menu); f.Execute(); });
//     menu.Execute();

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QToolButton;
class QWidget;
class TEditNumX;

class TMenuBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TMenuBaseForm(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    // Gives button n (1 to 36) its caption and handler. While the handler runs the button
    // is disabled; an error it throws is shown and the menu stays open.
    void SetMenuItem(int n, const QString& caption, std::function<void()> handler);
    QToolButton* SpeedButton(int n) const { return FButtons.at(n - 1); }
    TEditNumX* NumberEdit() const { return EditNumX1; }

    int Execute() { return exec(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Choose(int n);

    QWidget* Panel2;
    QLabel* TitleLabel;
    QWidget* Panel1;
    QToolButton* CloseButton;
    std::array<QToolButton*, 36> FButtons{};
    std::array<std::function<void()>, 36> FHandlers;
    TEditNumX* EditNumX1;
    bool FLaidOut = false;
};
