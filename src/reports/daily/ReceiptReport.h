#pragma once
// The frame every daily report on the receipt printer is built in: the header (title, store
// centred, the date in full width centred), lines ended by a line feed, separators of the
// printer's width, the amount, quantity and value lines of 48 or 42 columns (any width other
// than 48 takes the 42 form; widths are Shift-JIS bytes), and the paper cut at the end. The
// same lines shown on a screen (Memo) leave out the header, the empty lines and the line feeds.
//
//     TReceiptReport r(receipts.Text());
//     r.Header(u"売上総括日報"_s, store, day).Empty();
//     r.Amount(u"組数"_s, Currency(3)).Separator();
//     receipts.PrintReceipt(r.Finished(host.PaperCutStr(0)), true);

#include "devices/ReceiptText.h"
#include "platform/Currency.h"

#include <QDate>
#include <QStringList>

class TReceiptReport {
public:
    enum TMode { Receipt, Memo };
    explicit TReceiptReport(const TReceiptText& text, TMode mode = Receipt);

    bool Wide() const { return FText.CharCount() == 48; }
    TMode Mode() const { return FMode; }
    const TReceiptText& Text() const { return FText; }

    // The title block, the store and the date ("%4d年%2d月%2d日" in full width), each centred.
    TReceiptReport& Header(const QString& title, const QString& storeName, const QDate& day);
    // The title block alone and a line feed, for the reports without the store and date lines.
    TReceiptReport& Title(const QString& title);
    TReceiptReport& Line(const QString& line);
    // An empty line (none on a memo).
    TReceiptReport& Empty();
    TReceiptReport& Separator();
    // "%-28.28s%20s" / "%-22.22s%20s": label, the amount text.
    TReceiptReport& Amount(const QString& label, const Currency& amount);
    // "%-22.22s %2d枚 %20.20s" / "%-20.20s %2d枚 %16.16s": label, quantity, the amount text.
    TReceiptReport& Quantity(const QString& label, qint64 quantity, const Currency& amount);
    // The label in 28 / 22 columns and a value text in 20.
    TReceiptReport& Value(const QString& label, const QString& value);

    // A receipt: the lines so far. A memo: its lines without line feeds.
    QString Result() const;
    QStringList Lines() const { return FLines; }
    // The receipt's text with the paper cut appended.
    QString Finished(const QString& paperCut) const { return Result() + paperCut; }

    // An amount in whole yen with thousands separators, in full width ("１２，３４５").
    static QString AmountText(const Currency& amount);

private:
    TReceiptText FText;
    TMode FMode;
    QString FHeader;
    QStringList FLines;
};
