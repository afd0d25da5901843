#pragma once
// The casts a picker lists: code, rank, name and the tick of the multi-selection. The cast
// and staff picker fills it; its callers read it (after a multi-selection, the ticked ones).

#include "model/LateInEarlyOut.h"   // TOwningList

#include <QString>

class TCompanionData {
public:
    int Code = 0;
    int RankNo = 0;
    QString Name;
    bool Selected = false;
};

class TCompanionList : public TOwningList<TCompanionData> {
public:
    // Appends a cast, not ticked; returns its index.
    int AddItem(int code, int rankNo, const QString& name);

protected:
    QString RangeMessage(int index) const override;
};
