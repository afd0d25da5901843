#include "app/Version.h"

#include "VersionInfo.h"

namespace {
int NumberOf(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// The text before the next "." of rest as a number, dropping it with its dot; without a
// further dot the part is 0 and nothing is dropped.
int TakePart(QString& rest)
{
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0) return 0;
    const int v = NumberOf(rest.left(dot));
    rest.remove(0, dot + 1);
    return v;
}
}

void TVersionNo::SetVersionString(const QString& Text)
{
    QString rest = Text.contains(QLatin1Char('.')) ? Text : QStringLiteral("0.0.0.0");
    FMajorNo = TakePart(rest);
    FMinorNo = TakePart(rest);
    FReleaseNo = TakePart(rest);
    FBuildNo = NumberOf(rest);
    Rebuild();
}

void TVersionNo::SetMajorNo(int Value) { FMajorNo = Value; Rebuild(); }
void TVersionNo::SetMinorNo(int Value) { FMinorNo = Value; Rebuild(); }
void TVersionNo::SetReleaseNo(int Value) { FReleaseNo = Value; Rebuild(); }
void TVersionNo::SetBuildNo(int Value) { FBuildNo = Value; Rebuild(); }

void TVersionNo::Rebuild()
{
    FVersionString = QStringLiteral("%1.%2.%3.%4").arg(FMajorNo).arg(FMinorNo).arg(FReleaseNo).arg(FBuildNo);
}

bool TVersionNo::GreaterThan(const TVersionNo& a) const
{
    const int mine[] = {FMajorNo, FMinorNo, FReleaseNo, FBuildNo};
    const int theirs[] = {a.FMajorNo, a.FMinorNo, a.FReleaseNo, a.FBuildNo};
    for (int k = 0; k < 4; ++k)
        if (mine[k] != theirs[k]) return mine[k] > theirs[k];
    return false;
}

QString ProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ORVAN_VERSION_MAJOR).arg(ORVAN_VERSION_MINOR).arg(ORVAN_VERSION_RELEASE).arg(ORVAN_VERSION_BUILD);
}

QString ResultLevelName(int Level)
{
    static const char16_t* const names[] = {u"AA", u"A", u"B", u"C", u"D", u"E"};
    return Level >= 0 && Level <= 5 ? QString::fromUtf16(names[Level]) : QStringLiteral(" ");
}
