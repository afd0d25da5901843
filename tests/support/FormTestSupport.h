#pragma once
// Fixture of the screen tests: a database of its own with the program's data modules on it
// (TModulesFixture; the base forms ask the access module and fail closed without it), the
// fonts pinned and no window left at the end.

#include "app/AuthorityDataModule.h"
#include "support/ModalDriver.h"
#include "support/ModulesFixture.h"
#include "support/ScreenFixture.h"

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
