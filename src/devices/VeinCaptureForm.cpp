#include "devices/VeinCaptureForm.h"

#include "devices/CapturePrompt.h"
#include "app/forms/FormScaling.h"
#include "platform/devices/VeinReader.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

TVeinCaptureForm::TVeinCaptureForm(TVeinReader& reader, bool EndsOnSuccess, QWidget* parent)
    // An identity check, not a protected screen: no access level of its own.
    : TBaseForm(u"VeinCaptureForm"_s, parent, TAccessCheck::Skip)
    , FReader(reader)
    , FEndsOnSuccess(EndsOnSuccess)
    , FReplyTimer(new QTimer(this))
{
    setWindowTitle(u"静脈認証"_s);
    Label1 = LayOutCapturePrompt(this, u"手のひらを読み取り装置にかざしてください"_s, 560);

    FReplyTimer->setSingleShot(true);
    connect(FReplyTimer, &QTimer::timeout, this, [this] { End(TOutcome::Silent); });
    connect(&FReader, &TVeinReader::Finished, this, [this](bool success) {
        if (!success) End(TOutcome::Failed);
        else if (FEndsOnSuccess) End(TOutcome::Finished);
    });
}

TVeinCaptureForm::TOutcome TVeinCaptureForm::Execute(const std::function<bool()>& start)
{
    // The reader reports only through the event loop: nothing is missed before the dialog runs.
    if (!start()) return TOutcome::Refused;
    FCapturing = true;
    FOutcome = TOutcome::Closed;
    FReplyTimer->start(FReader.ReplyWait());
    exec();
    return FOutcome;
}

void TVeinCaptureForm::Finish()
{
    End(TOutcome::Finished);
}

void TVeinCaptureForm::End(TOutcome outcome)
{
    if (!FCapturing) return;   // ended already: a late report changes nothing
    FOutcome = outcome;
    done(outcome == TOutcome::Finished ? mrOk : mrCancel);
}

void TVeinCaptureForm::done(int r)
{
    FReplyTimer->stop();
    // Ended before the reader had (silent, or closed by the staff): the reader stops.
    if (std::exchange(FCapturing, false) && (FOutcome == TOutcome::Silent || FOutcome == TOutcome::Closed))
        FReader.Cancel();
    TBaseForm::done(r);
}

void TVeinCaptureForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}
