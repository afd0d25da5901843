/*
 * Implements the form that prints point details per cast. RefreshCasts fills FCasts and the combo
 * box together, so an index in one is valid in the other, and both buttons hand their casts to
 * Print. Reading and printing go through the base form's Run.
 */
#include "reports/daily/BackPointNippou2Form.h"

#include "app/controls/EditNumX.h"
#include "reports/daily/ReceiptReport.h"

#include <QComboBox>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TBackPointNippou2Form::TBackPointNippou2Form(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"BackPointNippou2Form"_s, u"担当別ポイント明細"_s, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    AllPrintButton = AddButton(u"一括印刷"_s, "AllPrintButton");
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setGeometry(8, ButtonTop + 56, DesignWidth - 16, 32);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setGeometry(8, ButtonTop + 96, DesignWidth - 16, 20);
    ProgressBar->hide();
    // The height follows from the bar's place: it ends at ButtonTop + 96 + 20 = 116, which leaves
    // 8 below it.
    Finish(ButtonTop + 124);
    UpdateButtons();
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        const int i = CompanionComboBox->currentIndex();
        if (i >= 0 && size_t(i) < FCasts.size()) Print({FCasts[size_t(i)]});
    });
    connect(AllPrintButton, &QPushButton::clicked, this, [this] { Print(FCasts); });
}

void TBackPointNippou2Form::RefreshCasts()
{
    // List and casts are emptied before the date check, so an invalid date leaves nothing to
    // select and both buttons disabled.
    CompanionComboBox->clear();
    FCasts.clear();
    if (Date().isValid()) FCasts = ReadBackPointCasts(Db(), Period());
    for (const TCastName& c : FCasts) CompanionComboBox->addItem(c.Name, c.Code);
    if (!FCasts.empty()) CompanionComboBox->setCurrentIndex(0);
    UpdateButtons();
}

void TBackPointNippou2Form::UpdateButtons()
{
    const bool selected = CompanionComboBox->currentIndex() >= 0;
    PrintButton->setEnabled(selected);
    AllPrintButton->setEnabled(selected);
}

void TBackPointNippou2Form::showEvent(QShowEvent* e)
{
    TReceiptReportForm::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // they must not reload the list and lose the selected cast.
    if (!e->spontaneous()) Run([this] { RefreshCasts(); }, false);
}

bool TBackPointNippou2Form::eventFilter(QObject* watched, QEvent* e)
{
    // The base class sees the event first, and its result is returned unchanged: the refresh never
    // swallows the focus change.
    const bool handled = TReceiptReportForm::eventFilter(watched, e);
    if (e->type() == QEvent::FocusOut && (watched == Year() || watched == Month() || watched == Day()) && Date().isValid())
        Run([this] { RefreshCasts(); }, false);
    return handled;
}

void TBackPointNippou2Form::Print(const std::vector<TCastName>& casts)
{
    Run([&] {
        // Read once for all receipts. With 3 casts the bar runs from 0 to 3; with one it stays
        // hidden.
        const std::vector<TBackPointItem> items = ReadBackPointDetail(Db(), Period());
        ProgressBar->setRange(0, int(casts.size()));
        ProgressBar->setValue(0);
        ProgressBar->setVisible(casts.size() > 1);
        struct THide {
            QProgressBar* Bar;
            ~THide() { Bar->hide(); }
        } hide{ProgressBar};
        for (const TCastName& cast : casts) {
            TReceiptReport r(Text());
            r.Header(u"担当別ポイント明細"_s, Outputs().StoreName, Date()).Empty().Empty();
            Queue(BackPointDetailText(cast, items, r));
            ProgressBar->setValue(ProgressBar->value() + 1);
        }
    });
}
