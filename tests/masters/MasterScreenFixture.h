#pragma once
// Fixture of the master screen tests: a database of its own with the access module (the
// level-3 password cleared, so that the screens open unasked), a messaging server with one
// client on the loopback that records the notices the screens send, and the hands of the
// staff: rows clicked in the list, text typed as the input method commits it, buttons.

#include "app/SocketDataModule.h"
#include "app/controls/NumberEdit.h"
#include "masters/MasterForm.h"
#include "startup/DataModuleSteps.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"
#include "support/WaitUntil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

class TMasterScreenTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());
    }
    void TearDown() override
    {
        FOther.reset();
        FClient.reset();
        FServer.reset();
        TFormTest::TearDown();
    }

    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }

    // The fixture's set numbers this terminal 127.0.0.1; its messaging is the fixture's own
    // (Sockets()).
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TFormTest::ModulesSettings();
        settings.SelfIP = [] { return QStringLiteral("127.0.0.1"); };
        return settings;
    }
    // The data modules of another terminal on db, created as the start-up creates them,
    // without devices and messaging of their own; the forms keep the first terminal's check.
    static std::unique_ptr<TDataModules> OtherTerminalModules(TDatabase& db, const QString& folder)
    {
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = folder + QStringLiteral("/Orvan4Local.ini");
        settings.DataFolder = folder + QLatin1Char('/');
        settings.SelfIP = [] { return QStringLiteral("127.0.0.1"); };
        settings.Devices = false;
        settings.Messaging = false;
        settings.ChecksForms = false;
        auto modules = std::make_unique<TDataModules>(db, settings);
        CreateAllModules(*modules);
        return modules;
    }

    // Another terminal's transaction holding the rows that updateSql touches, so that a save
    // of them fails (the screens' transactions do not wait) until it is rolled back.
    std::unique_ptr<TTransaction> Hold(const QString& updateSql)
    {
        if (!FOther) {
            FOther = std::make_unique<TDatabase>();
            FOther->Attach(DatabasePath());
        }
        auto holder = std::make_unique<TTransaction>(*FOther);
        TQuery(*holder, updateSql).Execute();
        return holder;
    }

    // The messaging of this terminal (a server) and of one other terminal listening to it.
    TSocketDataModule* Sockets()
    {
        if (!FServer) {
            TSocketOptions o;
            o.Port = 0;
            o.ReconnectInterval = 50;
            FServer = std::make_unique<TSocketDataModule>(stServer, QString(), o);
            o.Port = FServer->ServerPort();
            o.LocalAddress = QHostAddress(QStringLiteral("127.0.0.2"));
            FClient = std::make_unique<TSocketDataModule>(stClient, QStringLiteral("127.0.0.1"), o);
            QObject::connect(FClient.get(), &TSocketDataModule::FileEditReceived,
                             [this](quint8 sub) { Notices.push_back(sub); });
            EXPECT_TRUE(WaitUntil([this] { return FServer->ConnectionCount() == 1; }));
            // The welcome's clock notice has passed once a first notice of ours comes through.
            FServer->SendFileEdit(scBeep);
            EXPECT_TRUE(WaitUntil([this] { return !Notices.empty(); }));
            Notices.clear();
        }
        return FServer.get();
    }
    // The other terminal's messaging (connected).
    TSocketDataModule* SecondTerminalSockets()
    {
        Sockets();
        return FClient.get();
    }
    // The reload notices the other terminal has received once a marker sent now arrives.
    std::vector<quint8> ReceivedNotices()
    {
        FServer->SendFileEdit(scBeep);
        EXPECT_TRUE(WaitUntil([this] { return !Notices.empty() && Notices.back() == scBeep; }));
        std::vector<quint8> received(Notices.begin(), Notices.end() - 1);
        Notices.clear();
        return received;
    }

    // ---- The staff's hands

    static QTableView* Grid(QWidget* form, const char* name = "DBGrid1")
    {
        return Child<QTableView>(form, QString::fromLatin1(name));
    }
    // Clicks the row whose column shows text.
    static void ClickRow(QWidget* form, int column, const QString& text, const char* grid = "DBGrid1")
    {
        QTableView* view = Grid(form, grid);
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, column);
            if (index.data().toString() == text) {
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no row shows " << text.toStdString();
    }
    static void Click(QWidget* form, const char* button)
    {
        auto* b = Child<QPushButton>(form, QString::fromLatin1(button));
        ASSERT_TRUE(b->isVisible()) << button << " is hidden";
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Replaces a field's text as the input method commits it.
    static void Retype(QWidget* form, const QString& field, const QString& text)
    {
        auto* edit = Child<QLineEdit>(form, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Types digits into a number field, replacing what it holds.
    static void TypeNumber(QWidget* form, const QString& field, const QString& digits)
    {
        auto* edit = Child<QLineEdit>(form, field);
        edit->setFocus();
        if (auto* number = qobject_cast<TNumberEdit*>(edit)) {
            number->SelectAll();
        } else {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        QTest::keyClicks(edit, digits);
    }
    // The field is the one that has the focus whenever the screen is active (after a message
    // box the platform gives the screen its activation back in its own time).
    static bool Focused(QWidget* form, const QString& field)
    {
        QWidget* w = Child<QWidget>(form, field);
        return w && form->focusWidget() == w;
    }
    static void Choose(QWidget* form, const QString& list, const QString& text)
    {
        auto* combo = Child<QComboBox>(form, list);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setFocus();
        combo->setCurrentIndex(index);
    }
    // Runs action and answers each message box with the button captioned as answers says in
    // turn (its first button once they are used up); the boxes' texts.
    static QStringList Answer(const std::function<void()>& action, std::deque<QString> answers = {})
    {
        QStringList texts;
        DriveModals(action, [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            texts << box->text();
            QAbstractButton* button = box->buttons().value(0);
            if (!answers.empty()) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == answers.front()) button = b;
                answers.pop_front();
            }
            button->click();
        });
        return texts;
    }

    // The first column of a query's rows, as text.
    QStringList Column(const QString& sql)
    {
        QStringList values;
        TTransaction tr(Db());
        TQuery q(tr, sql);
        q.Open();
        while (q.Next()) values << q.Field(0).AsString();
        q.Close();
        tr.Commit();
        return values;
    }

    std::vector<quint8> Notices;

private:
    std::unique_ptr<TDatabase> FOther;
    std::unique_ptr<TSocketDataModule> FServer, FClient;
};
