/*
 * Asks one question with two large buttons and gives the answer purely as the modal result. Both
 * answers are positive ones, so a caller has to compare the result with mrOk and mrYes and not
 * merely test it against mrCancel.
 */
#include "app/forms/SelectStaffCastForm.h"

#include "app/forms/FormScaling.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TSelectStaffCastForm::TSelectStaffCastForm(QWidget* parent) : TBaseForm(u"SelectStaffCastForm"_s, parent)
{
    setWindowTitle(u"男子・女子選択"_s);
    resize(520, 160);
    QFont big = font();
    big.setPointSize(18);
    setFont(big);
    auto* casts = new QPushButton(u"キャスト"_s, this);
    casts->setObjectName(u"CastButton"_s);
    auto* staff = new QPushButton(u"スタッフ"_s, this);
    staff->setObjectName(u"StaffButton"_s);
    auto* row = new QHBoxLayout(this);
    for (QPushButton* b : {casts, staff}) {
        // Keeps QDialog from making either button the one that Enter presses, so neither answer is
        // preset.
        b->setAutoDefault(false);
        b->setMinimumSize(200, 110);
        row->addWidget(b);
    }
    // The two buttons are the only way on; Esc still closes it.
    CloseButton()->hide();
    connect(casts, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(staff, &QPushButton::clicked, this, [this] { done(mrYes); });
}

void TSelectStaffCastForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}
