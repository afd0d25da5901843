/*
 * Copies a query's whole result into memory and moves a row index over the copy. Open reads the
 * field list first and then the rows, and closes the query, so later calls no longer touch it. The
 * index runs from 0 to the row count, where the count itself means end of data.
 */
#include "reportengine/BRQueryDataSet.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace {

TBRFieldType TypeOf(TQuery::TColumnKind Kind)
{
    using enum TQuery::TColumnKind;
    switch (Kind) {
    case ckText: return TBRFieldType::ftWideString;
    case ckSmallint: return TBRFieldType::ftSmallint;
    case ckInteger: return TBRFieldType::ftInteger;
    case ckBigint: return TBRFieldType::ftLargeint;
    case ckScaled: return TBRFieldType::ftBCD;
    case ckFloat: return TBRFieldType::ftFloat;
    case ckDate: return TBRFieldType::ftDate;
    case ckTime: return TBRFieldType::ftTime;
    case ckTimeStamp: return TBRFieldType::ftDateTime;
    case ckBoolean: return TBRFieldType::ftBoolean;
    case ckTextBlob: return TBRFieldType::ftMemo;
    case ckBlob: return TBRFieldType::ftBlob;
    case ckOther: break;
    }
    // Column kinds without a counterpart end up here as ftUnknown, and the field stays in the
    // list.
    return TBRFieldType::ftUnknown;
}

} // namespace

TBRQueryDataSet::TBRQueryDataSet(const QString& Name, TQuery& Query) : FName(Name), FQuery(Query) {}

void TBRQueryDataSet::Open()
{
    FFields.clear();
    FRows.clear();
    FQuery.Open();
    const int count = FQuery.FieldCount();
    for (int i = 0; i < count; ++i)
        FFields.push_back({FQuery.Field(i).Name(), TypeOf(FQuery.ColumnKind(i))});
    while (FQuery.Next()) {
        std::vector<QVariant> row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(FQuery.Field(i).AsVariant());
        FRows.push_back(std::move(row));
    }
    FQuery.Close();
    FCurrent = 0;
    FActive = true;
}

// The field list stays, so names and types can still be looked up until the next Open.
void TBRQueryDataSet::Close()
{
    FRows.clear();
    FActive = false;
}

int TBRQueryDataSet::FindField(const QString& Name) const
{
    for (size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant TBRQueryDataSet::FieldValue(int Field) const
{
    // Past the last row, or with no rows, the result is an invalid QVariant. Field is not checked,
    // so a -1 from FindField must not be passed on.
    return FCurrent < int(FRows.size()) ? FRows[size_t(FCurrent)][size_t(Field)] : QVariant();
}

// With three rows Next stops at 3, which is Eof, and Prior then returns to row 2, the last one.
void TBRQueryDataSet::Next() { FCurrent = std::min(FCurrent + 1, int(FRows.size())); }
void TBRQueryDataSet::Prior() { FCurrent = std::max(FCurrent - 1, 0); }
void TBRQueryDataSet::Last() { FCurrent = std::max(int(FRows.size()) - 1, 0); }
