#pragma once
// Screen tests: the fonts pinned (the application font fixed, the forms' Japanese font names
// mapped to the installed CJK fonts; the resolution is pinned to 96 dpi in the test main),
// and at the end no top-level window left behind. A fixture holds a TScreenGuard as its
// first member, or derives from TScreenTest.

#include "app/forms/VisualStyle.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

class TScreenGuard {
public:
    TScreenGuard()
    {
        // Once per binary: changing the application font under live font caches is not
        // something the program ever does.
        static const bool pinned = [] {
            InstallFontSubstitutes();
            QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
            return true;
        }();
        Q_UNUSED(pinned);
    }
    ~TScreenGuard()
    {
        ApplyVisualStyle(QString());
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList left;
        for (QWidget* w : QApplication::topLevelWidgets())
            left << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        EXPECT_TRUE(left.isEmpty()) << "top-level windows left: " << left.join(QStringLiteral(", ")).toStdString();
    }
    TScreenGuard(const TScreenGuard&) = delete;
    TScreenGuard& operator=(const TScreenGuard&) = delete;
};

class TScreenTest : public ::testing::Test {
private:
    TScreenGuard FScreen;
};

// Shows w and makes it the active window, so that focus and keys reach it as on a screen.
inline void ShowActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Types keys into w as a user would: '<' stands for Backspace, every other character is
// its own key.
inline void TypeKeys(QWidget* w, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == u'<') QTest::keyClick(w, Qt::Key_Backspace);
        else QTest::keyClicks(w, QString(c));
    }
}

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}
