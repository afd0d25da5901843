#pragma once
// A dataset of rows held in memory, for expressions over fields.
#include "reportengine/BRDataSet.h"

#include <vector>

class TMemoryDataSet : public TBRDataSet {
public:
    struct TField {
        QString Name;
        TBRFieldType Type;
        int Size = 0;
    };
    TMemoryDataSet(const QString& Name, std::vector<TField> Fields) : FName(Name), FFields(std::move(Fields)) {}

    std::vector<std::vector<QVariant>> Rows;
    int Current = 0;

    QString Name() const override { return FName; }
    int FindField(const QString& Name) const override
    {
        for (size_t i = 0; i < FFields.size(); ++i)
            if (FFields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    QString FieldName(int Field) const override { return FFields[size_t(Field)].Name; }
    TBRFieldType FieldType(int Field) const override { return FFields[size_t(Field)].Type; }
    QVariant FieldValue(int Field) const override { return Rows[size_t(Current)][size_t(Field)]; }
    int FieldSize(int Field) const override { return FFields[size_t(Field)].Size; }
    int RecordCount() const override { return int(Rows.size()); }

private:
    QString FName;
    std::vector<TField> FFields;
};
