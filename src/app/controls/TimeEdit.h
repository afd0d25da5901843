#pragma once
// A time field "hh:nn" (mask "09:99"): the hour's first digit may stay blank. As the system's
// masks do, a blank place of the hour is a leading one: "0:50" typed reads " 0:50", never
// "0 :50", and is a whole time that Enter and the field's checks accept.

#include <QLineEdit>

class TTimeEdit : public QLineEdit {
public:
    // blank: the character shown in an empty digit place.
    explicit TTimeEdit(QWidget* parent = nullptr, QChar blank = u' ');

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // An hour typed as one digit and passed over ("0␣:50") moves to its second place (" 0:50").
    void MoveHourRight();
};
