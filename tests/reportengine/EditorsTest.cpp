// The expression builder, the environment editor and the control editors: their rules
// without a window, then the dialogs driven as a report designer would.
#include "reportengine/BREnvironmentEditor.h"
#include "reportengine/BREnvironmentEditorModel.h"
#include "reportengine/BRExpressionBuilder.h"
#include "reportengine/BRExpressionBuilderModel.h"
#include "reportengine/BRPrintableEditor.h"

#include "MemoryDataSet.h"
#include "reportengine/BRExpr.h"
#include "reportengine/BRLabel.h"
#include "reportengine/FunctionLibrary.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Checks the report designer's editing tools on two levels. The model and control editor tests
// call the classes directly and compare the texts they return with the state of the edited object.
// The screen tests open the real dialogs through DriveModal, which takes the call that opens a
// dialog and a list of steps; the steps find widgets by object name and click or type into them.
// Entry supplies library functions to the model tests: it searches the full list by exact name,
// returns a reference to the library's own entry and throws on an unknown name, so a caller has
// nothing to check.
const TBRLibraryEntry& Entry(const QString& Name)
{
    for (const TBRLibraryEntry* e : TBRExpressionBuilderModel::Functions(0))
        if (e->Name == Name)
            return *e;
    throw std::runtime_error("no such function");
}

TEST(ExpressionBuilderModelTest, InsertionsReplaceTheSelectionAndLeaveTheCursorBehind)
{
    TBRExpressionBuilderModel model({}, nullptr);
    model.SetExpression(QStringLiteral("old"));
    model.Insert(QStringLiteral("1"));   // the whole text was selected
    EXPECT_EQ(model.Text(), QStringLiteral("1"));
    // Insert adds no blanks of its own, as the bare "Or" further down shows, so both blanks in "1
    // And 2" come from InsertOperator.
    model.InsertOperator(QStringLiteral("And"));
    model.Insert(QStringLiteral("2"));
    EXPECT_EQ(model.Text(), QStringLiteral("1 And 2"));
    // Offsets count from 0: in "1 And 2" the three characters from offset 2 are "And".
    model.SetSelection(2, 3);   // "And"
    model.Insert(QStringLiteral("Or"));
    EXPECT_EQ(model.Text(), QStringLiteral("1 Or 2"));
    // The replacement began at 2 and is two characters long, so the cursor stands at 4 with
    // nothing selected and the next insertion goes right behind it.
    EXPECT_EQ(model.SelStart(), 4);
    EXPECT_EQ(model.SelLength(), 0);
    // Typed over several lines, it comes back on one.
    model.SetExpression(QStringLiteral("1 +\n2 +\r\n3"));
    // Both kinds of line break, \n and \r\n, are dropped without a blank in their place, so "+\n2"
    // becomes "+2".
    EXPECT_EQ(model.Result(), QStringLiteral("1 +2 +3"));
}

TEST(ExpressionBuilderModelTest, FunctionCallsFieldsAndCategories)
{
    const struct { const char* Function; QStringList Parameters; const char* Call; } cases[] = {
        {"SUM", {QStringLiteral("x")}, "SUM(x)"},
        // A function without arguments is its bare name.
        {"TRUE", {}, "TRUE"},
        // A separator only where text is already joined: an empty first parameter disappears.
        {"IF", {QStringLiteral("a"), QString(), QStringLiteral("c")}, "IF(a,,c)"},
        {"IF", {QString(), QStringLiteral("b")}, "IF(b)"},
    };
    // For a, empty, c the text grows from "a" to "a," to "a,,c". For empty, b nothing is joined
    // yet when b arrives, so no separator is written and the call ends up with one argument,
    // "IF(b)".
    for (const auto& c : cases)
        EXPECT_EQ(TBRExpressionBuilderModel::FunctionCall(Entry(QString::fromLatin1(c.Function)), c.Parameters),
                  QString::fromLatin1(c.Call)) << c.Call;
    EXPECT_EQ(TBRExpressionBuilderModel::ArgumentCaption(u'N', 2), QStringLiteral("Argument 2 - numeric value"));
    EXPECT_EQ(TBRExpressionBuilderModel::FunctionSyntax(Entry(QStringLiteral("SUM"))), QStringLiteral("SUM(<X>)"));

    TMemoryDataSet sales(QStringLiteral("Sales"), {{QStringLiteral("Item"), TBRFieldType::ftString, 20}});
    EXPECT_EQ(TBRExpressionBuilderModel::FieldText(&sales, 0), QStringLiteral("Sales.Item"));
    // A null data set gives an empty text, so the caller need not check for one first.
    EXPECT_EQ(TBRExpressionBuilderModel::FieldText(nullptr, 0), QString());

    // "All" lists every function; category n those whose code begins with n.
    EXPECT_EQ(int(TBRExpressionBuilderModel::Functions(0).size()), BRFunctionLibrary().Count());
    for (int c = 1; c < TBRExpressionBuilderModel::Categories().size(); ++c)
        for (const TBRLibraryEntry* e : TBRExpressionBuilderModel::Functions(c))
            EXPECT_TRUE(e->Data.startsWith(QString::number(c))) << e->Name.toStdString();
}

