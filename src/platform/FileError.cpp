/*
 * Maps an errno value to a short reason for the staff, with related codes sharing one text, and to
 * the C library's message for the log.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

QString FileErrorReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return u"書き込みの権限がありません"_s;
    case ENOSPC:
    case EDQUOT:
        return u"ディスクの空きがありません"_s;
    case EROFS:
        return u"読み取り専用の場所です"_s;
    case ENOENT:
    case ENOTDIR:
        return u"フォルダがありません"_s;
    case EISDIR:
        return u"同じ名前のフォルダがあります"_s;
    case ETXTBSY:
    case EBUSY:
        return u"ファイルが使用中です"_s;
    case EIO:
        return u"ディスクの読み書きに失敗しました"_s;
    default:
        return u"原因不明のエラーです"_s;
    }
}

// strerror may reuse its buffer, so the text is copied into a QString at once.
QString FileErrorCause(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
