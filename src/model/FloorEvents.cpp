/*
 * Hands the parent to QObject; moc generates the signal bodies.
 */
#include "model/FloorEvents.h"

TFloorEvents::TFloorEvents(QObject* parent) : QObject(parent) {}
