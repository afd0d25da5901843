#pragma once
// Report expressions: parsed once into a queue of elements in prefix order, evaluated as
// often as needed. Faults are values: a parse fault becomes an error element, and evaluation
// then gives an error result whose text is the message.
#include "reportengine/BRDataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

enum TBREvResultType { resInt, resDouble, resString, resBool, resError };
enum TBREvOperator { opLess, opLessOrEqual, opGreater, opGreaterOrEqual, opEqual, opUnequal, opPlus, opMinus, opOr, opMul, opDiv, opAnd };

struct TBREvResult {
    uint16_t CodePage = 0;
    QString StringVal;
    TBREvResultType Kind = resError;
    int64_t intResult = 0;   // integers are 64-bit: yen totals of a month do not fit 32
    double dblResult = 0;
    bool booResult = false;

    static TBREvResult Int(int64_t V) { TBREvResult r; r.Kind = resInt; r.intResult = V; return r; }
    static TBREvResult Double(double V) { TBREvResult r; r.Kind = resDouble; r.dblResult = V; return r; }
    static TBREvResult String(const QString& V) { TBREvResult r; r.Kind = resString; r.StringVal = V; return r; }
    static TBREvResult Bool(bool V) { TBREvResult r; r.Kind = resBool; r.booResult = V; return r; }
    static TBREvResult Error(const QString& Message = {}) { TBREvResult r; r.Kind = resError; r.StringVal = Message; return r; }
    bool IsNumber() const { return Kind == resInt || Kind == resDouble; }
    double AsDouble() const { return Kind == resInt ? double(intResult) : dblResult; }
};

// The text form of a value: integers in decimal, floats with up to 15 significant digits,
// booleans as "True" and "False", strings and error messages as they are.
QString EvResultText(const TBREvResult& Value);

class TBRFiFo;
class TBREvaluator;
struct TBROperatorLevel;
class TBREvEnvironment;

// What the report being run tells its expressions (detail and column counters, pages).
class TBREvReportContext {
public:
    virtual ~TBREvReportContext() = default;
    virtual int RecordCount() const = 0;
    virtual int RecordNumber() const = 0;
    virtual int CurrentColumn() const = 0;
    virtual int TotalPageCount() const = 0;
};

class TBREvElement {
public:
    virtual ~TBREvElement() = default;
    virtual void Value(TBRFiFo& FiFo, TBREvResult& Result) {}
    virtual void Reset() {}
    bool IsAggreg() const { return FIsAggreg; }

protected:
    bool FIsAggreg = false;
};

class TBRFiFo {
public:
    explicit TBRFiFo(TBREvaluator* Owner) : FOwner(Owner) {}
    void Put(std::unique_ptr<TBREvElement> Element) { FFiFo.push_back(std::move(Element)); }
    void Start() { FNextItem = 0; }
    TBREvElement* Get() { return FNextItem < FFiFo.size() ? FFiFo[FNextItem++].get() : nullptr; }
    std::unique_ptr<TBREvElement> GetAndFree();
    const std::vector<std::unique_ptr<TBREvElement>>& Elements() const { return FFiFo; }
    bool Aggreg = false;
    TBREvaluator* Owner() const { return FOwner; }

private:
    TBREvaluator* FOwner;
    std::vector<std::unique_ptr<TBREvElement>> FFiFo;
    size_t FNextItem = 0;
};

class TBREvElementOperator : public TBREvElement {
public:
    explicit TBREvElementOperator(TBREvOperator OpCode) : FOpCode(OpCode) {}
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override;

private:
    TBREvOperator FOpCode;
};

class TBREvElementConstant : public TBREvElement {
public:
    explicit TBREvElementConstant(const TBREvResult& Value) : FValue(Value) {}
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override { Result = FValue; }
    TBREvResult FValue;
};

