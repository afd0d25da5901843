/*
 * Describes the monthly order-back listing of one cast as a set of callbacks for TReportForm. The
 * callbacks share one TOrderBackScreen: Calc builds the item list, has it filled and passes it to
 * Show, which keeps the figures, rewrites the day label and returns the table. The row colours,
 * the state of the print button and the receipt read those kept figures, so they follow the
 * listing last shown. SetUp has to run before the first Show, because Show writes to a label that
 * SetUp creates.
 */
#include "staff/OrderBackGeppou.h"

#include "app/NamedSettings.h"
#include "app/SystemPresetDataModule.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "staff/OrderBackPeriod.h"
#include "staff/PayReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <memory>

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
        // With the selected flag left on, the style would draw its own highlight over the colour
        // chosen here and take the text from HighlightedText instead of Text.
        own.state &= ~QStyle::State_Selected;
        own.backgroundBrush = back;
        if (selected) own.palette.setColor(QPalette::Text, Qt::white);
        // The base paint sets up its options from the index again, background brush included, so
        // the cell is filled here first.
        painter->fillRect(option.rect, back);
        QStyledItemDelegate::paint(painter, own, index);
    }

private:
    std::function<TOrderBackColours(const QModelIndex&)> FColours;
};

// What the screen's parts share: the figures shown (the empty item list of the B option's
// state, or the listing's), the listing's cast and dates, which "印刷" prints, and the parts
// the screen adds to the form.
struct TOrderBackScreen {
    TOrderBackPeriod Period;
    // Written by Calc alone. After the B option is switched it still names the former listing, but
    // the new Period has no days and printing is off.
    TReportDates Listed;
    QLabel* DayCount = nullptr;
    QCheckBox* SkipZero = nullptr;
    QCheckBox* KeepNominations = nullptr;

    // Stores the figures before drawing from them, so the label, the table and a later receipt
    // agree.
    TReportTable Show(TOrderBackPeriod period)
    {
        Period = std::move(period);
        DayCount->setText(OrderBackDayCountLabel(Period));
        return OrderBackItemTable(Period);
    }
};

// The strips stack without overlap: buttons from 8 to 48, print options from 52 to 80, the setting
// box from 82 to 110, then the grid from 116.
const TReportFrame OrderBackFrame{.Size = {1366, 768},
                                  .Run = {696, 8, 100, 40},
                                  .Close = {1258, 8, 100, 40},
                                  .GridTop = 116,
                                  .Centred = false,
                                  .Person = {340, 8, 240, 40},
                                  .Setting = {340, 82, 300, 28},
                                  .Actions = {588, 8, 100, 40}};

QCheckBox* PrintOption(const QString& caption, const QString& name, const QRect& place, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setChecked(true);
    return box;
}

} // namespace

