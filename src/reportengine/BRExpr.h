#pragma once
// The expression label: prints the value of a report expression through a number mask, with
// everything the text controls do. An expression with an aggregate (SUM, AVERAGE ...) hears
// of every printed detail record of its master (its report or a sub-detail) and accumulates;
// with ResetAfterPrint it starts again after each print, which gives group and page totals.
#include "reportengine/BRLabel.h"
#include "reportengine/Evaluator.h"

class TBRExpr : public TBRCustomLabel {
public:
    TBRExpr();

    QString Expression() const { return FExpression; }
    // Also the caption; "(none)" for an empty expression.
    void SetExpression(const QString& Value);
    QString Mask() const { return FMask; }
    void SetMask(const QString& Value);
    // The report or sub-detail whose records feed the aggregates; none: the own report when
    // the expression aggregates.
    QObject* Master = nullptr;
    bool ResetAfterPrint = false;

    // The value now, without aggregating; an error result while the control is not prepared.
    TBREvResult Value();
    // Every aggregate of the expression starts again.
    void Reset();
    // The text a value prints as, through the mask.
    QString ValueText(const TBREvResult& Value) const;

    void PreparePrinting() override;
    void PrintAt(int OfsX, int OfsY) override;
    void ReceiveNotice(QObject* Sender, int Code) override;
    void UnPreparePrinting() override;

private:
    TBREvaluator Evaluator;
    QString FExpression;
    QString FMask;
};
