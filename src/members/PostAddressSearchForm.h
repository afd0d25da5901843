#pragma once
// "郵便番号・住所検索": the lines of a postal code or of the beginning of an address, one of
// which the operator picks ("入力"). It opens the postal database beside the main one for
// itself and reads it only; creating it fails with the database error when that cannot be
// opened.
//
//     TPostAddressSearchForm lookup(mainDb, this);
//     QString address;
//     if (lookup.GetAddress(u"1000005"_s, address) == 1) …   // "千代田区丸の内"

#include "app/forms/BaseForm.h"
#include "members/PostAddress.h"
#include "platform/db/Database.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

class TPostAddressSearchForm : public TBaseForm {
    Q_OBJECT
public:
    TPostAddressSearchForm(const TDatabase& mainDb, QWidget* parent = nullptr);
    ~TPostAddressSearchForm() override;

    // 1 with the address of the line picked; 2 (address emptied) when nothing was picked or the
    // dialog was cancelled; another modal result as it came.
    int GetAddress(const QString& zipCode, QString& address);
    // 1 with the postal code ("nnn-nnnn") of the line picked; otherwise as GetAddress.
    int GetZipCode(const QString& address, QString& zipCode);

protected:
    void FitToScreen() override;

private:
    int Pick(const QStringList& lines, QString& result, QString (*ofLine)(const QString&));

    TDatabase FPostal;
    std::unique_ptr<TPostAddressBook> FBook;
    QLabel* AddressLabel;
    QLineEdit* AddressEdit;
    QListWidget* AddressList;
    QPushButton* EntryButton;
};
