/*
 * Holds one expression text with its selection, edits it by replacing that selection, and builds
 * the field, function and variable texts offered for insertion. Function entries carry two packed
 * strings: Data is a category digit followed by argument letters, Description is syntax and
 * explanation around a bar. The letters decide whether a call gets parentheses. Validate evaluates
 * the text in the form Result returns, between preparing and unpreparing the environments.
 */
#include "reportengine/BRExpressionBuilderModel.h"

#include "reportengine/BRDataSet.h"
#include "reportengine/FunctionLibrary.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString Tr(const char* Text) { return QCoreApplication::translate("TBRExpressionBuilder", Text); }

// The index of an entry in an environment, or -1.
int IndexOf(const TBREvEnvironment& Environment, const QString& Name)
{
    for (int i = 0; i < Environment.Count(); ++i)
        if (Environment.Name(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}   // namespace

TBRExpressionBuilderModel::TBRExpressionBuilderModel(TBRDataSetList Datasets, TBREvEnvironment* LocalEnvironment)
    : FDatasets(std::move(Datasets)), FLocal(LocalEnvironment)
{
}

void TBRExpressionBuilderModel::SetExpression(const QString& Value)
{
    FText = Value;
    FSelStart = 0;
    FSelLength = int(Value.size());
}

void TBRExpressionBuilderModel::SetSelection(int Start, int Length)
{
    FSelStart = std::clamp(Start, 0, int(FText.size()));
    // The limit depends on the start clamped just before, so the order matters: in a text of 10
    // characters, start 8 and length 5 become 8 and 2. Insert relies on this range.
    FSelLength = std::clamp(Length, 0, int(FText.size()) - FSelStart);
}

void TBRExpressionBuilderModel::Insert(const QString& Value)
{
    FText.replace(FSelStart, FSelLength, Value);
    FSelStart += int(Value.size());
    FSelLength = 0;
}

QString TBRExpressionBuilderModel::Result() const
{
    QString result = FText;
    // Nothing takes the place of a removed break, so "a", a line break and "b" become "ab".
    result.remove(u'\r').remove(u'\n').remove(QChar::ParagraphSeparator);
    return result;
}

QString TBRExpressionBuilderModel::FieldText(const TBRDataSet* DataSet, int Field)
{
    if (!DataSet || Field < 0)
        return {};
    return DataSet->Name() + u'.' + DataSet->FieldName(Field);
}

QStringList TBRExpressionBuilderModel::Categories()
{
    // The position is the number Functions expects, so the order must match the digits in Data:
    // "Math & trig" at index 2 selects entries whose Data starts with 2.
    return {Tr("All"),      Tr("Date & time"), Tr("Math & trig"), Tr("Statistical"),
            Tr("Database"), Tr("Logical"),     Tr("Information"), Tr("Other")};
}

std::vector<const TBRLibraryEntry*> TBRExpressionBuilderModel::Functions(int Category)
{
    std::vector<const TBRLibraryEntry*> result;
    const TBRFunctionLibrary& library = BRFunctionLibrary();
    for (int i = 0; i < library.Count(); ++i) {
        const TBRLibraryEntry* entry = library.GetEntry(i);
        if (Category == 0 || entry->Data.startsWith(QString::number(Category)))
            result.push_back(entry);
    }
    return result;
}

QString TBRExpressionBuilderModel::FunctionSyntax(const TBRLibraryEntry& Entry) { return Entry.Description.section(u'|', 0, 0); }

QString TBRExpressionBuilderModel::FunctionDescription(const TBRLibraryEntry& Entry)
{
    // Without a bar the whole description counts as syntax and this part is empty. Later bars
    // stay: "F|a|b" gives "a|b".
    const qsizetype bar = Entry.Description.indexOf(u'|');
    return bar < 0 ? QString() : Entry.Description.mid(bar + 1);
}

QString TBRExpressionBuilderModel::ArgumentLetters(const TBRLibraryEntry& Entry) { return Entry.Data.mid(1); }

QString TBRExpressionBuilderModel::ArgumentCaption(QChar Letter, int Number)
{
    const char* text = Letter == u'B'   ? "Argument %1 - logical value"
                       : Letter == u'N' ? "Argument %1 - numeric value"
                       : Letter == u'S' ? "Argument %1 - text Value"
                                        : "Argument %1 - value";
    return Tr(text).arg(Number);
}

QString TBRExpressionBuilderModel::FunctionCall(const TBRLibraryEntry& Entry, const QStringList& Parameters)
{
    // The entry's letters decide here, so Parameters are ignored for a function that takes none.
    if (ArgumentLetters(Entry).isEmpty())
        return Entry.Name;
    QString joined;
    for (const QString& p : Parameters) {
        // The test looks at the joined text, not the position: an empty parameter after a filled
        // one still gets its separator and keeps its place.
        if (!joined.isEmpty())
            joined += BRArgumentSeparator;
        joined += p;
    }
    return Entry.Name + u'(' + joined + u')';
}

QStringList TBRExpressionBuilderModel::VariableNames() const
{
    QStringList names;
    // A name in both environments is listed twice, and VariableValue then answers with the local
    // entry for both.
    for (const TBREvEnvironment* e : {static_cast<const TBREvEnvironment*>(FLocal), static_cast<const TBREvEnvironment*>(&BRGlobalEnvironment())})
        if (e)
            for (int i = 0; i < e->Count(); ++i)
                names << e->Name(i);
    return names;
}

QString TBRExpressionBuilderModel::VariableValue(const QString& Name) const
{
    if (FLocal)
        if (const int i = IndexOf(*FLocal, Name); i >= 0)
            return FLocal->ExpressionOf(i);
    const int i = IndexOf(BRGlobalEnvironment(), Name);
    return i >= 0 ? BRGlobalEnvironment().ExpressionOf(i) : QString();
}

QString TBRExpressionBuilderModel::Validate() const
{
    TBREvEnvironment& global = BRGlobalEnvironment();
    global.Prepare();
    if (FLocal)
        FLocal->Prepare();
    TBRDataSetList datasets = FDatasets;
    TBREvResult value;
    {
        // The block ends the evaluator's life before the environments are unprepared and while the
        // dataset list it points to still exists.
        TBREvaluator evaluator;
        evaluator.SetDataSets(&datasets);
        evaluator.SetEnvironment(FLocal);
        try {
            value = evaluator.Calculate(Result());
        } catch (const std::exception& e) {
            // Turning the exception into an error result lets the Unprepare calls below run after
            // a failed evaluation too.
            value = TBREvResult::Error(QString::fromUtf8(e.what()));
        }
    }
    if (FLocal)
        FLocal->Unprepare();
    global.Unprepare();
    const QString text = value.Kind == resError ? QString() : EvResultText(value);
    if (!text.isEmpty())
        return Tr("There are no errors. The result is : ") + text;
    return Tr("ERROR: ") + (value.Kind == resError ? value.StringVal : QString());
}
