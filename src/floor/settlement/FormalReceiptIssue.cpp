/*
 * Issues formal receipts for a settled amount, either as one copy or split into several. Split or
 * SetAmount fixes the copies and the amount of each, and the later call wins; Print then checks
 * the amount, fills one record per copy, books the audit entry and serial numbers, and only after
 * that commit sends the texts to the printer.
 */
#include "floor/settlement/FormalReceiptIssue.h"

#include "app/CommonProcedures.h"
#include "app/PracticeMode.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "model/TenpoInfo.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TFormalReceiptIssue::TFormalReceiptIssue(TDataModules& modules, const TFormalReceiptAmounts& amounts)
    : FModules(modules), FAmounts(amounts), FAmount(amounts.Total)
{
}

QString TFormalReceiptIssue::RemainderText() const
{
    // The remainder is shown for every split, even as "+ 0" when the total divides evenly.
    return FCopies > 1 ? u"+ "_s + QString::number(FAmari.Trunc()) : QString();
}

void TFormalReceiptIssue::Split(int copies)
{
    FCopies = copies < 1 ? 1 : copies;
    // 10,000 over 3 copies gives 3,333 each and a remainder of 1. A count below 1 becomes 1, which
    // also keeps the division from failing.
    FAmount = Currency(FAmounts.Total / FCopies);
    FAmari = Currency(FAmounts.Total % FCopies);
}

void TFormalReceiptIssue::SetAmount(Currency amount)
{
    // A typed amount ends any split, so no old remainder is added to it.
    FCopies = 1;
    FAmount = amount;
    FAmari = Currency();
}

bool TFormalReceiptIssue::Print(const QString& addressee, const QString& note)
{
    FPrinted.clear();
    const Currency total(FAmounts.Total);
    // The remainder is left out, so a split passes (3,333 × 3 = 9,999 of 10,000); the check stops
    // a typed amount above the total.
    if (total < FAmount * FCopies) {
        Prompt().Warning(u"発行金額が精算金額を超えています"_s);
        return false;
    }
    Currency taxObject(FAmounts.TaxObject), taxExclude(FAmounts.TaxExclude), taxInclude(FAmounts.TaxInclude);
    // One copy of less than the whole: its tax in proportion; split copies share the whole tax.
    if (FAmount < total && FCopies == 1 && FAmounts.Total != 0) {
        // For 5,500 out of 11,000, a tax of 1,000 becomes 500.
        for (Currency* tax : {&taxObject, &taxExclude, &taxInclude})
            *tax = tax->MulDiv(FAmount.Trunc(), FAmounts.Total);
    }
    const TTenpoInfo& tenpo = FModules.Tenpo();
    const bool practice = PracticeMode();
    const QDateTime now = TClock::Now();
    for (int i = 1; i <= FCopies; ++i) {
        TFormalReceipt f;
        f.Practice = practice;
        // A placeholder that practice copies keep; otherwise the number from the reissue log
        // replaces it below.
        f.Serial = FormalReceiptPracticeSerial;
        f.ReceiptNumber = FAmounts.ReceiptNo;
        f.Copy = FCopies > 1 ? i : 0;
        f.Addressee = addressee;
        f.Note = note;
        // The last copy takes the remainder, so the copies add up to the total: 3,333 + 3,333 +
        // 3,334.
        f.Amount = i == FCopies ? FAmount + FAmari : FAmount;
        f.TaxRate = FAmounts.TaxRate;
        f.TaxObject = taxObject.MulDiv(1, FCopies);
        f.TaxExclude = taxExclude.MulDiv(1, FCopies);
        f.TaxInclude = taxInclude.MulDiv(1, FCopies);
        f.Date = now.date();
        f.TenpoName = tenpo.TenpoName;
        f.Addr1 = tenpo.Addr1;
        f.Addr2 = tenpo.Addr2;
        f.TelNo = tenpo.TelNo;
        f.RegistrationNo = u"事業者登録番号:"_s + tenpo.RegistrationNo;
        FPrinted.push_back(f);
    }

    auto* receipts = FModules.Find<TReceiptModule>();
    {
        // The audit record and the copies' numbers are one unit: a failure leaves neither.
        TTransactionScope scope(FModules.Database());
        QString audit = AnsiFormat(u"ﾚｼｰﾄ番号:%d 金額:%.0n"_s, {FAmounts.ReceiptNo, FAmount});
        if (!addressee.isEmpty()) audit += u" ["_s + addressee + u']';
        if (FCopies > 1) audit += u" 割り勘発行:"_s + QString::number(FCopies);
        FModules.Reigai().SaveReigaiInfo(now, FormalReceiptAuditCode, audit);
        // Every copy gets a log entry and thus a serial of its own, written back into FPrinted
        // before the texts are made.
        if (!practice && receipts)
            for (TFormalReceipt& f : FPrinted)
                f.Serial = receipts->AddReceiptReisuueLog(FAmounts.ReceiptNo, now, total, FAmount, 0);
        scope.Commit();
    }
    // Printing follows the commit, so a failed booking puts no receipt on paper.
    auto* host = FModules.Find<TDeviceHost>();
    if (receipts && host)
        for (const TFormalReceipt& f : FPrinted)
            receipts->PrintReceipt(FormalReceiptText(f, receipts->Text(), host->PaperCutStr(0)), true);
    return true;
}
