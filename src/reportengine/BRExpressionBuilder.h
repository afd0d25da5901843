#pragma once
// The expression builder: edits one expression, inserts database fields, functions with
// their arguments, variables and operators at the cursor, and tries the expression out.
// The pages (fields, functions, parameters, variables) take the dialog's place in turn; the
// rules are TBRExpressionBuilderModel's, the dialog only shows and collects.
#include "reportengine/BRExpressionBuilderModel.h"

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TWordWrapEdit;

class TBRExpressionBuilder : public QDialog {
    Q_OBJECT
public:
    TBRExpressionBuilder(QWidget* Parent, TBRDataSetList Datasets, TBREvEnvironment* LocalEnvironment);

    // Runs the dialog on Expression (all of it selected); true on OK.
    bool Execute(const QString& Heading, QString& Expression);

private:
    QWidget* MakeMainPage();
    QWidget* MakeDataFieldPage();
    QWidget* MakeFunctionPage();
    QWidget* MakeFuncParamsPage();
    QWidget* MakeVariablePage();
    void ShowPage(QWidget* Page);
    void Insert(const QString& Text);
    void TakeEditText();
    void FillFields();
    void FillFunctions();
    void ShowFunction();
    void ContinueFunction();
    void ConfirmParameters();
    void ShowVariable();
    void ModifyVariables();
    const TBRLibraryEntry* SelectedFunction() const;

    TBRExpressionBuilderModel FModel;
    TBREvEnvironment* FLocalEnvironment;
    QStackedWidget* FPages;
    QWidget *MainPage, *DataFieldPage, *FunctionPage, *FuncParamsPage, *VariablePage;
    QLabel* Heading;
    TWordWrapEdit* Expr;
    QListWidget *AvailableDatasets, *AvailableFields, *Categories, *AvailableFunc, *AvailableVariables;
    QLabel *FuncName, *FuncDescription, *CopyFuncName, *CopyFuncDescription, *VariableValue;
    QScrollArea* FuncParamSB;
    std::vector<QLineEdit*> FParamEdits;
    std::vector<const TBRLibraryEntry*> FShownFunctions;
};

// Runs the builder over Expression. On OK, Expression becomes the edited text without line
// breaks and the result is true; otherwise Expression is emptied and the result is false.
// Heading: the caption above the field ("Enter expression:" when empty).
bool ExecuteExpressionBuilder(QWidget* Parent, const QString& Heading, QString& Expression, TBRDataSetList Datasets,
                              TBREvEnvironment* LocalEnvironment);
