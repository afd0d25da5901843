/*
 * Forwards the reader operations to an optional reader and remembers whether it is open. Sampling
 * dialogs look at that state before they open the reader, and follow its progress through the
 * signal passed on here.
 */
#include "devices/FingerPrintModule.h"

TFingerPrintModule::TFingerPrintModule(std::unique_ptr<TFingerPrintReader> reader) : FReader(std::move(reader))
{
    if (FReader) connect(FReader.get(), &TFingerPrintReader::SamplingEvent, this, &TFingerPrintModule::Sampling);
}

TFingerPrintModule::~TFingerPrintModule() = default;

quint32 TFingerPrintModule::OpenDevice()
{
    if (!FReader) return FingerPrintNoReader;
    const quint32 code = FReader->OpenDevice();
    // A failed open leaves the module closed, so the next check may try again.
    FOpened = code == 0;
    return code;
}

quint32 TFingerPrintModule::CloseDevice()
{
    if (!FReader) return FingerPrintNoReader;
    // Cleared before the reader is asked, so a close that returns an error code still frees the
    // module for the next check.
    FOpened = false;
    return FReader->CloseDevice();
}

quint32 TFingerPrintModule::StartSampling(quint8 Count, quint8 TimeOut)
{
    return FReader ? FReader->StartSampling(Count, TimeOut) : FingerPrintNoReader;
}

quint32 TFingerPrintModule::StopSampling()
{
    return FReader ? FReader->StopSampling() : FingerPrintNoReader;
}

quint32 TFingerPrintModule::GetFingerInfo(TSREX_INFO& SRexInfo)
{
    return FReader ? FReader->GetFingerInfo(SRexInfo) : FingerPrintNoReader;
}

quint32 TFingerPrintModule::CompFingerInfo(quint8 SecureLevel, const TSREX_INFO& SRexInfo1, const TSREX_INFO& SRexInfo2)
{
    return FReader ? FReader->CompFingerInfo(SecureLevel, SRexInfo1, SRexInfo2) : FingerPrintNoReader;
}

quint32 TFingerPrintModule::Redraw()
{
    return FReader ? FReader->Redraw() : FingerPrintNoReader;
}

int TFingerPrintModule::ReplyWait(quint8 TimeOut) const
{
    // The 0 is not waited on by the sampling dialog: without a reader its StartSampling fails with
    // 99 first.
    return FReader ? FReader->ReplyWait(TimeOut) : 0;
}
