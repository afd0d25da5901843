/*
 * Reports each streak of failures of a repeated action once, in the log and in a box. Run sends
 * the outcome to Failed or Succeeded, and the entry in FFailing, not the open box, marks the
 * streak.
 */
#include "app/FailureNotices.h"

#include "app/OperationLog.h"

#include <exception>

using namespace Qt::StringLiterals;

TFailureNotices::TFailureNotices(QWidget* owner) : QObject(owner), FOwner(owner) {}

void TFailureNotices::Run(const QString& action, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        Failed(action, QString::fromUtf8(e.what()));
        return;
    }
    Succeeded(action);
}

void TFailureNotices::Failed(const QString& action, const QString& message)
{
    if (FFailing.contains(action)) return;
    OperationLog().WriteLogFile(UnhandledExceptionText(action, message));
    auto* box = new QMessageBox(FOwner);
    box->setObjectName(u"FailureNotice"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(u"Orvan4"_s);
    box->setIcon(QMessageBox::Critical);
    box->setTextFormat(Qt::PlainText);
    // The system's texts break lines with CR.
    QString shown = message;
    // CR LF is replaced first; otherwise it would become two line breaks.
    box->setText(shown.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n'));
    box->setStandardButtons(QMessageBox::Ok);
    FFailing.emplace(action, box);
    box->show();
}

void TFailureNotices::Succeeded(const QString& action)
{
    const auto found = FFailing.find(action);
    if (found == FFailing.end()) return;
    OperationLog().WriteLogFile(action + u" resumed"_s);
    // Null once the operator has closed the box, which deletes it; the entry is still erased so
    // that a new failure shows again.
    if (QMessageBox* box = found->second) box->close();
    FFailing.erase(found);
}
