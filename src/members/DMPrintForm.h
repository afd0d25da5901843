#pragma once
// "ＤＭ印刷": labels or postcards for the members of a search, in the search's order, with
// the postal customer barcode, on a printer and paper bin the user picks. "テスト印刷" makes
// one page from the end of the result, "印刷" all of them; both open the preview, from which
// the pages print. The paper type chosen last is chosen again the next time.
//
//     TDMPrintForm form(db, search.MemberQuery(), this);
//     form.exec();

#include "app/forms/BaseForm.h"
#include "members/DMReport.h"
#include "members/PostAddress.h"
#include "platform/db/Database.h"

#include <QHash>
#include <memory>

class QButtonGroup;
class QComboBox;
class QPushButton;
class TQueryRows;

enum TDMType { dmtSeal = 0, dmtPostCard1 = 1, dmtPostCard1P = 2, dmtPostCard4P = 3 };

class TDMPrintForm : public TBaseForm {
    Q_OBJECT
public:
    // Opens the postal database beside the main one; its error ends the construction.
    TDMPrintForm(const TDatabase& mainDb, const TQueryRows& members, QWidget* parent = nullptr);
    ~TDMPrintForm() override;

    // The barcode of a postal code and an address; empty when none can be made.
    QString GetCustomerBarcode(int zip, const QString& address);
    // The report of the chosen paper for the members (one page from the end when TestPrint),
    // set to the chosen printer and bin.
    std::unique_ptr<TDMReport> MakeReport();

    bool TestPrint = false;

private:
    void FillBins();
    void PrintClicked(QPushButton* button, bool test);

    const TQueryRows& FMembers;
    TDatabase FPostal;
    std::unique_ptr<TPostAddressBook> FBook;
    QHash<int, QStringList> FTownNames;
    TDMType SelectPaper = dmtSeal;

    QButtonGroup* PaperGroup;
    QComboBox* PrinterCombo;
    QComboBox* BinCombo;
    QPushButton* TestPrintButton;
    QPushButton* PrintButton;
};
