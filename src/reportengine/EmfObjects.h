#pragma once
// Pens, brushes, fonts and colours in their enhanced-metafile forms (LOGPEN, LOGBRUSH32,
// LOGFONTW, COLORREF) and back.
#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPen>

class QPaintDevice;

uint32_t ColorRef(const QColor& Color);
QColor FromColorRef(uint32_t Ref);

constexpr int LogPenSize = 16;
constexpr int LogBrushSize = 12;
constexpr int LogFontSize = 92;

QByteArray LogPen(const QPen& Pen);
QPen PenFromLog(const char* Data);
QByteArray LogBrush(const QBrush& Brush);
QBrush BrushFromLog(const char* Data);
// The font's em height in pixels of Device, negative as GDI writes a character height.
QByteArray LogFont(const QFont& Font, const QPaintDevice* Device);
QFont FontFromLog(const char* Data);
