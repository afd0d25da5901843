/*
 * Lets the user pick paper, printer and bin, then builds the matching report and opens its
 * preview. Both print buttons go through PrintClicked, which sets TestPrint before MakeReport
 * turns the member rows into addresses and picks the report class. While the addresses are built,
 * each postal code comes back to GetCustomerBarcode, which looks up town names in the attached
 * postal database and keeps them for the form's lifetime. The paper choice outlives the form in a
 * file-level variable.
 */
#include "members/DMPrintForm.h"

#include "members/CustomerBarcode.h"
#include "members/DMPostCard1BRForm.h"
#include "members/DMPostCard4PBRForm.h"
#include "members/DMSealBRForm.h"
#include "reportengine/PrinterBins.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int DMPrintWidth = 640, DMPrintHeight = 400;

// The paper type chosen last in this run of the program.
TDMType LastPaper = dmtSeal;

struct TPaper {
    const char* Caption;
    const char* Hint;
};
// The index of an entry is its button id and is cast to TDMType, so the order here must follow
// that enum.
const TPaper Papers[] = {
    {"タックシール", "２列×６行"},
    {"手製はがき×１", "100mm×148mm"},
    {"官製はがき×１", "官製はがき"},
    {"官製はがき×４", "官製はがき４枚綴り"},
};

QPushButton* DMButton(const QString& caption, const QString& name, QWidget* parent, QRect at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    return b;
}

} // namespace

// The member rows are held by reference, so the caller must keep them alive as long as the form.
TDMPrintForm::TDMPrintForm(const TDatabase& mainDb, const TQueryRows& members, QWidget* parent)
    : TBaseForm(u"DMPrintForm"_s, parent), FMembers(members)
{
    setWindowTitle(u"ＤＭ印刷"_s);
    resize(DMPrintWidth, DMPrintHeight);
    // The address book is built on FPostal, so the database has to be attached first.
    AttachPostAddressDatabase(FPostal, mainDb);
    FBook = std::make_unique<TPostAddressBook>(FPostal);

    auto* paperBox = new QGroupBox(u"用紙"_s, this);
    paperBox->setGeometry(16, 12, 608, 100);
    PaperGroup = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(Papers)); ++i) {
        QPushButton* b = DMButton(QString::fromUtf8(Papers[i].Caption), u"PaperButton%1"_s.arg(i), paperBox,
                                QRect(12 + 148 * i, 28, 140, 60));
        b->setCheckable(true);
        b->setToolTip(QString::fromUtf8(Papers[i].Hint));
        PaperGroup->addButton(b, i);
    }
    SelectPaper = LastPaper;
    PaperGroup->button(SelectPaper)->setChecked(true);
    connect(PaperGroup, &QButtonGroup::idClicked, this, [this](int id) { SelectPaper = TDMType(id); });

    auto* printerLabel = new QLabel(u"プリンタ"_s, this);
    printerLabel->setGeometry(16, 132, 120, 32);
    PrinterCombo = new QComboBox(this);
    PrinterCombo->setObjectName(u"PrinterCombo"_s);
    PrinterCombo->setGeometry(140, 132, 484, 32);
    PrinterCombo->addItems(QPrinterInfo::availablePrinterNames());
    // findText gives -1 when the default printer is not in the list; the first entry is taken
    // then.
    PrinterCombo->setCurrentIndex(std::max<int>(0, int(PrinterCombo->findText(QPrinterInfo::defaultPrinterName()))));
    auto* binLabel = new QLabel(u"給紙方法"_s, this);
    binLabel->setGeometry(16, 180, 120, 32);
    BinCombo = new QComboBox(this);
    BinCombo->setObjectName(u"BinCombo"_s);
    BinCombo->setGeometry(140, 180, 484, 32);
    FillBins();
    connect(PrinterCombo, &QComboBox::currentIndexChanged, this, [this] { FillBins(); });

    TestPrintButton = DMButton(u"テスト印刷"_s, u"TestPrintButton"_s, this, QRect(16, 330, 190, 52));
    PrintButton = DMButton(u"印刷"_s, u"PrintButton"_s, this, QRect(224, 330, 190, 52));
    CloseButton()->setText(u"閉じる"_s);
    CloseButton()->setGeometry(434, 330, 190, 52);
    connect(TestPrintButton, &QPushButton::clicked, this, [this] { PrintClicked(TestPrintButton, true); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClicked(PrintButton, false); });
}

TDMPrintForm::~TDMPrintForm()
{
    // The book goes before the database it reads from is detached.
    LastPaper = SelectPaper;
    FBook.reset();
    FPostal.Detach();
}

void TDMPrintForm::FillBins()
{
    BinCombo->clear();
    for (const TPrinterBin& bin : PrinterBins(PrinterCombo->currentText()))
        BinCombo->addItem(bin.Name, bin.Number);
    // With no bins the index is -1, which tells MakeReport to leave the printer's bin setting
    // alone.
    BinCombo->setCurrentIndex(BinCombo->count() > 0 ? 0 : -1);
}

QString TDMPrintForm::GetCustomerBarcode(int zip, const QString& address)
{
    // Catches the 0 that DMAddresses passes for an unreadable code, and also codes ending in 00,
    // such as 1000000, without a database read.
    if (zip % 100 == 0)
        return {};
    // One read per postal code, however many members live there.
    auto towns = FTownNames.find(zip);
    if (towns == FTownNames.end())
        towns = FTownNames.insert(zip, FBook->TownNames(zip));
    // The leading :: is needed: inside the class the plain name would find this method instead of
    // the free function.
    return ::GetCustomerBarcode(*towns, zip, address);
}

std::unique_ptr<TDMReport> TDMPrintForm::MakeReport()
{
    const auto addresses = [this](int perPage) {
        // A test print asks for one page from the end: with labels and 30 members, the last 12; 0
        // asks for all.
        return DMAddresses(FMembers, TestPrint ? perPage : 0,
                           [this](int zip, const QString& address) { return GetCustomerBarcode(zip, address); });
    };
    std::unique_ptr<TDMReport> report;
    switch (SelectPaper) {
    case dmtSeal:
        report = std::make_unique<TDMSealBRForm>(addresses(TDMSealBRForm::PerPage));
        break;
    case dmtPostCard1:
    // Both single cards share one layout; the red frames are drawn just for dmtPostCard1.
    case dmtPostCard1P:
        report = std::make_unique<TDMPostCard1BRForm>(addresses(TDMPostCard1BRForm::PerPage), SelectPaper == dmtPostCard1);
        break;
    case dmtPostCard4P:
        report = std::make_unique<TDMPostCard4PBRForm>(addresses(TDMPostCard4PBRForm::PerPage));
        break;
    }
    TBRPrinterSettings& settings = report->BandReport1.PrinterSettings();
    // The combo's index is passed on as it is, so the list must stay in the order the printer
    // names came in.
    settings.PrinterIndex = PrinterCombo->currentIndex();
    if (BinCombo->currentIndex() >= 0) {
        settings.UseCustomBinCode = true;
        settings.CustomBinCode = BinCombo->currentData().toInt();
    }
    return report;
}

void TDMPrintForm::PrintClicked(QPushButton* button, bool test)
{
    button->setEnabled(false);
    // MakeReport reads TestPrint, so it is set before the call and cleared afterwards.
    TestPrint = test;
    MakeReport()->Preview();
    TestPrint = false;
    button->setEnabled(true);
}
