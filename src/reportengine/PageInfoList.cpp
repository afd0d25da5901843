/*
 * Keeps the items printed on each page and finds them again by index, by control and record, or by
 * point; the searches run in the order of adding and return null when nothing fits.
 */
#include "reportengine/PageInfoList.h"

// The pointer leads into the vector, so a later addItemRec may invalidate it.
const TPageItemRec* TBRLinkPage::getItemRec(int N) const
{
    return N >= 0 && N < Count() ? &linkitems[size_t(N)] : nullptr;
}

void TBRLinkPage::addItemRec(TPageItemRec Item) { linkitems.push_back(std::move(Item)); }

const TPageItemRec* TBRLinkPage::FindItemByControlandRecord(const QString& ContName, int RecNum) const
{
    for (const TPageItemRec& item : linkitems)
        if (item.controlname == ContName && item.recordnumber == RecNum)
            return &item;
    return nullptr;
}

const TPageItemRec* TBRLinkPage::HitTest(int Px, int Py) const
{
    // With left 10 and width 5, x from 11 to 14 hits.
    for (const TPageItemRec& item : linkitems)
        if (item.left < Px && Px < item.left + item.width && item.top < Py && Py < item.top + item.height)
            return &item;
    return nullptr;
}

TBRLinkPage* TBRPageInfoList::getPageRec(int N) const
{
    return N >= 0 && N < Count() ? pilist[size_t(N)].get() : nullptr;
}

void TBRPageInfoList::addPageRec(std::unique_ptr<TBRLinkPage> Page) { pilist.push_back(std::move(Page)); }
