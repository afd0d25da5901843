/*
 * Reads properties from a QObject through Property, whose invalid QVariant stands for a null
 * object or an unknown name.
 */
#include "reportengine/PublishedProp.h"

#include <QObject>
#include <QVariant>

namespace {

QVariant Property(const QObject* Component, const QString& PropName)
{
    return Component ? Component->property(PropName.toUtf8().constData()) : QVariant();
}

} // namespace

bool HasPublishedProp(const QObject* Component, const QString& PropName) { return Property(Component, PropName).isValid(); }

bool BoolPublishedProp(const QObject* Control, const QString& PropName)
{
    const QVariant value = Property(Control, PropName);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Other types count through their conversion to int: 1 or the text "1" gives true, 2 or the
    // text "true" gives false.
    bool ok = false;
    return value.toInt(&ok) == 1 && ok;
}

QString StrPublishedProp(const QObject* Component, const QString& PropName)
{
    const QVariant value = Property(Component, PropName);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
