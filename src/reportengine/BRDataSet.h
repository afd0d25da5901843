#pragma once
// A dataset as reports read it: named, with typed fields of the current record, walked
// forward (and one step back for group footers). The report's data sources (query results,
// work tables) implement it.
#include <QString>
#include <QVariant>

enum class TBRFieldType {
    ftString, ftWideString, ftInteger, ftSmallint, ftLargeint, ftWord, ftBCD, ftFMTBcd, ftFloat, ftCurrency,
    ftBoolean, ftDate, ftTime, ftDateTime, ftTimeStamp, ftBlob, ftMemo, ftUnknown
};

class TBRDataSet {
public:
    virtual ~TBRDataSet() = default;
    virtual QString Name() const = 0;
    // The field's position, -1 when the dataset has no field of that name (any case).
    virtual int FindField(const QString& Name) const = 0;
    // Fields are numbered from 0 in their order.
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int Field) const = 0;
    virtual TBRFieldType FieldType(int Field) const = 0;
    // The current record's value; a null QVariant for NULL.
    virtual QVariant FieldValue(int Field) const = 0;
    // Declared size (characters for text fields).
    virtual int FieldSize(int Field) const = 0;
    virtual int RecordCount() const = 0;

    // Closed datasets are not walked: a report prints its empty form instead.
    virtual bool Active() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    // Past the last record (at once for an empty dataset).
    virtual bool Eof() const = 0;
};
