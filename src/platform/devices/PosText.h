#pragma once
// The text the program hands to a receipt printer: fixed-width lines ended by line feeds,
// carrying the printer escape sequences ESC "|" … (character size "1C" to "4C", underline
// "2uC"/"0uC", bold "bC", alignment "cA"/"rA", full cut "100P", paper feed "nlF"), raw
// printer commands (the drawer kick ESC "=" … ESC "p" …) and text in any script. Here it
// becomes ESC/POS bytes with the text in Shift-JIS, or plain text for the spool folder.

#include <QByteArray>
#include <QString>

// ESC/POS bytes of one printout: initialise, Kanji mode in Shift-JIS, then the text.
// A character outside Shift-JIS prints as "?"; an escape sequence the printer lacks is left out.
QByteArray EscPosFromPosText(const QString& Text);
// The ESC/POS command that prints stored logo picture BitmapNo with alignment Align
// (1 left, 2 centre, else right); NewCommand selects the newer graphics store, which holds
// one logo only.
QByteArray EscPosLogo(int BitmapNo, int Align, bool NewCommand);
// The drawer kick on connector pin 2.
QByteArray EscPosDrawerKick();

// The printout as a person reads it: escape sequences and control characters dropped, a
// paper cut as a line of "=".
QString PlainFromPosText(const QString& Text);
