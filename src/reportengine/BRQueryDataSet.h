#pragma once
// A query's result as a report dataset: Open runs the query and keeps its rows, which the
// report then walks forward and, for group footers, a step back.
#include "reportengine/BRDataSet.h"

#include <vector>

class TQuery;

class TBRQueryDataSet : public TBRDataSet {
public:
    // The query is not owned; its parameters are set by the caller before Open.
    TBRQueryDataSet(const QString& Name, TQuery& Query);

    void Open();
    void Close();

    QString Name() const override { return FName; }
    int FindField(const QString& Name) const override;
    int FieldCount() const override { return int(FFields.size()); }
    QString FieldName(int Field) const override { return FFields[size_t(Field)].Name; }
    TBRFieldType FieldType(int Field) const override { return FFields[size_t(Field)].Type; }
    QVariant FieldValue(int Field) const override;
    int FieldSize(int Field) const override { return 0; }
    int RecordCount() const override { return int(FRows.size()); }
    bool Active() const override { return FActive; }
    void First() override { FCurrent = 0; }
    void Next() override;
    void Prior() override;
    void Last() override;
    bool Eof() const override { return FCurrent >= int(FRows.size()); }

private:
    struct TFieldDef {
        QString Name;
        TBRFieldType Type;
    };
    QString FName;
    TQuery& FQuery;
    std::vector<TFieldDef> FFields;
    std::vector<std::vector<QVariant>> FRows;
    int FCurrent = 0;
    bool FActive = false;
};
