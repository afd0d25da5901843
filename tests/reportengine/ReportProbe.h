#pragma once
// What a report run puts where: a printable that writes "page:band@x,y" into a trace each time
// its band prints it, a report set up for headless runs, and a catcher of the engine's log lines.
#include "reportengine/BandReport.h"
#include "TestPrinterDevice.h"

#include <QLoggingCategory>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class TProbe : public TBRPrintable {
public:
    std::vector<std::string>* Trace = nullptr;
    // Pieces still to print: each PrintAt prints one and leaves the rest for the next column.
    int Pieces = 1;
    // Never prints anything and never finishes: a control that does not fit anywhere.
    bool Stalls = false;
    int NoticesReceived = 0;
    // Written instead of the place: "band:tag".
    std::function<std::string()> Tag;
    // Hears of every printed detail, as expression labels do.
    bool Listens = false;

    void PreparePrinting() override
    {
        TBRPrintable::PreparePrinting();
        FLeft = Pieces;
        if (Listens)
            ParentReport()->AddNotifyClient(this);
    }
    void PrintAt(int OfsX, int OfsY) override
    {
        if (Stalls) {
            FPrintFinished = false;
            return;
        }
        const TCustomBandReport& r = *ParentReport();
        Trace->push_back(Tag ? ParentBand()->Name().toStdString() + ":" + Tag()
                             : std::to_string(r.PageCount()) + ":" + ParentBand()->Name().toStdString() + "@"
                                 + std::to_string(OfsX) + "," + std::to_string(OfsY));
        ++FOutputCount;
        FPrintFinished = --FLeft <= 0;
        if (FPrintFinished)
            FLeft = Pieces;
    }
    void ReceiveNotice(QObject* Sender, int Code) override
    {
        if (Code == BRNOTICE_DETAIL)
            ++NoticesReceived;
    }

private:
    int FLeft = 1;
};

// A report on an A4 page (margins 10 mm) that runs into the page store.
class TProbeReport : public TBandReport {
public:
    std::vector<std::string> Trace;
    TTestPrinterDevice Device;

    TProbeReport()
    {
        SetPrinterDevice(&Device);
        SetShowProgress(false);
        Page().SetPaperSize(TBRPaperSize::A4);
    }
    // A band of that type and height (native units) carrying a probe.
    TBRBand& Band(TBRBandType Type, double Height, const QString& Name = {})
    {
        TBRBand& band = CreateBand(Type);
        if (!Name.isEmpty())
            band.SetName(Name);
        band.Size().SetNativeHeight(Height);
        Probe(band);
        return band;
    }
    TProbe& Probe(TBRCustomBand& Band)
    {
        TProbe& probe = Band.AddPrintable<TProbe>();
        probe.Trace = &Trace;
        return probe;
    }
    // The trace of one run.
    std::vector<std::string> Run()
    {
        Trace.clear();
        Prepare();
        return Trace;
    }
    int Pages() const { return BRPrinter() ? BRPrinter()->PageCount() : 0; }
};

// Collects the report engine's log lines while it lives.
class TReportLog {
public:
    TReportLog()
    {
        Lines().clear();
        FPrevious = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& Context, const QString& Text) {
            if (Context.category && QByteArray(Context.category) == "orvan.reportengine.report")
                Lines().push_back(Text);
        });
    }
    ~TReportLog() { qInstallMessageHandler(FPrevious); }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler FPrevious;
};
