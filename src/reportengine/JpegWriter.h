#pragma once
// Writes a picture as a JPEG file through libjpeg.
#include <QImage>
#include <QString>

// False, with the reason in Error, when the file cannot be written.
bool WriteJpeg(const QImage& Picture, const QString& FileName, int Quality, QString& Error);
