#pragma once
// The faces of the point cards: one template of up to 17 lines per member class, with the
// orientation the class's card is printed in, and the filler that turns a template line into
// a printed line from the card print values. A template line holds text and tokens "$" + one
// character, a value token followed by its format ("%" up to the first "d" or "s"):
//
//     $1 member number   $2 name   $3 class name   $4 points of this bill   $5 valid points
//     $6 expiry ("なし" when none)   $7 points used   $8 spare value   $9 visits
//     $A … $E message lines   $$ a "$"
//     $Y double width   $T double height   $X both   $N normal size   (from there on)
//
//     "ポイント $5%10d"  ->  "ポイント       120"
//
// Size tokens become the marks ESC + "Y", "T", "X" or "N" in the filled line, which the card
// writer turns into the device's commands; $T and $X make the line count 2 of the budget.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// ESC, which starts a size mark in a filled line.
constexpr QChar CardSizeMark = QChar(0x1b);

// The values a card face is printed with.
struct TCardPrintData {
    int MemberNumber = 0;
    QString MemberName;
    int MemberClass = 0;                    // selects the template
    QString MemberClassName;
    QDate Birth;
    int ValidPoint = 0;
    int SpareValue = 0;
    int UsedPoint = 0;                      // points used as a discount (the settlement sets it)
    int ThisPoint = 0;                      // points earned by this bill (the settlement sets it)
    QDate Kigen;                            // membership expiry; null: none
    QDateTime LastCome;
    std::array<QString, 5> PointMessage;
    int RaitenCount = 0;
};

enum TCardOrientation { coVertical = 0, coHorizontal = 1 };

// Lines, columns per line and the line-height budget of an orientation.
struct TCardLayout {
    int Lines;
    int Width;
    int Budget;
};
TCardLayout CardLayout(int Orientation);
// The first of Lines (counted from 1) beyond the lines of a card of Orientation that holds
// more than blanks; 0 when the card holds every line that prints something.
int FirstLineBeyondCard(const QStringList& Lines, int Orientation);

// One filled line: its text (with size marks) and its height (1, or 2 with $T or $X).
struct TCardLine {
    QString Text;
    int Height = 1;
    bool Taken = true;                      // within the face's line-height budget
};

// Fills one template line, cut at Width columns (a character counts 1, 2 while double width).
TCardLine FillCardLine(const QString& TemplateLine, const TCardPrintData& Data, int Width);

// The widths and alignments the settings screen writes into the formats of $1 to $6.
struct TCardTokenFormats {
    int NameWidth = 22;
    bool NameRight = true;
    int ClassNameWidth = 14;
    bool ClassNameRight = false;
    int ThisPointWidth = 6;
    int ValidPointWidth = 10;
    bool operator==(const TCardTokenFormats&) const = default;
};
// The line with the formats of $1 to $6 written after their tokens (replacing any there).
QString WithTokenFormats(const QString& Line, const TCardTokenFormats& Formats);
// The line without the formats of $1 to $6, as the editor shows it; the widths and
// alignments found for $2 to $5 go into Formats.
QString WithoutTokenFormats(const QString& Line, TCardTokenFormats& Formats);

class TCardTemplates {
public:
    static constexpr int ClassCount = 100, SlotCount = 17;

    // Splits a stored template (lines each ended by a line feed) into slots 1 to 17 of the
    // class; a last line without its line feed and lines beyond the 17th are dropped, slots
    // beyond the last line keep what they held. Data2 is not used.
    void TableDataToCardLines(int RankNo, const QString& Data1, const QString& Data2);
    // Slot LineNo (1 to 17) of the class; empty outside.
    QString Line(int RankNo, int LineNo) const;
    // Every slot of the class cleared, then filled from Lines (at most 17; the settings screen
    // refuses to store more than the card holds, FirstLineBeyondCard).
    void SetLines(int RankNo, const QStringList& Lines);
    QStringList Lines(int RankNo) const;
    int Orientation(int RankNo) const;
    void SetOrientation(int RankNo, int Orientation);
    // The template as the table CardImage stores it: the 17 slots, each with a line feed.
    QString PrintFmt1(int RankNo) const;
    // Copies the slots and the orientation of one class to another.
    void Copy(int FromRank, int ToRank);

    // The face of a card of the class Data.MemberClass: the lines of its orientation filled,
    // each marked whether it is within the line-height budget.
    std::vector<TCardLine> Face(const TCardPrintData& Data) const;
    // The same laid out for Orientation, whatever the class's is (the settings' previews).
    std::vector<TCardLine> Face(const TCardPrintData& Data, int Orientation) const;
    // The lines within the budget joined with CR LF: what the card writer prints.
    QString FaceText(const TCardPrintData& Data) const;

private:
    static bool IsClass(int RankNo) { return RankNo >= 0 && RankNo < ClassCount; }
    std::array<std::array<QString, SlotCount>, ClassCount> FLines;
    std::array<int, ClassCount> FOrientation{};
};
