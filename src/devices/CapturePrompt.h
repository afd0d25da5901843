#pragma once
// The one look of a reader's capture dialog: a large prompt above the close button.

#include "app/forms/BaseForm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out form with its prompt text (the label "Label1", which the capture rewrites as the
// reader reports) and its close button, width pixels wide; returns the label.
inline QLabel* LayOutCapturePrompt(TBaseForm* form, const QString& text, int width)
{
    auto* layout = new QVBoxLayout(form);
    auto* label = new QLabel(text, form);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(24);
    label->setFont(font);
    layout->addWidget(label, 1);
    form->CloseButton()->setAutoDefault(false);
    layout->addWidget(form->CloseButton(), 0, Qt::AlignRight);
    form->resize(width, 180);
    return label;
}
