#pragma once
// The text as the printer's code page (CP932) holds it, the form the print queues and the
// receipt journal store: the yen sign of the currency format becomes the backslash (the byte
// 0x5C the printer prints as a yen sign), a character the code page lacks "?". The database's
// own character set holds every character of the result, so no printout fails to be stored.

#include "platform/JapaneseText.h"

inline QString ToPrinterText(const QString& Text) { return FromShiftJis(ToShiftJis(Text)); }

// A stored printer text as the printer prints it, for a page that shows it on A4: the
// backslash is the printer's yen sign.
inline QString PrintedText(QString Text) { return Text.replace(u'\\', u'\u00a5'); }
