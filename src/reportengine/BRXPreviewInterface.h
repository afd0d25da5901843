#pragma once
// How a report document talks to the window that shows it. A document creates one interface
// for each viewing operation through the program-wide BRXMLPreviewInterfaceClass and frees it
// when the operation returns; the window it opened stays open until the user closes it. The
// base interface shows nothing (a program without windows); the standard one opens the
// document viewer.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class TBRXDocument;
class TBRXStandardViewer;

class TBRXMLPreviewInterface : public QObject {
public:
    virtual void Show() {}
    virtual void ShowModal() {}
    virtual QLabel* GetImageControl() { return nullptr; }
    virtual void SetDocument(TBRXDocument* aDoc) {}
    virtual void newpage(int pnum) {}
    virtual void ReportCompleted(int pnum) {}
};

// The interface class documents create; none gives the base interface.
extern std::function<std::unique_ptr<TBRXMLPreviewInterface>()> BRXMLPreviewInterfaceClass;

class TBRXMLStandardPreviewInterface : public TBRXMLPreviewInterface {
public:
    TBRXMLStandardPreviewInterface();

    void Show() override;
    void ShowModal() override;
    QLabel* GetImageControl() override;
    void SetDocument(TBRXDocument* aDoc) override;
    void newpage(int pnum) override;
    void ReportCompleted(int pnum) override;
    TBRXStandardViewer* Viewer() const;

    // Makes documents open the standard viewer.
    static void Install();

private:
    QPointer<TBRXStandardViewer> FStandPrev;
};
