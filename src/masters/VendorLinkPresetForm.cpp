/*
 * Links one vendor to the material given at construction. Execute fills the list from the vendor
 * table, each name carrying its code as item data; a change of the selection copies that code into
 * the read-only field, and Regist takes it from there. The dialog ends with mrOk only after the
 * insert has been committed.
 */
#include "masters/VendorLinkPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "masters/MasterForm.h"
#include "model/QueryRows.h"
#include "platform/db/TransactionScope.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
const TMasterTexts LinkTexts{.Duplicate = u"この仕入先は既に仕入先リストにあります"_s,
                             .ErrorPrefix = u"仕入先リストの登録で問題が発生しました\r"_s};
}

TVendorLinkPresetForm::TVendorLinkPresetForm(TDatabase& db, int materialCode, QWidget* parent)
    : TBaseForm(u"VendorLinkPresetForm"_s, parent), FDb(db), FMaterialCode(materialCode)
{
    setWindowTitle(u"仕入先選択"_s);
    resize(520, 220);
    CodeEdit = new TEditNumX(this);
    CodeEdit->setObjectName(u"CodeEdit"_s);
    CodeEdit->SetFig(6);
    CodeEdit->SetZeroDsp(true);
    CodeEdit->setReadOnly(true);
    CodeEdit->setFixedWidth(110);
    NameList = new QComboBox(this);
    NameList->setObjectName(u"NameList"_s);
    NameList->setMinimumWidth(320);
    auto* exec = new QPushButton(u"登録"_s, this);
    exec->setObjectName(u"ExecButton"_s);
    auto* cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"CancelButton"_s);
    for (QPushButton* b : {exec, cancel}) {
        // In a Qt dialog Enter can press an auto-default button while the focus is elsewhere; with
        // this off, Enter in the list does not click "登録" by itself.
        b->setAutoDefault(false);
        b->setMinimumSize(110, 44);
    }
    CloseButton()->hide();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->addWidget(new QLabel(u"コード"_s, this), 0, 0);
    grid->addWidget(CodeEdit, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(u"仕入先名"_s, this), 1, 0);
    grid->addWidget(NameList, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exec);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // No selection (index -1) becomes code 0, which Regist takes as "no vendor chosen". The
    // connection is made before Execute fills the list, so the first name added, which Qt selects
    // on its own, already sets the code.
    connect(NameList, &QComboBox::currentIndexChanged, this,
            [this](int index) { CodeEdit->Setnum(index < 0 ? 0 : NameList->itemData(index).toLongLong()); });
    connect(exec, &QPushButton::clicked, this, &TVendorLinkPresetForm::Regist);
    connect(cancel, &QPushButton::clicked, this, &TVendorLinkPresetForm::reject);
    BindFieldKeys({NameList});
}

void TVendorLinkPresetForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

// The vendors are read before the dialog opens, so a failed read returns without showing it. Names
// are appended without clearing the list, so a form is meant for one call.
int TVendorLinkPresetForm::Execute()
{
    try {
        const TQueryRows vendors = TQueryRows::Read(FDb, u"SELECT \"Code\", \"Name\" FROM \"Vendor\" ORDER BY \"Code\""_s);
        for (int r = 0; r < vendors.Count(); ++r)
            NameList->addItem(vendors.Field(r, u"Name"_s).AsString(), vendors.Field(r, u"Code"_s).AsInteger());
    } catch (const std::exception& e) {
        ErrorMessage(LinkTexts.ErrorPrefix + QString::fromUtf8(e.what()));
        return mrCancel;
    }
    NameList->setCurrentIndex(NameList->count() > 0 ? 0 : -1);
    NameList->setFocus();
    return exec();
}

void TVendorLinkPresetForm::Regist()
{
    const qint64 vendor = CodeEdit->num();
    if (vendor == 0) {
        QApplication::beep();
        return;
    }
    // Commit is the last step of the unit, so an insert that throws never reaches it. LinkTexts
    // supplies the wording for a vendor already linked and for other errors.
    const bool stored = SaveMasterUnit(FDb, LinkTexts, [&] {
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), u"INSERT INTO \"VendorLink\" (\"VendorCode\", \"MaterialCode\") VALUES (:V, :M)"_s);
        q.Param(u"V"_s).SetInteger(vendor);
        q.Param(u"M"_s).SetInteger(FMaterialCode);
        q.Execute();
        scope.Commit();
    });
    if (stored) {
        done(mrOk);
        return;
    }
    // Nothing was stored: the dialog stays open with the focus on the list, ready for another
    // choice.
    QApplication::beep();
    NameList->setFocus();
}
