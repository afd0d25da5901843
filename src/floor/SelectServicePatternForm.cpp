/*
 * Builds a button for each service-charge pattern, captioned with its rate, and returns the
 * touched one through Execute. The captions are made once in the constructor, so later rate
 * changes need a new form.
 */
#include "floor/SelectServicePatternForm.h"

#include "app/SystemPreset.h"
#include "platform/JapaneseText.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

TSelectServicePatternForm::TSelectServicePatternForm(QWidget* parent)
    : TBaseForm(u"SelectServicePatternForm"_s, parent)
{
    setWindowTitle(u"サービス料金選択"_s);
    resize(300, 340);
    for (int p = 0; p < PatternCount; ++p) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"SpeedButton%1"_s.arg(p + 1));
        // Patterns count from 0 but rates and captions from 1: pattern 2 reads
        // ServiceChargeRate[3] and shows "設定３".
        b->setText(u"設定"_s + ToZenkaku(QString::number(p + 1)) + u'('
                   + QString::number(SystemPreset.ServiceChargeRate[p + 1]) + u"%)"_s);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(20, 12 + p * 52, 260, 44);
        connect(b, &QToolButton::clicked, this, [this, p] {
            FPattern = p;
            done(mrOk);
        });
        FButtons[size_t(p)] = b;
    }
    CloseButton()->setGeometry(160, 280, 120, 48);
}

void TSelectServicePatternForm::FitToScreen()
{
    ScaleCentred(ScreenRect().height() / 768.0);
}

int TSelectServicePatternForm::Execute(int& servicePattern)
{
    FPattern = servicePattern;
    const int result = exec();
    // Any other close leaves the caller's pattern as it was.
    if (result == mrOk) servicePattern = FPattern;
    return result;
}
