/*
 * Compresses a QImage into a JPEG file and turns libjpeg's errors into a false result with a
 * message. The picture becomes 24-bit RGB first, then its rows go to the library one at a time. A
 * libjpeg error jumps out of the library and back into WriteJpeg, which cleans up and deletes the
 * partial file.
 */
#include "reportengine/JpegWriter.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg ends the process on an error unless the error handler jumps back out.
struct TJpegError {
    // Must stay the first member: libjpeg knows just this part, and OnJpegError casts its address
    // back to the whole TJpegError.
    jpeg_error_mgr Manager;
    std::jmp_buf Back;
    char Message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr Info)
{
    auto* error = reinterpret_cast<TJpegError*>(Info->err);
    Info->err->format_message(Info, error->Message);
    std::longjmp(error->Back, 1);
}

} // namespace

bool WriteJpeg(const QImage& Picture, const QString& FileName, int Quality, QString& Error)
{
    const QImage rgb = Picture.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) {
        Error = QStringLiteral("no picture");
        return false;
    }
    FILE* file = std::fopen(QFile::encodeName(FileName).constData(), "wb");
    if (!file) {
        Error = QStringLiteral("%1 cannot be created").arg(FileName);
        return false;
    }
    jpeg_compress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJpegError;
    // Zero on the first pass; OnJpegError lands here again with 1. As info starts zeroed, it can
    // be destroyed even if jpeg_create_compress failed.
    if (setjmp(error.Back)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        QFile::remove(FileName);
        Error = QString::fromLocal8Bit(error.Message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool closed = std::fclose(file) == 0;
    if (!closed)
        Error = QStringLiteral("%1 could not be written").arg(FileName);
    return closed;
}
