#pragma once
// The widgets both previews (TBRStandardPreview, TBRXStandardViewer) are made of: the tool bar
// with its zoom, page, search, print, file and close buttons and the zoom menu, the tabs of
// the thumbnails and of the search hits. Each preview builds and lays them out in its own way.

class QLabel;
class QListWidget;
class QMenu;
class QTableWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

struct TPreviewParts {
    QToolBar* ToolBar = nullptr;
    QToolButton *ZoomFit = nullptr, *ZoomToWidth = nullptr, *Zoom100 = nullptr, *ZoomPickButton = nullptr;
    QToolButton *FirstPage = nullptr, *PreviousPage = nullptr, *NextPage = nullptr, *LastPage = nullptr;
    QToolButton *GotoPageButton = nullptr, *FindButton = nullptr, *PrintSetup = nullptr, *Print = nullptr;
    QToolButton *SaveReport = nullptr, *LoadReport = nullptr, *CopyButton = nullptr, *CancelButton = nullptr;
    QToolButton* ExitButton = nullptr;
    QMenu* Zoommenu = nullptr;
    QTabWidget* Tabs = nullptr;
    QWidget *TabThumbs = nullptr, *TabSearchResult = nullptr;
    QTableWidget* ThumbGrid = nullptr;
    QListWidget* SearchResultBox = nullptr;
    QLabel* SearchTextLabel = nullptr;
};
