/*
 * Runs the monthly order-back listing of one cast as a form of its own. The constructor builds the
 * controls, fills the cast list and shows a zero item list; from then on signals drive the work.
 * MakeItemList fixes the layout and items in FPeriod, CalcButtonClick refills that same object
 * with figures, and PrintButtonClick turns it into a receipt. FCastName, FFrom and FTo are stored
 * with the calculation, so the receipt names what was calculated even if the controls have changed
 * since.
 */
#include "staff/OrderBackGeppouForm.h"

#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/PromptService.h"
#include "app/SystemPresetDataModule.h"
#include "model/QueryRows.h"
#include "platform/db/Database.h"
#include "reports/ReportGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Paints a cell in the colours its grid gives it, selected ones in white; cells without
// colours of their own keep the grid's.
class TColouredCells : public QStyledItemDelegate {
public:
    TColouredCells(std::function<TOrderBackColours(const QModelIndex&)> colours, QObject* parent)
        : QStyledItemDelegate(parent), FColours(std::move(colours))
    {
    }
    // Colours are asked for at each paint, so a change of FPeriod shows at the next repaint
    // without touching the delegate.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TOrderBackColours colours = FColours(index);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor back = selected ? colours.Selected : colours.Normal;
        if (!back.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem own(option);
        // Without clearing the flag the style would draw its own selection highlight over the
        // cell's colour.
        own.state &= ~QStyle::State_Selected;
        own.backgroundBrush = back;
        if (selected) own.palette.setColor(QPalette::Text, Qt::white);
        // Filled directly, because the base paint initialises the background brush from the index
        // again.
        painter->fillRect(option.rect, back);
        QStyledItemDelegate::paint(painter, own, index);
    }

private:
    std::function<TOrderBackColours(const QModelIndex&)> FColours;
};

} // namespace

