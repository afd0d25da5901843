/*
 * Lets the user pick one item from a list read once in the constructor. The buttons are created
 * once and ShowPage relabels them, with FHeader as the list index of the first button. A click
 * turns button position plus FHeader into a code and closes the form with mrOk, after which
 * Execute passes the code on.
 */
#include "staff/SelectShojiForm.h"

#include "model/QueryRows.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TSelectShojiForm::TSelectShojiForm(TDatabase& db, QWidget* parent) : TBaseForm(u"SelectShojiForm"_s, parent)
{
    setWindowTitle(u"諸事選択"_s);
    resize(860, 560);
    const TQueryRows rows = TQueryRows::Read(db, u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" ORDER BY \"Code\""_s);
    for (int r = 0; r < rows.Count(); ++r)
        FItems.emplace_back(int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString());
    for (int i = 0; i < PageSize; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(u"ItemButton%1"_s.arg(i));
        b->setAutoDefault(false);
        // Four columns by eight rows: button 5 is in column 1, row 1, at 222, 70. The last row
        // ends at 470, above the paging buttons at 488.
        b->setGeometry(12 + (i % 4) * 210, 12 + (i / 4) * 58, 204, 52);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The index has no check of its own; it relies on ShowPage hiding the buttons past the
            // end of the list.
            FChosen = FItems[size_t(FHeader + i)].first;
            done(mrOk);
        });
        ItemButtons[size_t(i)] = b;
    }
    PrevButton = new QPushButton(u"前の項目"_s, this);
    PrevButton->setObjectName(u"PrevButton"_s);
    PrevButton->setGeometry(12, 488, 160, 56);
    NextButton = new QPushButton(u"次の項目"_s, this);
    NextButton->setObjectName(u"NextButton"_s);
    NextButton->setGeometry(180, 488, 160, 56);
    CloseButton()->setGeometry(688, 488, 160, 56);
    connect(PrevButton, &QPushButton::clicked, this, [this] { ShowPage(FHeader - PageSize); });
    connect(NextButton, &QPushButton::clicked, this, [this] { ShowPage(FHeader + PageSize); });
    ShowPage(0);
}

void TSelectShojiForm::FitToScreen() { ScaleCentred(1.0); }

void TSelectShojiForm::ShowPage(int header)
{
    // Only the lower end is clamped; the upper end is kept by disabling NextButton. With 40 items
    // the second page starts at 32, shows 8 buttons and allows no further page.
    FHeader = std::max(0, header);
    for (int i = 0; i < PageSize; ++i) {
        const size_t n = size_t(FHeader + i);
        QPushButton* b = ItemButtons[size_t(i)];
        b->setVisible(n < FItems.size());
        if (n < FItems.size()) b->setText(u"%1 %2"_s.arg(FItems[n].first).arg(FItems[n].second));
    }
    PrevButton->setEnabled(FHeader > 0);
    NextButton->setEnabled(FHeader + PageSize < int(FItems.size()));
}

int TSelectShojiForm::Execute(int& code)
{
    const int result = exec();
    // The caller's code is left as it was when the form is closed without a choice.
    if (result == mrOk) code = FChosen;
    return result;
}
