#pragma once
// The base of the export filters that write text documents: an output stream the filter
// owns, opened by Start and freed by Finish, and a hook after each finished page. A filter of
// this kind can also work page by page, handing every finished page to a report document
// instead of writing a file.
#include "reportengine/ExportFilter.h"

#include <QIODevice>
#include <memory>

class TBRXDocument;

class TBRXAbstractExportFilter : public TBRExportFilter {
public:
    explicit TBRXAbstractExportFilter(const QString& FileName);
    ~TBRXAbstractExportFilter() override;

    QString Description() const override { return {}; }
    QString FileExtension() const override { return {}; }
    QString Name() const override { return QStringLiteral("BRAbstract"); }
    void Start(int PaperWidth, int PaperHeight, const QFont& Font) override;
    void EndPage() override;
    void Finish() override;
    void AcceptGraphic(double Xoff, double Yoff, QObject* GControl) override {}
    void AcceptBand(QObject* Band, double Xoff, double Yoff, double Expanded) override {}
    void TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment,
                 const QString& Text) override {}

    // Page by page: every finished page goes to FBRXDocument.
    bool FSinglePageMode = false;
    TBRXDocument* FBRXDocument = nullptr;

protected:
    // Opens the output for a file name: a new file.
    virtual void CreateStream(const QString& FileName);
    virtual void CloseStream();
    virtual void ProcessPage() {}
    virtual void PageProcessed() {}

    std::unique_ptr<QIODevice> FStream;
};
