/*
 * Lists what a TPostAddressBook finds and turns the picked line back into an address or a postal
 * code. The constructor attaches the postal database, builds the book on it and lays out the
 * widgets. GetAddress and GetZipCode differ in the lines they fetch and the converter they pass to
 * Pick, which runs the dialog modally and settles the result.
 */
#include "members/PostAddressSearchForm.h"

#include "app/forms/FormScaling.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int PostAddressSearchWidth = 640, PostAddressSearchHeight = 480;
} // namespace

TPostAddressSearchForm::TPostAddressSearchForm(const TDatabase& mainDb, QWidget* parent)
    : TBaseForm(u"PostAddressSearchForm"_s, parent)
{
    setWindowTitle(u"郵便番号・住所検索"_s);
    resize(PostAddressSearchWidth, PostAddressSearchHeight);
    // The book loads its city list while it is constructed, so the database has to be attached
    // before it.
    AttachPostAddressDatabase(FPostal, mainDb);
    FBook = std::make_unique<TPostAddressBook>(FPostal);

    AddressLabel = new QLabel(u"検索住所"_s, this);
    AddressLabel->setGeometry(16, 16, 100, 32);
    AddressEdit = new QLineEdit(this);
    AddressEdit->setObjectName(u"AddressEdit"_s);
    AddressEdit->setReadOnly(true);
    AddressEdit->setFocusPolicy(Qt::NoFocus);
    AddressEdit->setGeometry(120, 16, 504, 32);
    AddressList = new QListWidget(this);
    AddressList->setObjectName(u"AddressList"_s);
    AddressList->setGeometry(16, 60, 608, 348);
    EntryButton = new QPushButton(u"入力"_s, this);
    EntryButton->setObjectName(u"EntryButton"_s);
    EntryButton->setGeometry(344, 424, 136, 40);
    CloseButton()->setText(u"ｷｬﾝｾﾙ"_s);
    CloseButton()->setGeometry(488, 424, 136, 40);
    connect(EntryButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(AddressList, &QListWidget::itemDoubleClicked, this, [this] { EntryButton->click(); });
}

TPostAddressSearchForm::~TPostAddressSearchForm() = default;

void TPostAddressSearchForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

// Fills the list, runs the dialog and converts the current line with ofLine. An OK without a
// current line, or with a line that converts to an empty text, comes back as mrCancel, so mrOk
// means that result is filled.
int TPostAddressSearchForm::Pick(const QStringList& lines, QString& result, QString (*ofLine)(const QString&))
{
    AddressList->clear();
    AddressList->addItems(lines);
    EntryButton->setEnabled(!lines.isEmpty());
    if (!lines.isEmpty())
        AddressList->setCurrentRow(0);
    AddressList->setFocus();
    int modal = exec();
    result.clear();
    if (modal == mrOk && AddressList->currentItem())
        result = ofLine(AddressList->currentItem()->text());
    else if (modal == mrOk || modal == mrCancel)
        modal = mrCancel;
    return result.isEmpty() && modal == mrOk ? mrCancel : modal;
}

int TPostAddressSearchForm::GetAddress(const QString& zipCode, QString& address)
{
    // A postal code search has no address to show, so the list takes that room: its top moves from
    // 60 to 16 and its bottom stays at 408.
    AddressLabel->hide();
    AddressEdit->hide();
    AddressList->setGeometry(16, 16, 608, 392);
    return Pick(FBook->AddressLines(zipCode), address, &TPostAddressBook::AddressOfLine);
}

int TPostAddressSearchForm::GetZipCode(const QString& address, QString& zipCode)
{
    AddressEdit->setText(address);
    return Pick(FBook->ZipLines(address), zipCode, &TPostAddressBook::ZipOfLine);
}
