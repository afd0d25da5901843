#pragma once
// TDateEditJP bound to a date field of the record a screen edits. The field's date is shown
// (a null field as the blank date); typing a digit, Backspace or Delete, or choosing an era,
// starts editing the record first, and nothing can be changed while the record cannot be
// edited. Esc shows the stored value again. Leaving the control writes a changed date into the
// field (null for the blank date); when the record refuses it the error is shown and the focus
// comes back.

#include "app/controls/DBFieldLink.h"
#include "app/controls/DateEditJP.h"

class TDBDateEditJP : public TDateEditJP {
    Q_OBJECT
public:
    explicit TDBDateEditJP(QWidget* parent = nullptr);
    ~TDBDateEditJP() override;

    // The field shown and written; the control is read-only while the link is missing or its
    // dataset cannot be modified.
    void SetDataLink(TDBFieldLink link);
    // The record moved or its field changed: shows the field, forgetting edits not written.
    void DataChange();
    // The date was changed since the field was last shown or written.
    bool Modified() const { return FModified; }
    // Writes a changed date into the field (null for the blank date); errors reach the caller.
    void UpdateRecord();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the record into edit mode unless it is already; false when it cannot be edited.
    bool StartEdit();
    void DateChanged();
    void FocusChanged(QWidget* old, QWidget* now);

    TDBFieldLink FLink;
    bool FShowing = false;       // the field is being shown: no edit of the user's
    bool FModified = false;
};
