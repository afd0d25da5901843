#pragma once
// The environment editor: lists the named expressions of the report's environment or of the
// process-wide one, and adds, renames, changes and deletes them. The rules are
// TBREnvironmentEditorModel's; the dialog only shows and collects.
#include "reportengine/BREnvironmentEditorModel.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

class TBREnvironmentEditor : public QDialog {
    Q_OBJECT
public:
    // Datasets: what the expression builder offers from here.
    TBREnvironmentEditor(QWidget* Parent, TBREvEnvironment* Environment, bool AllowGlobal, TBRDataSetList Datasets);
    void Execute() { exec(); }

private:
    void FillGrid();
    void CellChanged(int Row, int Column);
    void EditRow();
    void StartNewEntry();
    void EndNewEntry(bool Ok);

    TBREnvironmentEditorModel FModel;
    TBRDataSetList FDatasets;
    TBREvEnvironment* FEnvironment;
    QStackedWidget* FPages;
    QGroupBox* AvailableGB;
    QGroupBox* NewEntryGB;
    QTableWidget* UDFGrid;
    QRadioButton *LocalCB, *GlobalCB;
    QLineEdit *Name, *Expression;
    bool FFilling = false;
};

// Shows the editor over Environment (none: only the global environment, the local choice
// disabled); AllowGlobal: whether the global environment may be chosen.
void ExecuteEnvironmentEditor(QWidget* Parent, TBREvEnvironment* Environment, bool AllowGlobal, TBRDataSetList Datasets);
