#pragma once
// The reason a file could not be written or read, in the system's words, from the error number
// the failing call left (errno): the staff see it, the log keeps strerror's words beside it.
//
//     if (!file.open(QIODevice::WriteOnly)) fail(u"ファイルを書き込めませんでした（"_s + FileErrorReason(errno) + u"）"_s);

#include <QString>

// "書き込みの権限がありません", "ディスクの空きがありません", … ; "原因不明のエラーです" for the rest.
QString FileErrorReason(int error);
// strerror's words for the log.
QString FileErrorCause(int error);
