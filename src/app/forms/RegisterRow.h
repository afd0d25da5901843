#pragma once
// The foot of a settings screen that saves as a whole: 登録 beside the form's 閉じる, at the
// right. 登録 is named execName ("ExecButton" unless the screen's own name is kept) and is not
// pressed by Enter (Enter moves between fields).

#include <QString>

class QHBoxLayout;
class QPushButton;
class TBaseForm;

struct TRegisterRow {
    QPushButton* Exec;     // 登録: the form connects what it saves
    QHBoxLayout* Layout;   // the form places the row
};

TRegisterRow RegisterRow(TBaseForm& form, const QString& execName = QStringLiteral("ExecButton"));
