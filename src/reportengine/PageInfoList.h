#pragma once
// Page links: per report page, the rectangles where printable controls were printed, with
// the control's name, class, record and text, so that the preview can tell which control is
// under the mouse. Collected only when a report asks for them.
#include <QString>
#include <memory>
#include <vector>

struct TPageItemRec {
    QString controlname;
    QString controlclass;
    int recordnumber = 0;
    // The rectangle printed into, in pixels of the page canvas.
    double left = 0, top = 0, width = 0, height = 0;
    QString textcontent;
};

class TBRLinkPage {
public:
    int pagenumber = 0;

    // Item N counted from 0, or none.
    const TPageItemRec* getItemRec(int N) const;
    void addItemRec(TPageItemRec Item);
    const TPageItemRec* FindItemByControlandRecord(const QString& ContName, int RecNum) const;
    // The first item added whose rectangle holds the point strictly inside.
    const TPageItemRec* HitTest(int Px, int Py) const;
    int Count() const { return int(linkitems.size()); }

private:
    std::vector<TPageItemRec> linkitems;
};

class TBRPageInfoList {
public:
    // Entry N holds report page N; entry 0 the items collected before page 1 began.
    TBRLinkPage* getPageRec(int N) const;
    void addPageRec(std::unique_ptr<TBRLinkPage> Page);
    // Empties the list before a run.
    void Initialise() { pilist.clear(); }
    int Count() const { return int(pilist.size()); }

private:
    std::vector<std::unique_ptr<TBRLinkPage>> pilist;
};
