#pragma once
// Captures the kana reading of what is typed into a name field through the input method:
// the last composition (pre-edit) text that was still all kana before conversion is
// reported once when the conversion is confirmed (half-width katakana is widened). The
// field gets every event unchanged.
//
//     auto* reading = new TCompoString(this);
//     reading->SetControl(NameEdit);
//     reading->OnCompositionStr = [this](const QString& kana) { KanaEdit->setText(KanaEdit->text() + kana); };

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TCompoString : public QObject {
    Q_OBJECT
public:
    explicit TCompoString(QObject* owner = nullptr) : QObject(owner) {}

    QWidget* Control() const { return FControl; }
    void SetControl(QWidget* control);   // stops watching the previous one; nullptr: none

    std::function<void(const QString& Value)> OnCompositionStr;

    // Whether text is a reading: kana, the long-vowel mark and the middle dot only.
    static bool IsReading(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> FControl;
    QString FReading;
};