// db and settings are kept as references and must outlive the form; the path, the picker and the
// sinks are its own copies.
TOrderBackGeppouForm::TOrderBackGeppouForm(TDatabase& db, TSystemPresetDataModule& settings, QString localSettingsFile,
                                           std::function<bool(QWidget*, int&)> pickCast, TReportSinks sinks,
                                           QWidget* parent)
    : TGeppouBaseForm(u"OrderBackGeppouForm"_s, parent), Sinks(std::move(sinks)), FDb(db), FSettings(settings),
      FLocalSettingsFile(std::move(localSettingsFile)), FPickCast(std::move(pickCast))
{
    setWindowTitle(u"個別オーダーバック期間集計"_s);
    resize(1366, 768);
    const auto button = [this](const QString& text, const char* name, int x, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // In a dialog a push button is auto-default unless told otherwise, and Enter in another
        // field could then press it.
        b->setAutoDefault(false);
        b->setGeometry(x, y, 100, 40);
        return b;
    };
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setGeometry(340, 8, 240, 40);
    SelectButton = button(u"選択"_s, "SelectButton", 588, 8);
    CalcButton = button(u"集計"_s, "CalcButton", 696, 8);
    PrintButton = button(u"印刷"_s, "PrintButton", 804, 8);
    PrintButton->setEnabled(false);
    CloseButton()->setGeometry(1258, 8, 100, 40);
    CheckBox1 = new QCheckBox(u"件数が０のアイテムを印刷しない"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setGeometry(340, 52, 300, 28);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(u"指名関連は０件でも印刷する"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setGeometry(648, 52, 260, 28);
    CheckBox2->setChecked(true);
    WithSalesBCheckBox = new QCheckBox(u"Ｂ指名の売上を集計する"_s, this);
    WithSalesBCheckBox->setObjectName(u"WithSalesBCheckBox"_s);
    WithSalesBCheckBox->setGeometry(340, 82, 300, 28);
    // Read before MakeItemList, which takes the layout from this box, and before toggled is
    // connected, so restoring the setting does not rebuild the list.
    WithSalesBCheckBox->setChecked(CreateLocalRegManager(FLocalSettingsFile)->GetRegFiler(u"WithSalesB"_s).AsBoolean());
    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 116, 1350, 580);
    // Until MakeItemList has run FPeriod has no items; OrderBackRowColours answers a row beyond
    // the list with no colours, so an early paint does no harm.
    StringGrid1->RowsView()->setItemDelegate(new TColouredCells(
        [this](const QModelIndex& index) { return OrderBackRowColours(FPeriod, index.row()); }, StringGrid1));
    StringGrid1->TotalsView()->setItemDelegate(
        new TColouredCells([](const QModelIndex& index) { return OrderBackTotalsColours(index.column()); }, StringGrid1));
    DayCountLabel = new QLabel(this);
    DayCountLabel->setObjectName(u"DayCountLabel"_s);
    DayCountLabel->setGeometry(8, 700, 700, 28);
    auto* note = new QLabel(u"※精算金額には売上調整分が含まれています。"_s, this);
    note->setObjectName(u"Label7"_s);
    note->setGeometry(8, 732, 700, 28);

    const TQueryRows casts = TQueryRows::Read(
        db, u"SELECT \"Code\", \"Name\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
    // The code is stored as an int in the item data, where CalcButtonClick reads it and
    // SelectButtonClick searches for it.
    for (int r = 0; r < casts.Count(); ++r)
        CompanionComboBox->addItem(casts.Field(r, u"Name"_s).AsString(), int(casts.Field(r, u"Code"_s).AsInteger()));
    MakeItemList();
    // Connected after the list is filled: the first item added to an empty combo box becomes
    // current and emits this signal, which would start a calculation during construction.
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, &TOrderBackGeppouForm::CalcButtonClick);
    connect(SelectButton, &QPushButton::clicked, this, &TOrderBackGeppouForm::SelectButtonClick);
    connect(CalcButton, &QPushButton::clicked, this, &TOrderBackGeppouForm::CalcButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TOrderBackGeppouForm::PrintButtonClick);
    connect(CheckBox1, &QCheckBox::toggled, CheckBox2, &QWidget::setEnabled);
    connect(WithSalesBCheckBox, &QCheckBox::toggled, this, &TOrderBackGeppouForm::MakeItemList);
}

// The check box can still be read here, since child widgets are deleted later, by the base class
// destructor.
TOrderBackGeppouForm::~TOrderBackGeppouForm()
{
    CreateLocalRegManager(FLocalSettingsFile)->GetRegFiler(u"WithSalesB"_s).SetAsBoolean(WithSalesBCheckBox->isChecked());
}

void TOrderBackGeppouForm::MakeItemList()
{
    try {
        // If the query throws, the assignment does not happen and FPeriod keeps its former list,
        // which is then shown again.
        FPeriod = MakeOrderBackItems(FDb, {.WithSalesB = WithSalesBCheckBox->isChecked(),
                                           .ShareTableCharge = FSettings.GetSharePresetBoolean(spShareTableCharge, false)});
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    }
    StringGrid1->SetTable(OrderBackItemTable(FPeriod));
    DayCountLabel->setText(OrderBackDayCountLabel(FPeriod));
    // A new list holds no figures yet, so printing waits for the next calculation.
    PrintButton->setEnabled(false);
}

void TOrderBackGeppouForm::CalcButtonClick()
{
    // The index is -1 when the list is empty.
    if (CompanionComboBox->currentIndex() < 0) return;
    if (!DateFrom().isValid() || !DateTo().isValid()) {
        Prompt().Warning(u"日付に誤りがあります"_s);
        return;
    }
    CalcButton->setEnabled(false);
    try {
        // Destroyed on leaving the try block, so it is gone before the handler shows its message.
        TWaitCursor wait;
        FFrom = DateFrom();
        FTo = DateTo();
        FCastName = CompanionComboBox->currentText();
        // Fills FPeriod in place, using the layout that MakeItemList left there rather than
        // reading the check box. Days are counted after the last query, so a failed read leaves
        // DayCount at 0 and the print button off.
        CalcOrderBackGeppou(FDb, CompanionComboBox->currentData().toInt(), FFrom, FTo,
                            FSettings.GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false), FPeriod);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    }
    StringGrid1->SetTable(OrderBackItemTable(FPeriod));
    DayCountLabel->setText(OrderBackDayCountLabel(FPeriod));
    // The averages divide by the days; a terminal without receipts has nothing to print on.
    PrintButton->setEnabled(FPeriod.DayCount > 0 && Sinks.ReceiptsPrint);
    CalcButton->setEnabled(true);
}

void TOrderBackGeppouForm::SelectButtonClick()
{
    SelectButton->setEnabled(false);
    int code = 0;
    if (FPickCast && FPickCast(this, code)) {
        const int index = CompanionComboBox->findData(code);
        // Setting the index a combo box already has emits nothing, so choosing the same cast again
        // must calculate directly. A code not in the list gives -1 and changes nothing; with an
        // empty list both sides are -1 and CalcButtonClick returns at once.
        if (index == CompanionComboBox->currentIndex())
            CalcButtonClick();
        else if (index >= 0)
            CompanionComboBox->setCurrentIndex(index);   // calculates
    }
    SelectButton->setEnabled(true);
}

void TOrderBackGeppouForm::PrintButtonClick()
{
    // The same condition that enables the button, checked again before anything is queued.
    if (!Sinks.ReceiptsPrint || FPeriod.DayCount < 1) return;
    PrintButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    {
        TWaitCursor wait;
        Sinks.QueueReceipt(OrderBackReceiptText(FPeriod,
                                                {.StoreName = Sinks.StoreName, .CastName = FCastName, .From = FFrom, .To = FTo,
                                                 .SkipZero = CheckBox1->isChecked(), .KeepNominations = CheckBox2->isChecked()},
                                                Sinks.ReceiptText(), QString()));
    }
    // Can be enabled without a new check, because the guard above has passed and FPeriod was not
    // changed here.
    PrintButton->setEnabled(true);
    CloseButton()->setEnabled(true);
    CompanionComboBox->setFocus();
}
