#pragma once
// The purchase slips ("仕入伝票入力"): every slip, newest first, with the lines of the one
// chosen; "新規入力" enters a new slip (TSiireEntryForm), "削除" deletes the chosen one with its
// lines after a question (in the list, Insert and Delete do as those buttons). Closing
// recalculates the present stock of every material.

#include "app/forms/BaseForm.h"

#include <memory>

class TDatabase;
class TGridModel;
class TMasterGrid;
class TStockControlDataModule;

class TSiireSelectForm : public TBaseForm {
    Q_OBJECT
public:
    TSiireSelectForm(TDatabase& db, TStockControlDataModule& stock, int clientNo, QWidget* parent = nullptr);
    ~TSiireSelectForm() override;

    int Execute();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowLines();
    void NewSlip();
    void DeleteSlip();
    bool Refresh();

    TDatabase& FDb;
    TStockControlDataModule& FStock;
    int FClientNo;
    std::unique_ptr<TGridModel> FSlips;
    std::unique_ptr<TGridModel> FLines;
    TMasterGrid* SlipGrid;
    TMasterGrid* LineGrid;
    QPushButton* NewButton;
    QPushButton* DeleteButton;
};
