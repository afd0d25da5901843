#include "external/ServerApiSender.h"

using namespace Qt::StringLiterals;

namespace {

// What of an answer a log line carries.
constexpr qsizetype AnswerLogChars = 200;

} // namespace

QString ServerApiAnswerText(const THttpAnswer& answer)
{
    const QString decoded = ServerApiUrlDecode(answer.Body);
    if (decoded.size() <= AnswerLogChars && !answer.Cut) return decoded;
    return decoded.left(AnswerLogChars) + u"…（以下略）"_s;
}

TServerApiSender::TServerApiSender(TLogLine log, TTransferLimits limits) : FLog(std::move(log)), FLimits(std::move(limits))
{
}

void TServerApiSender::Queue(const QString& baseUrl, TServerApiJob job)
{
    if (job.empty()) return;
    FWorker.Queue([log = FLog, limits = FLimits, baseUrl, job = std::move(job)](TTransferJob& worker) {
        const auto write = [&](const QString& line) { worker.Deliver([log, line] { log(line); }); };
        TTransferLimits bounded = limits;
        bounded.Cancel = worker.CancelFlag();
        for (const TServerApiStep& step : job) {
            if (!step.Post) {
                write(step.Line);
                return;
            }
            const THttpAnswer answer = HttpPostForm(baseUrl + step.Post->Command(), step.Post->Body(), bounded);
            if (!answer.Ok) {
                write(step.FailurePrefix + u"失敗["_s + answer.Error + u"（"_s + answer.Cause + u"）] Responce:"_s
                      + ServerApiAnswerText(answer));
                return;
            }
            if (!step.SuccessLine.isEmpty()) write(step.SuccessLine + ServerApiAnswerText(answer));
        }
    });
}
