#pragma once
// The class and item buttons of the order screens and the item picker: 14 class buttons with
// "前の区分" / "次の区分", and a page of item buttons with "前の商品" / "次の商品"; the item
// captions take the colour of the class shown (the class's text colour, as its class button
// shows it). Touching an item button reports its code.
//
// TMenuPages is the paging without a window (the menu classes that have orderable items, the
// orderable items of one class, the two page starts); TMenuButtonPad shows it on buttons.
//
//     auto* pad = new TMenuButtonPad(db, 34, true, this);     // order entry: 34 items by code
//     connect(pad, &TMenuButtonPad::ItemClicked, this, [](int code) { … });

#include "app/controls/ColourButton.h"

#include <QString>
#include <QWidget>
#include <vector>

class QFrame;
class QPushButton;
class TDatabase;

struct TMenuClassEntry {
    int Code = 0;
    QString Name;
    int DisplayColor = 0;    // a Windows colour value (0x00BBGGRR)
};

struct TMenuItemEntry {
    int Code = 0;
    QString Name;
};

class TMenuPages {
public:
    static constexpr int ClassPage = 14;

    // itemPage: item buttons per page; orderByCode: the items of a class by code (otherwise
    // as the database returns them).
    TMenuPages(TDatabase& db, int itemPage, bool orderByCode);

    // The classes of the items below 1000, by class code (at most 100), with the first class's
    // orderable items by code shown.
    void LoadClasses();
    // The orderable items of the class at list position index; the item page starts at 0.
    void ShowMenuItemPage(int index);
    void PageClasses(int step);
    void PageItems(int step);

    const std::vector<TMenuClassEntry>& Classes() const { return FClasses; }
    const std::vector<TMenuItemEntry>& Items() const { return FItems; }
    int ClassStart() const { return FClassStart; }
    int ItemStart() const { return FItemStart; }
    int ItemPage() const { return FItemPage; }
    int CurrentClass() const { return FCurrentClass; }
    bool CanPageClasses(int step) const { return step < 0 ? FClassStart > 0 : FClassStart + ClassPage < int(FClasses.size()); }
    bool CanPageItems(int step) const { return step < 0 ? FItemStart > 0 : FItemStart + FItemPage < int(FItems.size()); }

private:
    TDatabase& FDb;
    int FItemPage;
    bool FOrderByCode;
    std::vector<TMenuClassEntry> FClasses;
    std::vector<TMenuItemEntry> FItems;
    int FClassStart = 0;
    int FItemStart = 0;
    int FCurrentClass = -1;
};

class TMenuButtonPad : public QWidget {
    Q_OBJECT
public:
    // Laid out in at (design pixels of the parent): the class buttons in four columns on top,
    // the item buttons in itemColumns columns below.
    TMenuButtonPad(TDatabase& db, int itemPage, bool orderByCode, int itemColumns, const QRect& at,
                   QWidget* parent = nullptr);

    TMenuPages& Pages() { return FPages; }
    // Shows the class at list position index.
    void ShowMenuItemPage(int index);

    TColourButton* ItemButton(int i) const { return FItemButtons.at(size_t(i)); }

signals:
    void ItemClicked(int code);
    void ClassShown();

private:
    void ShowClassPage();
    void ShowItemPage();
    // The items of the class shown, in its colour, from the first page.
    void ShowItems();

    TMenuPages FPages;
    std::vector<TColourButton*> FClassButtons;
    std::vector<TColourButton*> FItemButtons;
    QPushButton* FPriorClass;
    QPushButton* FNextClass;
    QPushButton* FPriorItem;
    QPushButton* FNextItem;
    QFrame* FItemArea;
};
