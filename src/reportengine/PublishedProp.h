#pragma once
// Looking up a control's properties by name, as the extended bands and expression functions
// do: the properties a class declares and those set on the object at run time both count.
#include <QString>

class QObject;

bool HasPublishedProp(const QObject* Component, const QString& PropName);
// True only for a property of that name whose value is true (or 1).
bool BoolPublishedProp(const QObject* Control, const QString& PropName);
// The string property's value; empty when there is none.
QString StrPublishedProp(const QObject* Component, const QString& PropName);
