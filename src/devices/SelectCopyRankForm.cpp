/*
 * Lets the user pick one entry of a list and returns the code that belongs to it. Entries and
 * codes are parallel lists: the row number in the widget is the index into FCodes, so the list
 * must not be sorted or filtered.
 */
#include "devices/SelectCopyRankForm.h"

#include "app/forms/FormScaling.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

TSelectCopyRankForm::TSelectCopyRankForm(const QStringList& Entries, const QList<int>& Codes, QWidget* Parent)
    : TBaseForm(u"SelectCopyRankForm"_s, Parent), FCodes(Codes)
{
    setWindowTitle(u"カードイメージのコピー先を選択"_s);
    resize(400, 460);
    FromLabel = new QLabel(this);
    FromLabel->setObjectName(u"FromLabel"_s);
    FromLabel->setGeometry(16, 12, 368, 28);
    RankList = new QListWidget(this);
    RankList->setObjectName(u"RankList"_s);
    RankList->setGeometry(16, 48, 368, 330);
    RankList->addItems(Entries);
    CopyButton = new QPushButton(u"コピー"_s, this);
    CopyButton->setObjectName(u"CopyButton"_s);
    CopyButton->setAutoDefault(false);
    CopyButton->setGeometry(136, 396, 120, 48);
    connect(CopyButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    CloseButton()->setText(u"ｷｬﾝｾﾙ"_s);
    CloseButton()->setGeometry(264, 396, 120, 48);
}

void TSelectCopyRankForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TSelectCopyRankForm::Execute(int FromCode, int& ToCode)
{
    // A code that is not in the list gives -1; the source label then stays as it was and no row is
    // chosen here.
    const int from = int(FCodes.indexOf(FromCode));
    if (from >= 0) {
        RankList->setCurrentRow(from);
        FromLabel->setText(u"コピー元　"_s + RankList->item(from)->text());
    }
    // The row test guards the index below, and ToCode is left untouched on cancel.
    if (exec() != mrOk || RankList->currentRow() < 0) return mrCancel;
    ToCode = FCodes[RankList->currentRow()];
    return mrOk;
}
