/*
 * Passes a report document's viewing calls on to a viewer window that the interface creates but
 * does not own. Install makes documents create this interface; the window can outlive it.
 */
#include "reportengine/BRXPreviewInterface.h"

#include "reportengine/BRXStandardViewer.h"

#include <QApplication>

std::function<std::unique_ptr<TBRXMLPreviewInterface>()> BRXMLPreviewInterfaceClass;

TBRXMLStandardPreviewInterface::TBRXMLStandardPreviewInterface()
    : FStandPrev(new TBRXStandardViewer(QApplication::activeWindow()))
{
}

void TBRXMLStandardPreviewInterface::Show()
{
    // The viewer deletes itself when closed, which clears FStandPrev, so each call tests it first.
    if (!FStandPrev)
        return;
    FStandPrev->show();
    // The status panels are refilled once the window is up.
    FStandPrev->UpdateInfo();
}

void TBRXMLStandardPreviewInterface::ShowModal()
{
    if (FStandPrev)
        FStandPrev->exec();
}

QLabel* TBRXMLStandardPreviewInterface::GetImageControl() { return FStandPrev ? FStandPrev->GetImage() : nullptr; }

void TBRXMLStandardPreviewInterface::SetDocument(TBRXDocument* aDoc)
{
    if (FStandPrev)
        FStandPrev->SetDocument(aDoc);
}

void TBRXMLStandardPreviewInterface::newpage(int pnum)
{
    if (FStandPrev)
        FStandPrev->NewPage(pnum);
}

void TBRXMLStandardPreviewInterface::ReportCompleted(int pnum)
{
    if (FStandPrev)
        FStandPrev->ReportCompleted(pnum);
}

void TBRXMLStandardPreviewInterface::Install()
{
    BRXMLPreviewInterfaceClass = [] { return std::make_unique<TBRXMLStandardPreviewInterface>(); };
}

TBRXStandardViewer* TBRXMLStandardPreviewInterface::Viewer() const { return FStandPrev; }