TEST(ExpressionBuilderModelTest, ValidateTellsTheValueOrTheError)
{
    TBREvEnvironment local;
    // The second case below reaches 20 only if the trial looks Rate up in this environment: 10 *
    // 2.
    local.AddFunction(QStringLiteral("Rate"), QStringLiteral("10"));
    TBRExpressionBuilderModel model({}, &local);
    const struct { const char* Expression; const char* Message; } cases[] = {
        {"1/2", "There are no errors. The result is : 0.5"},
        {"Rate * 2", "There are no errors. The result is : 20"},
        {"XYZ", "ERROR: Unknown function : XYZ"},
        // An empty text is no value to show.
        {"''", "ERROR: "},
    };
    for (const auto& c : cases) {
        model.SetExpression(QString::fromLatin1(c.Expression));
        EXPECT_EQ(model.Validate(), QString::fromLatin1(c.Message)) << c.Expression;
    }
    // A prepared environment refuses changes to its expressions, as the environment editor test
    // shows, so a trial that left it prepared would block later editing.
    EXPECT_FALSE(local.Prepared()) << "validation leaves the environment as it found it";
    // The entry was added as "Rate" but is listed as "RATE": names are held in upper case, and the
    // lookup below finds it from lower case.
    EXPECT_EQ(model.VariableNames().first(), QStringLiteral("RATE"));
    EXPECT_EQ(model.VariableValue(QStringLiteral("rate")), QStringLiteral("10"));
}

TEST(EnvironmentEditorModelTest, AddsRenamesChangesAndDeletes)
{
    TBREvEnvironment local;
    // Given a local environment and false as the second argument, the model starts on the local
    // one and does not offer the global one.
    TBREnvironmentEditorModel model(&local, false);
    EXPECT_TRUE(model.ShowsLocal());
    EXPECT_FALSE(model.GlobalEnabled());
    EXPECT_TRUE(model.Add(QStringLiteral("Tax"), QStringLiteral("0.1")));
    EXPECT_FALSE(model.Add(QStringLiteral("TAX"), QStringLiteral("0.2"))) << "a name already there";
    // A name made only of blanks is refused as well, so one row remains after three attempts.
    EXPECT_FALSE(model.Add(QStringLiteral("  "), QStringLiteral("1")));
    ASSERT_EQ(model.RowCount(), 1);
    model.SetName(0, QStringLiteral("Rate"));
    EXPECT_EQ(model.Name(0), QStringLiteral("RATE"));
    EXPECT_TRUE(model.SetExpression(0, QStringLiteral("0.08")));
    EXPECT_EQ(local.ExpressionOf(0), QStringLiteral("0.08"));
    // A prepared environment may be running: the old expression stays.
    local.Prepare();
    EXPECT_FALSE(model.SetExpression(0, QStringLiteral("5")));
    // The refused change must leave the row as it was, so the model still shows 0.08 and not the
    // rejected 5.
    EXPECT_EQ(model.Expression(0), QStringLiteral("0.08"));
    local.Unprepare();
    model.Delete(0);
    EXPECT_EQ(local.Count(), 0);

    // Without an environment of its own only the global one is shown.
    TBREnvironmentEditorModel global(nullptr, false);
    EXPECT_FALSE(global.LocalEnabled());
    EXPECT_FALSE(global.ShowsLocal());
    // Compared by address: the model must hand out the one shared global environment, not a copy,
    // or edits would be lost.
    EXPECT_EQ(global.Current(), &BRGlobalEnvironment());
    // Asking for a local environment that does not exist has no effect, and the model stays on the
    // global one.
    global.ShowLocal(true);
    EXPECT_FALSE(global.ShowsLocal());
}

