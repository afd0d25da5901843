#pragma once
// "過去に送信したメール": the kept texts of member mailings, newest first, marked "済" when
// sent and "未" when only saved; one can be deleted, and "読み出し" or a double click returns
// the chosen one's moment to the composer, which then reads the row itself.
//
//     QDateTime sent;
//     if (TMailLogForm(db, this).SelectMailLog(sent) == mrOk) … log.Find(sent) …

#include "app/forms/BaseForm.h"

#include <QDateTime>
#include <memory>

class QTableView;
class TDatabase;
class TGridModel;

class TMailLogForm : public TBaseForm {
    Q_OBJECT
public:
    TMailLogForm(TDatabase& db, QWidget* parent);
    ~TMailLogForm() override;

    // mrOk with the current row's moment (null without a row), mrCancel otherwise.
    int SelectMailLog(QDateTime& sentDateTime);

protected:
    // Keeps its size, scaled from the design screen and centred.
    void FitToScreen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DeleteButtonClick();

    TDatabase& FDb;
    std::unique_ptr<TGridModel> FLog;
    QTableView* LogGrid;
    QPushButton *ReadButton, *DeleteButton;
};
