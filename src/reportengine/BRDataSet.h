#pragma once
// A dataset as report expressions read it: named, with typed fields of the current record.
// The report's data sources (query results, work tables) implement it.
#include <QString>
#include <QVariant>

enum class TBRFieldType {
    ftString, ftWideString, ftInteger, ftSmallint, ftLargeint, ftWord, ftBCD, ftFMTBcd, ftFloat, ftCurrency,
    ftBoolean, ftDate, ftTime, ftDateTime, ftTimeStamp, ftBlob, ftUnknown
};

class TBRDataSet {
public:
    virtual ~TBRDataSet() = default;
    virtual QString Name() const = 0;
    // The field's position, -1 when the dataset has no field of that name (any case).
    virtual int FindField(const QString& Name) const = 0;
    virtual QString FieldName(int Field) const = 0;
    virtual TBRFieldType FieldType(int Field) const = 0;
    // The current record's value; a null QVariant for NULL.
    virtual QVariant FieldValue(int Field) const = 0;
    // Declared size (characters for text fields).
    virtual int FieldSize(int Field) const = 0;
    virtual int RecordCount() const = 0;
};
