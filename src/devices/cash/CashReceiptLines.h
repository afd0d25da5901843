#pragma once
// Pieces the cash receipts share: the left margin (four blanks on a 48-column printer, one
// otherwise), the full-width money forms, and the labelled amount lines.

#include "devices/ReceiptText.h"
#include "platform/Currency.h"

#include <QString>
#include <array>

QString ReceiptPad(const TReceiptText& Text);
// "%10.0m" of the amount in full width.
QString WideMoney10(Currency Amount);
// An amount through a money format for a text the database keeps (an audit record): the
// yen sign full-width, as the database's character set has no half-width one.
QString StoredMoney(const QString& Format, Currency Amount);
// pad + "%20s" of the label + the amount through "%10.0m" in full width + line feed.
QString LabelledAmountLine(const TReceiptText& Text, const QString& Label, Currency Amount);
// pad + "%10s   " of the denomination's name + "%4d   " of its count + its amount in full
// width + line feed, for the ten denominations in their order.
QString DenominationLines(const TReceiptText& Text, const std::array<int, 10>& Counts);
