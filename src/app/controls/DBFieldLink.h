#pragma once
// How a data-aware control reaches the one field it shows of the record its screen edits. The
// dataset lives with the screen, above the frame, so the screen hands the control these
// operations; a control without them shows nothing and takes no input.

#include <QVariant>
#include <functional>

struct TDBFieldLink {
    // The field's value; a null QVariant for a null field.
    std::function<QVariant()> Value;
    // Writes the field of the record being edited; throws when the record refuses it.
    std::function<void(const QVariant&)> SetValue;
    // The dataset can be modified at all.
    std::function<bool()> CanModify;
    // The record is being edited.
    std::function<bool()> Editing;
    // Starts editing the record; false when it cannot.
    std::function<bool()> Edit;

    bool Bound() const { return Value && SetValue && CanModify && Editing && Edit; }
};
