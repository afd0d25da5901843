/*
 * Serves rows from a vector through the dataset interface, so expressions and reports can run
 * without a database. Callers fill Rows directly, and a single index, Current, drives navigation,
 * Eof and FieldValue. Its range under navigation is 0 to the row count, where the count itself
 * means past the end.
 */
#pragma once
// A dataset of rows held in memory, for expressions over fields and for report runs.
#include "reportengine/BRDataSet.h"

#include <algorithm>
#include <vector>

class TMemoryDataSet : public TBRDataSet {
public:
    struct TField {
        QString Name;
        TBRFieldType Type;
        int Size = 0;
    };
    TMemoryDataSet(const QString& Name, std::vector<TField> Fields) : FName(Name), FFields(std::move(Fields)) {}

    // Each row needs one value for each field, in the order of the constructor's list; nothing
    // checks this.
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
    int FieldCount() const override { return int(FFields.size()); }
    QString FieldName(int Field) const override { return FFields[size_t(Field)].Name; }
    TBRFieldType FieldType(int Field) const override { return FFields[size_t(Field)].Type; }
    QVariant FieldValue(int Field) const override
    {
        // Past the end or with no rows the value is an invalid QVariant; the field index itself is
        // not checked.
        return Current < int(Rows.size()) ? Rows[size_t(Current)][size_t(Field)] : QVariant();
    }
    int FieldSize(int Field) const override { return FFields[size_t(Field)].Size; }
    int RecordCount() const override { return int(Rows.size()); }
    bool Active() const override { return Open; }
    void First() override { Current = 0; }
    void Next() override { Current = std::min(Current + 1, int(Rows.size())); }
    void Prior() override { Current = std::max(Current - 1, 0); }
    // With no rows this stays at 0, where Eof is already true.
    void Last() override { Current = std::max(int(Rows.size()) - 1, 0); }
    bool Eof() const override { return Current >= int(Rows.size()); }
    // Only reported by Active; navigation and reading ignore it.
    bool Open = true;

private:
    QString FName;
    std::vector<TField> FFields;
};

// A dataset "Data" of count rows whose one integer field "No" counts from 1.
inline TMemoryDataSet NumberedRows(int count)
{
    TMemoryDataSet data(QStringLiteral("Data"), {{QStringLiteral("No"), TBRFieldType::ftInteger, 0}});
    for (int i = 1; i <= count; ++i)
        data.Rows.push_back({i});
    return data;
}
