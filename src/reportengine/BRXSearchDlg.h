#pragma once
// The document viewer's search dialog: the preview's search dialog with its own texts.
#include "reportengine/SearchDlg.h"

class TBRXSearchDlg : public TSearchDlg {
    Q_OBJECT
public:
    explicit TBRXSearchDlg(QWidget* Parent = nullptr);
};
