#pragma once
// Text controls with a value of their own: a field of the current record (with an optional
// number or date mask), and system values (time, date, page number, title, record counts).
#include "reportengine/BRLabel.h"

class TBRDataSet;

class TBRDBText : public TBRCustomLabel {
public:
    TBRDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TBRDataSet* Value) { FDataSet = Value; }
    QString DataField() const { return FDataField; }
    // Also the caption, until a run prints values.
    void SetDataField(const QString& Value);
    // A FormatFloat mask for numbers, a FormatDateTime mask for dates and times.
    QString Mask;

    bool IsCaptionBased() const override { return !IsMemo; }
    bool ExpandsBand() const override { return true; }
    void PreparePrinting() override;
    void PrintAt(int OfsX, int OfsY) override;
    void UnPreparePrinting() override;
    void GetExpandedHeight(double& NewHeight) override;
    void GetFieldString(QString& DataStr) override;

private:
    // The field's text for the current record; memo fields fill the lines instead.
    void FieldText(QString& Text, bool Printing);

    TBRDataSet* FDataSet = nullptr;
    QString FDataField;
    int FieldNo = -1;
    bool FieldOK = false;
    bool IsMemo = false;
};

enum class TBRSysDataType { brsTime, brsDate, brsDateTime, brsPageNumber, brsReportTitle, brsDetailCount, brsDetailNo };

class TBRSysData : public TBRCustomLabel {
public:
    TBRSysData();
    TBRSysDataType Data() const { return FData; }
    void SetData(TBRSysDataType Value);
    // Printed before the value.
    QString Text() const { return FText; }
    void SetText(const QString& Value);

    void PrintAt(int OfsX, int OfsY) override;

private:
    void DesignCaption();

    TBRSysDataType FData = TBRSysDataType::brsTime;
    QString FText;
};