class TBREvElementString : public TBREvElement {
public:
    explicit TBREvElementString(const QString& Value) : FValue(Value) {}
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override { Result = TBREvResult::String(FValue); }
    QString FValue;
};

class TBREvElementArgumentEnd : public TBREvElement {};

class TBREvElementError : public TBREvElement {
public:
    explicit TBREvElementError(const QString& ErrorMessage) : FErrorMessage(ErrorMessage) {}
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override { Result = TBREvResult::Error(FErrorMessage); }
    const QString& ErrorMessage() const { return FErrorMessage; }

private:
    QString FErrorMessage;
};

class TBREvElementDataField : public TBREvElement {
public:
    TBREvElementDataField(const TBRDataSet* DataSet, int FieldNo) : FDataSet(DataSet), FFieldNo(FieldNo) {}
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override;

private:
    const TBRDataSet* FDataSet;
    int FFieldNo;
};

// Base of every function: collects its arguments' values, aggregates when asked, calculates.
class TBREvElementFunction : public TBREvElement {
public:
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override;
    virtual void Aggregate() {}
    virtual void Calculate(TBREvResult& Result) { Result = TBREvResult::Error(); }

protected:
    // Collects the arguments up to the argument end.
    void CollectArguments(TBRFiFo& FiFo);
    std::vector<TBREvResult> ArgList;
    // The evaluator running this call (for its environment and datasets).
    TBREvaluator* FEvaluator = nullptr;
};

class TBREvEmbeddedFunction;

class TBREvElementWrapper : public TBREvElement {
public:
    explicit TBREvElementWrapper(TBREvEmbeddedFunction* Embedded) : FEmbeddedFunction(Embedded) {}
    void Value(TBRFiFo& FiFo, TBREvResult& Result) override;
    void Reset() override;
    TBREvEmbeddedFunction* EmbeddedFunction() const { return FEmbeddedFunction; }

private:
    TBREvEmbeddedFunction* FEmbeddedFunction;
};

using TBRDataSetList = std::vector<const TBRDataSet*>;

class TBREvaluator {
public:
    TBREvaluator();
    ~TBREvaluator();
    TBREvaluator(const TBREvaluator&) = delete;
    TBREvaluator& operator=(const TBREvaluator&) = delete;

    TBRDataSetList& DataSets();
    void SetDataSets(TBRDataSetList* List) { FDataSets = List; }
    TBREvEnvironment* Environment() const { return FEnvironment; }
    void SetEnvironment(TBREvEnvironment* Value) { FEnvironment = Value; }

    void Prepare(const QString& StrExpr);
    void UnPrepare();
    bool Prepared() const { return FPrepared; }
    void Reset();
    // Throws EBRError "Evaluator not prepared" before Prepare.
    TBREvResult Value();
    void DoAggregate();
    TBREvResult Calculate(const QString& StrExpr);
    bool IsAggreg() const;
    bool Aggregate() const { return FFiFo && FFiFo->Aggreg; }
    void SetAggregate(bool Value) { if (FFiFo) FFiFo->Aggreg = Value; }
    const TBRFiFo* FiFo() const { return FFiFo.get(); }

    // Conversions; they throw EBRError where the value does not convert.
    QString AsString();
    int64_t AsInteger();
    double AsFloat();
    bool AsBoolean();
    QVariant AsVariant();

protected:
    virtual void ParseFunctionCall(const QString& Name, const QString* ArgText);
    virtual void ParseIdentifier(const QString& Text);

private:
    void ParseExpression(const QString& Text);
    void ParseSimpleExpression(const QString& Text);
    void ParseTerm(const QString& Text);
    using TParseStep = void (TBREvaluator::*)(const QString&);
    // One level of binary operators: the leftmost of the level's operators splits Text; the
    // left side is read by Operand, the right side by Rest.
    void ParseOperation(const QString& Text, const TBROperatorLevel& Level, TParseStep Operand, TParseStep Rest);
    void ParseFactor(const QString& Text);
    void ParseNumber(const QString& Text);
    void ParseName(const QString& Text);
    void PutError(const QString& Message);

