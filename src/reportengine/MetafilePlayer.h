#pragma once
// Draws an enhanced metafile with QPainter: on the preview, a printer or an image. Records it
// does not know are skipped and logged; damaged records end the playback, never read past it.
#include "reportengine/Metafile.h"

#include <QImage>
#include <QRectF>

class QPainter;

class TMetafilePlayer {
public:
    // Draws the page stretched into Target.
    static void Play(const TMetafile& Page, QPainter& Painter, const QRectF& Target);
    // The page on a white image of Size pixels.
    static QImage Render(const TMetafile& Page, QSize Size);
};