TEST(ControlEditorTest, ReadsAndStoresTheSettingsOrNothingOnABadNumber)
{
    TBRLabel label;
    label.SetCaption(QStringLiteral("売上"));
    label.Size().SetBoundsMM(0, 0, 40, 5);
    TBRLabelEditor editor(label);
    EXPECT_EQ(editor.ControlKindName(), QStringLiteral("Text Control"));
    // Settings returns a separate set of values, with sizes as text, so a change to it reaches the
    // label only through Apply.
    TBRControlSettings s = editor.Settings();
    EXPECT_EQ(s.Value, QStringLiteral("売上"));
    s.Value = QStringLiteral("合計");
    s.Width = QStringLiteral("abc");
    // Apply returns an error text, empty on success. It has to check the width before it stores
    // anything, or the new caption would be kept although the call failed.
    EXPECT_FALSE(editor.Apply(s).isEmpty());
    EXPECT_EQ(label.Caption(), QStringLiteral("売上")) << "a refused size leaves the caption too";
    // Only the width is put back to a valid text. The changed caption is still in s, so the next
    // Apply stores it together with the stretch flag.
    s.Width = editor.Settings().Width;
    s.Stretch = true;
    EXPECT_TRUE(editor.Apply(s).isEmpty());
    EXPECT_EQ(label.Caption(), QStringLiteral("合計"));
    EXPECT_TRUE(label.AutoStretch);

    TBRExpr expr;
    expr.SetExpression(QStringLiteral("SUM(x)"));
    expr.SetMask(QStringLiteral("#,##0"));
    TBRExprEditor exprEditor(expr);
    EXPECT_EQ(exprEditor.ControlValue(), QStringLiteral("SUM(x)"));
    TBRControlSettings e = exprEditor.Settings();
    e.Mask.clear();
    EXPECT_TRUE(exprEditor.Apply(e).isEmpty());
    EXPECT_EQ(expr.Mask(), QString()) << "an empty mask field gives an empty mask";
}

// GoogleTest builds a new fixture for each test, so each gets its own screen guard and prompt
// recorder. Members are destroyed in reverse order, so the recorder goes before the screen.
class EditorScreenTest : public ::testing::Test {
protected:
    TScreenGuard Screen;
    TPromptsInstalled Prompts;
};

// Sends a real mouse press and release, so the button's own handling runs as it would for a user.
// If the handler opens another modal dialog, this call does not return until that dialog closes.
void Click(QWidget* Dialog, const char* Name) { QTest::mouseClick(Child<QPushButton>(Dialog, QString::fromLatin1(Name)), Qt::LeftButton); }

TEST_F(EditorScreenTest, TheBuilderInsertsAnOperatorAFunctionWithItsArgumentAndAField)
{
    TMemoryDataSet sales(QStringLiteral("Sales"), {{QStringLiteral("Item"), TBRFieldType::ftString, 20},
                                                   {QStringLiteral("Amount"), TBRFieldType::ftFloat, 0}});
    QString expression = QStringLiteral("1");
    // The expression goes in as the starting text and comes back changed through the same
    // variable; the return value tells OK from Cancel.
    const bool ok = DriveModal([&] { return ExecuteExpressionBuilder(nullptr, QString(), expression, {&sales}, nullptr); },
                               {[](QWidget* w) {
                                   auto* edit = Child<QPlainTextEdit>(w, QStringLiteral("Expr"));
                                   // The model test shows that a new expression starts out wholly
                                   // selected. The cursor goes to the end first, so that the plus
                                   // is added behind "1" instead of replacing it.
                                   edit->moveCursor(QTextCursor::End);
                                   Click(w, "AddPlus");
                                   // A function takes three stages: this button leads to the list,
                                   // FunctionContinue to the argument fields, and FuncParamsOK
                                   // puts the finished call into the text.
                                   Click(w, "InsertFunctionBtn");
                                   auto* functions = Child<QListWidget>(w, QStringLiteral("AvailableFunc"));
                                   functions->setCurrentItem(functions->findItems(QStringLiteral("SUM"), Qt::MatchExactly).first());
                                   Click(w, "FunctionContinue");
                                   QTest::keyClicks(Child<QLineEdit>(w, QStringLiteral("Param1")), QStringLiteral("x"));
                                   Click(w, "FuncParamsOK");
                                   Click(w, "AddMul");
                                   Click(w, "InsertDataFieldBtn");
                                   // Rows follow the data set's field order, so row 1 is Amount.
                                   Child<QListWidget>(w, QStringLiteral("AvailableFields"))->setCurrentRow(1);
                                   Click(w, "DataFieldOK");
                                   // The parts in order are "1", " + ", "SUM(x)", " * " and
                                   // "Sales.Amount".
                                   EXPECT_EQ(edit->toPlainText(), QStringLiteral("1 + SUM(x) * Sales.Amount"));
                                   // Validation reports its outcome and leaves the builder open,
                                   // so OK still has to be clicked.
                                   Click(w, "ValidateBtn");
                                   Click(w, "OK");
                               }});
    EXPECT_TRUE(ok);
    EXPECT_EQ(expression, QStringLiteral("1 + SUM(x) * Sales.Amount"));
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    // The trial's outcome, whichever it is, goes through the prompt service.
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Info);

    // Cancel gives false and an emptied expression.
    expression = QStringLiteral("1");
    EXPECT_FALSE(DriveModal([&] { return ExecuteExpressionBuilder(nullptr, QString(), expression, {}, nullptr); },
                            {[](QWidget* w) { Click(w, "Cancel"); }}));
    // A caller that wants its old text after a cancel must keep its own copy.
    EXPECT_TRUE(expression.isEmpty());
}

