#pragma once
// "会員抽出結果リスト": the members a search found on A4 portrait, in the search's order, two
// lines a member (number, name, postal code and address; sex, reading, telephone, birth,
// registration, visits, points and the last visit), with the time of printing at the top of
// every page and the page number at the foot. Nothing prints for an empty result. The members
// are read as the pages are laid out, one at a time (the search must outlive the report).
//
//     TMemberListBRForm list(members);
//     list.Preview();

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"

class TFoundMembers;

class TMemberListBRForm {
public:
    explicit TMemberListBRForm(const TFoundMembers& members);
    ~TMemberListBRForm();

    void Preview();

    TBandReport BandReport1;

private:
    TBRStreamDataSet FRows;
};
