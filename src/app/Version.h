#pragma once
// Version numbers: the program's own four-part version, a parsed and comparable version
// number (the schema upgrade decides with it which steps a database still needs), and the
// letters of the cast result levels.

#include <QString>

// A four-part version number major.minor.release.build.
class TVersionNo {
public:
    TVersionNo() = default;                            // "0.0.0.0"
    explicit TVersionNo(const QString& Text) { SetVersionString(Text); }

    int MajorNo() const { return FMajorNo; }
    int MinorNo() const { return FMinorNo; }
    int ReleaseNo() const { return FReleaseNo; }
    int BuildNo() const { return FBuildNo; }
    void SetMajorNo(int Value);
    void SetMinorNo(int Value);
    void SetReleaseNo(int Value);
    void SetBuildNo(int Value);

    // Always the four numbers joined by ".".
    QString VersionString() const { return FVersionString; }
    // Parses Text: without a "." it counts as "0.0.0.0"; the first part is the major number,
    // the next two parts (when a further "." follows) minor and release, the rest the build;
    // a part that is not a number is 0. "3.5" gives 3.0.0.5, "1.2.3.4.5" gives 1.2.3.0.
    void SetVersionString(const QString& Text);

    bool Equal(const TVersionNo& a) const { return FVersionString == a.FVersionString; }
    // Part by part from the major number, as signed integers.
    bool GreaterThan(const TVersionNo& a) const;

private:
    void Rebuild();

    int FMajorNo = 0;
    int FMinorNo = 0;
    int FReleaseNo = 0;
    int FBuildNo = 0;
    QString FVersionString = QStringLiteral("0.0.0.0");
};

// The program's own file version, e.g. "4.0.0.98".
QString ProgramVersion();

// The letter of a result level: 0 "AA", 1 "A", 2 "B", 3 "C", 4 "D", 5 "E", else one blank.
QString ResultLevelName(int Level);