TEST_F(EditorScreenTest, TheEnvironmentEditorAddsRenamesAndDeletesEntries)
{
    TBREvEnvironment local;
    local.AddFunction(QStringLiteral("Tax"), QStringLiteral("0.1"));
    DriveModal([&] { ExecuteEnvironmentEditor(nullptr, &local, false, {}); },
               {[](QWidget* w) {
                   EXPECT_FALSE(Child<QRadioButton>(w, QStringLiteral("GlobalCB"))->isEnabled());
                   auto* grid = Child<QTableWidget>(w, QStringLiteral("UDFGrid"));
                   ASSERT_EQ(grid->rowCount(), 1);
                   Click(w, "AddBtn");
                   QTest::keyClicks(Child<QLineEdit>(w, QStringLiteral("Name")), QStringLiteral("Service"));
                   QTest::keyClicks(Child<QLineEdit>(w, QStringLiteral("Expression")), QStringLiteral("Tax * 2"));
                   Click(w, "NewOKBtn");
                   ASSERT_EQ(grid->rowCount(), 2);
                   // A new entry goes to the end of the grid, and its name is turned to upper case
                   // like any other.
                   EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("SERVICE"));
                   grid->item(0, 0)->setText(QStringLiteral("rate"));   // typed into the name cell
                   EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("RATE"));
                   // DeleteBtn acts on the current row, so SERVICE goes and the renamed entry
                   // stays.
                   grid->setCurrentCell(1, 0);
                   Click(w, "DeleteBtn");
                   EXPECT_EQ(grid->rowCount(), 1);
                   Click(w, "VariableOKBtn");
               }});
    ASSERT_EQ(local.Count(), 1);
    // The dialog works on the caller's environment, so the rename and the deletion are both
    // visible in it after the dialog has closed.
    EXPECT_EQ(local.Name(0), QStringLiteral("RATE"));
}

TEST_F(EditorScreenTest, TheExpressionSettingsOpenTheBuilderAndStoreOnOk)
{
    TBRExpr expr;
    expr.SetExpression(QStringLiteral("1"));
    TBRExprEditor editor(expr);
    // Three steps serve two dialogs: the settings form, the builder opened from it, and the form
    // again once the builder has closed. A direct click in the first step would hold that step
    // until the builder closed, before the second step could drive it; hence the zero timer.
    const bool ok = DriveModal([&] { return editor.ShowEditor(nullptr); },
                               {// The builder opens from a click the form's own loop delivers.
                                [](QWidget* w) { QTimer::singleShot(0, w, [w] { Click(w, "ShowExprBuilder"); }); },
                                [](QWidget* builder) {
                                    Child<QPlainTextEdit>(builder, QStringLiteral("Expr"))->moveCursor(QTextCursor::End);
                                    Click(builder, "AddPlus");
                                    QTest::keyClicks(Child<QPlainTextEdit>(builder, QStringLiteral("Expr")), QStringLiteral("2"));
                                    Click(builder, "OK");
                                },
                                [](QWidget* w) {
                                    // The builder hands its text to the form's Value field, and
                                    // OKBtn then stores it in the control.
                                    EXPECT_EQ(Child<QLineEdit>(w, QStringLiteral("Value"))->text(), QStringLiteral("1 + 2"));
                                    Click(w, "OKBtn");
                                }});
    EXPECT_TRUE(ok);
    EXPECT_EQ(expr.Expression(), QStringLiteral("1 + 2"));
    // Cancel changes nothing.
    EXPECT_FALSE(DriveModal([&] { return editor.ShowEditor(nullptr); }, {[](QWidget* w) { Click(w, "Button4"); }}));
    EXPECT_EQ(expr.Expression(), QStringLiteral("1 + 2"));
}

} // namespace
