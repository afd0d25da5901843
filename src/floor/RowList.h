#pragma once
// A read-only list of rows as the floor's screens show them: whole rows selected one at a time,
// no row headers, no horizontal scrolling, the column titles measured once until they, the font
// or the style change. Each screen sizes its columns itself.

#include <QRect>
#include <QStringList>

class QTableWidget;
class QWidget;

QTableWidget* NewRowList(QWidget* parent, const QString& name, const QStringList& titles, const QRect& at);
