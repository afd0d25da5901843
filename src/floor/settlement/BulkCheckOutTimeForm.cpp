#include "floor/settlement/BulkCheckOutTimeForm.h"

#include "app/controls/TimeEdit.h"
#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "model/ChargePresetDataModule.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TBulkCheckOutTimeForm::TBulkCheckOutTimeForm(TDataModules& modules, std::function<bool(int)> extend,
                                             std::function<void(int)> printBill, QWidget* parent)
    : TTableChangeDialog(u"BulkCheckOutTimeForm"_s, parent), FModules(modules),
      FBulk(modules, std::move(extend), std::move(printBill))
{
    setWindowTitle(u"全テーブル一斉精算"_s);
    resize(460, 220);
    QFont big = font();
    big.setPointSize(18);
    auto* caption = new QLabel(u"閉店時刻"_s, this);
    caption->setGeometry(40, 30, 140, 56);
    caption->setFont(big);
    CloseTimeEdit = new TTimeEdit(this);
    CloseTimeEdit->setObjectName(u"CloseTimeEdit"_s);
    CloseTimeEdit->setGeometry(190, 30, 130, 56);
    CloseTimeEdit->setFont(big);
    CloseTimeEdit->setAlignment(Qt::AlignCenter);

    ExecButton = new QPushButton(u"実行"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(30, 120, 120, 64);
    ReleaseButton = new QPushButton(u"解除"_s, this);
    ReleaseButton->setObjectName(u"ReleaseButton"_s);
    ReleaseButton->setGeometry(170, 120, 120, 64);
    CloseButton()->setText(u"戻る"_s);
    CloseButton()->setGeometry(310, 120, 120, 64);
    for (QPushButton* b : {ExecButton, ReleaseButton, CloseButton()}) {
        b->setFont(big);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ExecButton, &QPushButton::clicked, this, &TBulkCheckOutTimeForm::ExecButtonClick);
    connect(ReleaseButton, &QPushButton::clicked, this, &TBulkCheckOutTimeForm::ReleaseButtonClick);
}

int TBulkCheckOutTimeForm::Execute()
{
    try {
        QDateTime open, close;
        FModules.Charges().GetOpenCloseTime(TClock::Now(), open, close);
        CloseTimeEdit->setText(close.toString(u"hh:mm"_s));
    } catch (const std::exception& e) {
        // Without a calendar the field starts empty and staff type the time.
        OperationLog().WriteLogFile(u"TBulkCheckOutTimeForm.Execute:"_s + QString::fromUtf8(e.what()));
    }
    CloseTimeEdit->setFocus();
    return exec();
}

void TBulkCheckOutTimeForm::ShowFailures(const TBulkOutcome& outcome)
{
    if (outcome.Failures.isEmpty()) return;
    Prompt().Error(u"次のテーブルは処理できませんでした\r"_s + outcome.Failures.join(u'\r'));
}

void TBulkCheckOutTimeForm::ExecButtonClick()
{
    const QDateTime stop = TBulkCheckOut::StopTime(CloseTimeEdit->text(), TClock::Now());
    if (!stop.isValid()) {
        Prompt().Warning(u"時刻の指定に誤りがあります"_s);
        CloseTimeEdit->setFocus();
        return;
    }
    if (Prompt().Confirm(u"滞在中のテーブルを一斉課金停止しますか？"_s, mbYesNo) != idYes) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TBulkOutcome outcome = FBulk.Stop(stop);
    QApplication::restoreOverrideCursor();
    ShowFailures(outcome);
    done(mrOk);
}

void TBulkCheckOutTimeForm::ReleaseButtonClick()
{
    if (Prompt().Confirm(u"課金停止中のテーブルを一斉解除します.\rよろしいですか？"_s, mbYesNo) != idYes) return;
    ShowFailures(FBulk.Release());
    done(mrOk);
}