    std::unique_ptr<TBRDataSetList> FOwnDataSets;
    TBRDataSetList* FDataSets = nullptr;
    std::unique_ptr<TBRFiFo> FFiFo;
    bool FPrepared = false;
    TBREvEnvironment* FEnvironment = nullptr;
};

class TBREvEmbeddedFunction {
public:
    explicit TBREvEmbeddedFunction(const QString& Expression) : FExpression(Expression) {}
    const QString& Expression() const { return FExpression; }
    TBREvaluator& Evaluator() { return FEvaluator; }
    TBREvElement* Peek(int Index) const;
    void Value(TBREvResult& Result);
    // Prepares the entry's evaluator on the environment's datasets.
    void Prepare(TBREvEnvironment* Environment, TBRDataSetList* DataSets);
    // The entry's own text is being parsed (it may name itself).
    bool Preparing() const { return FPreparing; }

private:
    TBREvaluator FEvaluator;
    QString FExpression;
    bool FInEvaluate = false;
    bool FPreparing = false;
};

// Named expressions, in order; names compared without regard to case.
class TBREvEnvironment {
public:
    TBREvEnvironment() = default;
    ~TBREvEnvironment() { Clear(); }

    void AddFunction(const QString& Name, const QString& Expression);
    void DeleteFunction(const QString& Name);
    // The entry at Index takes Name in upper case (no test for a name already used).
    void RenameFunction(int Index, const QString& Name);
    // The entry at Index takes a new expression; refused (false) while the environment is
    // prepared, when its evaluators may be running.
    bool ChangeFunction(int Index, const QString& Expression);
    void Clear() { FEntries.clear(); }
    TBRDataSetList& Datasets();
    void SetDatasets(TBRDataSetList* List) { FDatasets = List; }
    void Prepare();
    void Unprepare();
    bool Prepared() const { return FPrepareCount > 0; }
    int Count() const { return int(FEntries.size()); }
    QString Name(int Index) const { return FEntries[size_t(Index)].Name; }
    const QString& ExpressionOf(int Index) const { return FEntries[size_t(Index)].Function->Expression(); }

    // A wrapper for the entry, or an error element "Unknown function : %s".
    std::unique_ptr<TBREvElement> Element(const QString& Name);
    TBREvResult Value(const QString& Name);
    TBREvElement* GetConstant(const QString& Name);
    static void SetConstant(TBREvElement* Constant, const TBREvResult& Value);
    static void SetStringConstant(TBREvElement* Constant, const QString& Value);
    static void SetIntegerConstant(TBREvElement* Constant, int64_t Value);
    static void SetFloatConstant(TBREvElement* Constant, double Value);
    static void SetBooleanConstant(TBREvElement* Constant, bool Value);
    void UpdateConstant(const QString& Name, const TBREvResult& Value) { SetConstant(GetConstant(Name), Value); }
    void Update() {}

    // The report being run, for its counters; none outside a run.
    TBREvReportContext* Report = nullptr;

private:
    struct TEntry {
        QString Name;
        std::unique_ptr<TBREvEmbeddedFunction> Function;
    };
    TEntry* Find(const QString& Name);
    void PrepareEntry(TEntry& Entry);

    std::vector<TEntry> FEntries;
    int FPrepareCount = 0;
    // The process-wide environment is prepared by every run, also by runs on worker threads.
    std::recursive_mutex FPrepareLock;
    std::unique_ptr<TBRDataSetList> FOwnDatasets;
    TBRDataSetList* FDatasets = nullptr;
};

// The process-wide environment: "AppStartTime", "AppStartDate", "AppName".
TBREvEnvironment& BRGlobalEnvironment();

// The separator of function arguments.
constexpr QChar BRArgumentSeparator = u',';
