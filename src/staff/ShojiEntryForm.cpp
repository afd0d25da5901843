/*
 * Takes one sundry item for one person and stores it through TAttendance. Execute fixes the day
 * and the person and sets a first item; after that the combo box and the picker both go through
 * SetItem, which keeps the code, the shown item and the amount together. Register passes these on
 * and closes the form only when AddSundry accepts them.
 */
#include "staff/ShojiEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "model/QueryRows.h"
#include "staff/SelectShojiForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TShojiEntryForm::TShojiEntryForm(TAttendance& attendance, QWidget* parent)
    : TBaseForm(u"ShojiEntryForm"_s, parent), FAttendance(attendance)
{
    setWindowTitle(u"諸事入力"_s);
    resize(520, 300);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(u"NameLabel"_s);
    NameLabel->setGeometry(16, 12, 488, 40);
    QFont big = NameLabel->font();
    big.setPointSize(16);
    NameLabel->setFont(big);
    auto* itemLabel = new QLabel(u"摘要"_s, this);
    itemLabel->setGeometry(16, 68, 80, 40);
    ShojiComboBox = new QComboBox(this);
    ShojiComboBox->setObjectName(u"ShojiComboBox"_s);
    ShojiComboBox->setGeometry(100, 68, 260, 40);
    ListButton = new QPushButton(u"一覧"_s, this);
    ListButton->setObjectName(u"ListButton"_s);
    ListButton->setAutoDefault(false);
    ListButton->setGeometry(372, 64, 132, 48);
    auto* amountLabel = new QLabel(u"金額"_s, this);
    amountLabel->setGeometry(16, 128, 80, 40);
    AmountEdit = new TEditNumX(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(8);
    AmountEdit->SetCommaDsp(true);
    AmountEdit->setGeometry(100, 128, 200, 40);
    ExecButton = new QPushButton(u"登録"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    // Keeps the button from becoming the dialog's automatic default, which Enter would press.
    ExecButton->setAutoDefault(false);
    ExecButton->setGeometry(196, 228, 150, 56);
    CloseButton()->setGeometry(354, 228, 150, 56);

    const TQueryRows rows = TQueryRows::Read(FAttendance.Database(),
                                             u"SELECT \"Code\", \"Name\", \"Price\" FROM \"ShojiName\" ORDER BY \"Code\""_s);
    // FItems and the combo box are filled in the same order, because SetItem uses a position in
    // the one as the index of the other.
    for (int r = 0; r < rows.Count(); ++r) {
        FItems.emplace_back(int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString(),
                            rows.Field(r, u"Price"_s).AsDouble());
        ShojiComboBox->addItem(std::get<1>(FItems.back()), std::get<0>(FItems.back()));
    }
    // The activated signal comes from the user's choice alone, so the setCurrentIndex in SetItem
    // does not lead back here.
    connect(ShojiComboBox, &QComboBox::activated, this, [this](int index) { SetItem(ShojiComboBox->itemData(index).toInt()); });
    connect(ListButton, &QPushButton::clicked, this, [this] {
        ListButton->setEnabled(false);
        TSelectShojiForm picker(FAttendance.Database(), this);
        int code = 0;
        // Leaving the picker without a choice keeps the present item and amount.
        if (picker.Execute(code) == mrOk) SetItem(code);
        ListButton->setEnabled(true);
    });
    connect(ExecButton, &QPushButton::clicked, this, &TShojiEntryForm::Register);
}

void TShojiEntryForm::FitToScreen() { ScaleCentred(1.0); }

int TShojiEntryForm::Execute(const QDate& day, const TAttendanceRow& row)
{
    FDay = day;
    FCode = row.Code;
    NameLabel->setText(row.Name);
    if (FAttendance.Group() == TAttendanceGroup::Staff) {
        // The staff's only item is the wage advance, typed.
        ListButton->hide();
        ShojiComboBox->setEnabled(false);
        // If the master has no item 0, SetItem leaves the amount open for typing.
        SetItem(0);
    } else {
        // This 1 is an item code, not a position in the list.
        SetItem(1);
    }
    return exec();
}

// Looks the item up by code. For a code outside the master the amount and the combo box stay as
// they are and the amount becomes editable, but FShojiCode changes all the same and is what
// Register stores.
void TShojiEntryForm::SetItem(int code)
{
    FShojiCode = code;
    const auto item = std::find_if(FItems.begin(), FItems.end(), [code](const auto& i) { return std::get<0>(i) == code; });
    const bool known = item != FItems.end();
    // An item of the master brings its price, which then stands.
    if (known) {
        // The conversion drops a fraction of the price: 1500.5 would be entered as 1500.
        AmountEdit->Setnum(qint64(std::get<2>(*item)));
        ShojiComboBox->setCurrentIndex(int(item - FItems.begin()));
    }
    AmountEdit->setReadOnly(known);
}

void TShojiEntryForm::Register()
{
    // A refusal is reported as a missing amount and leaves the form open, so the user can correct
    // it and try again.
    if (!FAttendance.AddSundry(FDay, FCode, FShojiCode, double(AmountEdit->num()))) {
        WarningMessage(u"金額を入力してください"_s);
        AmountEdit->setFocus();
        return;
    }
    done(mrOk);
}
