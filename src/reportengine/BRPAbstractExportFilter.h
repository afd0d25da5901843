#pragma once
// An export filter that writes a file: the base of the PDF writer. It keeps the paper size it
// was started with and the settings its documents share (code page, date suppression, the
// document's metadata entries "key,value").
#include "reportengine/ExportFilter.h"

class TBRPAbstractExportFilter : public TBRExportFilter {
public:
    explicit TBRPAbstractExportFilter(const QString& FileName) : TBRExportFilter(FileName) {}

    QString Description() const override { return {}; }
    QString FileExtension() const override { return {}; }
    QString Name() const override { return QStringLiteral("BRAbstract"); }
    void Start(int PaperWidth, int PaperHeight, const QFont& Font) override;

    // Width factor of shapes.
    double BGHFactor = 1.0;

    static inline QString Codepage = QStringLiteral("65001");
    static inline bool SuppressDateTime = false;
    static inline QStringList MetaData;

protected:
    // Marks the page processed and stores it.
    virtual void ProcessPage();
    virtual void StorePage() {}

    double FPaperWidth = 0, FPaperHeight = 0;
    bool FPageProcessed = false;
};
