#pragma once
// The worker thread of a background report run. It only runs the report's page making; the
// report that starts it owns it and waits for it before the report goes.
#include <QThread>
#include <functional>

class TBRCreateReportThread : public QThread {
public:
    explicit TBRCreateReportThread(std::function<void()> Execute) : FExecute(std::move(Execute)) {}
    ~TBRCreateReportThread() override { wait(); }

protected:
    void run() override { FExecute(); }

private:
    std::function<void()> FExecute;
};
