#pragma once
// "静脈認証": one capture of the palm-vein reader, as a dialog the staff see while the reader
// works, in the manner of the fingerprint check. The capture is the dialog's state, moved on
// by the reader's reports: its end report (Finished) ends it, or, for an identification,
// whoever follows the comparisons calls Finish; a reader silent past its reply wait ends it
// as silent; the staff may close the dialog, which abandons the capture. A capture that ends
// before the reader has (silent or closed) cancels it on the reader.

#include "app/forms/BaseForm.h"

#include <functional>

class QLabel;
class QTimer;
class TVeinReader;

class TVeinCaptureForm : public TBaseForm {
    Q_OBJECT
public:
    enum class TOutcome {
        Refused,    // the reader did not take the capture (its ErrorCode says why)
        Finished,   // the reader finished it (enrolment, verification) or Finish was called
        Failed,     // the reader ended it with Finished(false) (its ErrorCode says why)
        Silent,     // the reader stopped reporting
        Closed,     // the staff closed the dialog
    };
    // EndsOnSuccess: the reader's Finished(true) ends the capture (not so for an
    // identification, whose comparisons decide).
    TVeinCaptureForm(TVeinReader& reader, bool EndsOnSuccess, QWidget* parent = nullptr);

    // Starts the capture with start() on the reader and shows the dialog until it ends;
    // Refused without a window when start() is refused.
    TOutcome Execute(const std::function<bool()>& start);
    // Ends the capture as finished.
    void Finish();

    void done(int r) override;

protected:
    void FitToScreen() override;

private:
    void End(TOutcome outcome);

    TVeinReader& FReader;
    bool FEndsOnSuccess;
    QLabel* Label1;
    QTimer* FReplyTimer;
    bool FCapturing = false;
    TOutcome FOutcome = TOutcome::Closed;
};
