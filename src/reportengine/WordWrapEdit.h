#pragma once
// The expression field of the builder: one text that wraps at word boundaries instead of
// scrolling sideways, so a long expression stays readable.
#include <QPlainTextEdit>

class TWordWrapEdit : public QPlainTextEdit {
public:
    explicit TWordWrapEdit(QWidget* Parent = nullptr) : QPlainTextEdit(Parent)
    {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setTabChangesFocus(true);
    }
};
