#pragma once
// One client terminal of a server set-up in one process: its own connection to the server's
// database and the program's set of data modules on it (the devices left out), a client of the
// messaging on 127.0.0.1 from a loopback address of its own (the server relays a notice to the
// connections of other addresses only). The folder's local settings file must make it a client
// (SYSTEM/SystemType, SYSTEM/ServerAddress).
//
//     TClientTerminal watching(server.ConnectionString(path), folder, u"127.0.0.2"_s, port, true);

#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/db/Database.h"
#include "startup/DataModuleSteps.h"

#include <memory>

struct TClientTerminal {
    // checksForms: the forms check the operator with this terminal's authority module (one per
    // process, as in the program). lastRoomIndex: the floor's last table.
    TClientTerminal(const QString& databaseName, const QString& folder, const QString& ownAddress, quint16 messagingPort,
                    bool checksForms, int lastRoomIndex = 1)
    {
        Db.Attach(databaseName);
        TDataModulesSettings settings;
        settings.LocalSettingsFileName = folder + QStringLiteral("/Orvan4Local.ini");
        settings.DataFolder = folder + u'/';
        settings.SelfIP = [ownAddress] { return ownAddress; };
        settings.Devices = false;
        settings.MessagingOptions.Port = messagingPort;
        settings.MessagingOptions.ReconnectInterval = 50;
        settings.MessagingOptions.ReconnectAfterDropInterval = 100;
        settings.MessagingOptions.LocalAddress = QHostAddress(ownAddress);
        settings.ChecksForms = checksForms;
        Modules = std::make_unique<TDataModules>(Db, settings);
        CreateAllModules(*Modules);
        Rooms = &Modules->Rooms();
        Rooms->Events().SetLastRoomIndex(lastRoomIndex);
        Sockets = &Modules->Sockets();
        Settings = &Modules->Settings();
        // The server's clock notice sets the machine's clock in the program; a terminal of a test
        // or a probe (whose clock may be pinned to another day) leaves the machine's alone.
        QObject::disconnect(Sockets, &TSocketDataModule::TimeSetReceived, nullptr, nullptr);
    }

    // A party of one on the table's charge rank 2 (3,000 a set), staying an hour.
    void CheckIn(int rptr, const QDateTime& at)
    {
        TRoomInfo info;
        info.CheckInTime = info.CheckOutTime = at;
        info.ReserveTime = 60;
        info.Person = 1;
        info.ChargeRank = 2;
        TLateInEarlyOutList guests;
        guests.Get(guests.AddItem(at, QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 2, at, Currency(3000));
        Rooms->SetRoomCheckIn(rptr, info, guests);
    }

    TDatabase Db;
    std::unique_ptr<TDataModules> Modules;   // the messaging is released first
    TRoomInfoDataModule* Rooms = nullptr;
    TSocketDataModule* Sockets = nullptr;
    TSystemPresetDataModule* Settings = nullptr;
};
