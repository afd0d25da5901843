#pragma once
// The LZW code of the PDF filter LZWDecode: codes of 9 to 12 bits, most significant bit
// first, clear code 256, end code 257, the width growing one code early (EarlyChange 1).
#include <QByteArray>

// Codes the whole of Source and appends the code stream to Dest.
void LZWEncode(const QByteArray& Source, QByteArray& Dest);

// Decodes the code stream in Source up to its end code and appends the bytes to Dest.
// Throws EBRError "LZWDecode: End of stream" when Source ends first and
// "LZWDecode: code>=idxCodeTable" for a code not yet in the table; what was decoded
// until then stays in Dest.
void LZWDecode(const QByteArray& Source, QByteArray& Dest);
