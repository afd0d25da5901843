#pragma once
// Fixture of the screen tests: a database of its own with the program's data modules on it
// (TModulesFixture; the base forms ask the access module and fail closed without it), the
// fonts pinned and no window left at the end.

#include "app/AuthorityDataModule.h"
#include "platform/JapaneseText.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

class TFormTest : public TModulesFixture {
protected:
    TAuthorityDataModule& Authority() { return Modules().Authority(); }
    // Gives name a level (one more row of "Authority").
    void Protect(const QString& name, int level)
    {
        Exec(QStringLiteral("INSERT INTO \"Authority\" (\"Code\", \"FormName\", \"CaptionName\", \"AuthorityLevel\") "
                            "VALUES ((SELECT COALESCE(MAX(\"Code\"), 0) + 1 FROM \"Authority\"), :Name, :Caption, :Level)"),
             {{QStringLiteral("Name"), name}, {QStringLiteral("Caption"), name.left(20)}, {QStringLiteral("Level"), level}});
    }
    void SetPassword(int level, const QString& password)
    {
        Exec(QStringLiteral("UPDATE \"PasswordList\" SET \"PasswordStr\" = :Password WHERE \"Level\" = :Level"),
             {{QStringLiteral("Password"), password}, {QStringLiteral("Level"), level}});
    }

    TScreenGuard Screen;
};

// Types text into the password prompt and presses button ("ExecButton" or "CancelButton").
inline TModalStep AnswerPassword(const QString& text, const char* button = "ExecButton")
{
    return [text, button](QWidget* prompt) {
        auto* edit = Child<QLineEdit>(prompt, QStringLiteral("PassWordEdit"));
        QTest::keyClicks(edit, text);
        QTest::mouseClick(Child<QPushButton>(prompt, QString::fromLatin1(button)), Qt::LeftButton);
    };
}

// Closes the warning a wrong password gets, after checking that it says so.
inline TModalStep PasswordRefused()
{
    return [](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr) << "no warning after a wrong password: " << box->metaObject()->className();
        EXPECT_EQ(message->text(), QStringLiteral("パスワードが違います"));
        message->buttons().value(0)->click();
    };
}

// Grabs w as it is drawn now to gallery/<name>.png beside the test, for a person to look at.
inline void GrabToGallery(QWidget* w, const QString& name)
{
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral("gallery"));
    ASSERT_TRUE(w->grab().save(QStringLiteral("gallery/") + name + QStringLiteral(".png")));
}

// The text of a file written in the Japanese code page (a CSV file of a report).
inline QString ShiftJisFileText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return FromShiftJis(file.readAll());
}