// The callbacks hold db and settings by reference, so both must outlive the returned definition;
// the settings path is copied and the picker moved in.
TReportDefinition OrderBackGeppouReport(TDatabase& db, TSystemPresetDataModule& settings, const QString& localSettingsFile,
                                  std::function<bool(QWidget*, int&)> pickCast)
{
    // Created per call and kept alive by the callbacks that capture it, so two definitions do not
    // mix their figures.
    auto screen = std::make_shared<TOrderBackScreen>();
    TReportDefinition definition{.Name = u"OrderBackGeppouForm"_s, .Key = rsOrderBackGeppou, .Period = rpRange,
                     .Frame = OrderBackFrame};
    PickPerson(definition, db, TAttendanceGroup::Casts);
    // The item list of the B option's state, every figure zero.
    const auto items = [&db, &settings](bool withSalesB) {
        // The table-charge preset is read again for each list, so a changed preset takes effect
        // with the next listing.
        return MakeOrderBackItems(
            db, {.WithSalesB = withSalesB, .ShareTableCharge = settings.GetSharePresetBoolean(spShareTableCharge, false)});
    };
    definition.Calc = [&db, &settings, screen, items](const TReportDates& d) -> std::optional<TReportTable> {
        TOrderBackPeriod period = items(d.Ticked);
        CalcOrderBackGeppou(db, d.Person.Code, d.From, d.To,
                            settings.GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false), period);
        // Set after the calculation has returned: if that throws, Listed and Period both still
        // describe the previous listing.
        screen->Listed = d;
        return screen->Show(std::move(period));
    };
    definition.SetUp = [screen](TReportForm& form) {
        form.SettingBox->setObjectName(u"WithSalesBCheckBox"_s);
        screen->SkipZero = PrintOption(u"件数が０のアイテムを印刷しない"_s, u"CheckBox1"_s, {340, 52, 300, 28}, &form);
        screen->KeepNominations = PrintOption(u"指名関連は０件でも印刷する"_s, u"CheckBox2"_s, {648, 52, 260, 28}, &form);
        // Keeping nominations matters only while zero items are skipped. Both boxes start ticked,
        // so the enabled state is right before the first toggle.
        QObject::connect(screen->SkipZero, &QCheckBox::toggled, screen->KeepNominations, &QWidget::setEnabled);
        form.DBGrid1->setObjectName(u"StringGrid1"_s);
        form.DBGrid1->setGeometry(8, OrderBackFrame.GridTop, 1350, 580);
        // The view does not take ownership of a delegate, so the grid is given as its parent. The
        // colours are looked up at paint time in the Period of that moment.
        form.DBGrid1->RowsView()->setItemDelegate(new TColouredCells(
            [screen](const QModelIndex& index) { return OrderBackRowColours(screen->Period, index.row()); }, form.DBGrid1));
        form.DBGrid1->TotalsView()->setItemDelegate(
            new TColouredCells([](const QModelIndex& index) { return OrderBackTotalsColours(index.column()); }, form.DBGrid1));
        screen->DayCount = new QLabel(&form);
        screen->DayCount->setObjectName(u"DayCountLabel"_s);
        screen->DayCount->setGeometry(8, 700, 700, 28);
        auto* note = new QLabel(u"※精算金額には売上調整分が含まれています。"_s, &form);
        note->setObjectName(u"Label7"_s);
        note->setGeometry(8, 732, 700, 28);
    };
    // Unlisted shows a freshly made list, whose day count is zero; that also makes the print
    // action's Enabled return false.
    definition.SettingBox = TReportDefinition::TSettingBox{
        .Caption = u"Ｂ指名の売上を集計する"_s,
        .Read = [localSettingsFile] {
            return CreateLocalRegManager(localSettingsFile)->GetRegFiler(u"WithSalesB"_s).AsBoolean();
        },
        .Write = [localSettingsFile](bool ticked) {
            CreateLocalRegManager(localSettingsFile)->GetRegFiler(u"WithSalesB"_s).SetAsBoolean(ticked);
        },
        .Unlisted = [screen, items](bool ticked) { return screen->Show(items(ticked)); }};
    definition.Actions = {
        {.Caption = u"選択"_s,
         .Name = "SelectButton",
         .Do = [pickCast = std::move(pickCast)](TReportForm& form, const QDate&) {
             int code = 0;
             // A cancelled picker, or none, leaves the listing as it is.
             if (pickCast && pickCast(&form, code)) form.ChoosePerson(code);
         },
         .FocusDay = false,
         .Hourglass = false},
        // The averages divide by the days; a terminal without receipts has nothing to print on.
        {.Caption = u"印刷"_s,
         .Name = "PrintButton",
         .Do = [screen](TReportForm& form, const QDate&) {
             // Cast and dates come from the listing, not from the form's present fields; the two
             // print options are read at the moment of printing.
             if (screen->Period.DayCount > 0)
                 form.Sinks.QueueReceipt(OrderBackReceiptText(screen->Period,
                                                              {.StoreName = form.Sinks.StoreName,
                                                               .CastName = screen->Listed.Person.Name,
                                                               .From = screen->Listed.From,
                                                               .To = screen->Listed.To,
                                                               .SkipZero = screen->SkipZero->isChecked(),
                                                               .KeepNominations = screen->KeepNominations->isChecked()},
                                                              form.Sinks.ReceiptText(), QString()));
             form.PersonBox->setFocus();
         },
         .Enabled = [screen] { return screen->Period.DayCount > 0; },
         .PrintsReceipt = true,
         .FocusDay = false,
         .Place = {804, 8, 100, 40}}};
    return definition;
}
