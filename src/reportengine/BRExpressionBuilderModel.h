#pragma once
// What the expression builder does, without its window: the expression text with its
// selection and the insertions at the cursor, the datasets, functions and variables it
// offers, the text of a function call, and the trial evaluation of the expression.
#include "reportengine/Evaluator.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TBRLibraryEntry;

class TBRExpressionBuilderModel {
public:
    // Datasets: offered in that order; LocalEnvironment: the report's, or none.
    TBRExpressionBuilderModel(TBRDataSetList Datasets, TBREvEnvironment* LocalEnvironment);

    // The expression, all of it selected.
    void SetExpression(const QString& Value);
    const QString& Text() const { return FText; }
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    void SetSelection(int Start, int Length);
    // Replaces the selection; the cursor goes behind the text with nothing selected.
    void Insert(const QString& Value);
    // An operator button: a blank, its caption and a blank.
    void InsertOperator(const QString& Caption) { Insert(u' ' + Caption + u' '); }
    void Clear()
    {
        FText.clear();
        FSelStart = FSelLength = 0;
    }
    // The expression as the caller gets it: every line break removed.
    QString Result() const;

    const TBRDataSetList& Datasets() const { return FDatasets; }
    // "Dataset.Field", or empty without a dataset or field.
    static QString FieldText(const TBRDataSet* DataSet, int Field);

    // The function categories: "All" first, then category n for the data code's digit n.
    static QStringList Categories();
    static std::vector<const TBRLibraryEntry*> Functions(int Category);
    // The description split at its first "|": the syntax, then what the function does.
    static QString FunctionSyntax(const TBRLibraryEntry& Entry);
    static QString FunctionDescription(const TBRLibraryEntry& Entry);
    // The argument letters of the data code (B logical, N numeric, S text, V any value).
    static QString ArgumentLetters(const TBRLibraryEntry& Entry);
    // "Argument %d - numeric value" and the like, for argument Number (from 1).
    static QString ArgumentCaption(QChar Letter, int Number);
    // Name(p1,p2,...): a separator only where text is already joined, so an empty first
    // parameter disappears; a function without arguments is its bare name.
    static QString FunctionCall(const TBRLibraryEntry& Entry, const QStringList& Parameters);

    // The local environment's names, then the global one's.
    QStringList VariableNames() const;
    // The expression of a name, the local entry first.
    QString VariableValue(const QString& Name) const;

    // Evaluates the expression: "There are no errors. The result is : " and the value, or
    // "ERROR: " and the evaluator's message.
    QString Validate() const;

private:
    QString FText;
    int FSelStart = 0;
    int FSelLength = 0;
    TBRDataSetList FDatasets;
    TBREvEnvironment* FLocal;
};
