#pragma once
// The rules of the system settings screen ("システム制御項目設定") apart from any window: the
// values its tabs show, the checks of "登録" with their messages in their order, and the save.
// The screen fills TSystemPresetValues from Values(), lets the user change them and hands
// them back to Save(); tests do the same without a window.
//
// The save checks every value first; a refusal changes nothing. Then the shared settings
// (with the audit record of a changed automatic table charge, code 5001) are written in one
// unit of work and this terminal's settings to its local settings file; only then do the
// settings in memory change, the other terminals hear scSystemPreset, and the questions about
// the backup folder and the database file follow. On an order-entry terminal or a pantry the
// shared tab and the mail tab are not shown: their values are neither checked nor taken.

#include "app/SystemPreset.h"
#include "masters/SettingsRules.h"
#include "masters/TerminalServices.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class TPointDataModule;
class TReigaiDataModule;
class TSocketDataModule;
class TSystemPresetDataModule;
struct TMainScreenServices;

// What the screen shows and collects. The records carry every value of the tabs except the
// times, which stay text as typed ("hh:nn") until they are checked.
struct TSystemPresetValues {
    TSystemPreset System;
    TMailPreset Mail;
    TLocalPreset Local;
    QString UpdateTime, StartTimeCast, EndTimeCast, StartTimeStaff, EndTimeStaff;
    std::array<QString, 5> ReportSendTime;   // "99:99": no report at the slot
    std::array<QString, 5> ServerSendTime;   // "99:99": no aggregation at the slot
    bool AutoTimeAdjust = true;
    QString CardPortName;                    // "なし", "COM1" … (stored at once, see StoreCardPort)
    QString DatabaseName;
    QString BackupPath;
};

// The text a time field shows: "hh:nn", or "99:99" for no time at a slot.
QString TimeFieldText(const std::optional<QTime>& time);
// A typed time of day ("6:00", "06:00", " 6:00"); nothing when it is none.
std::optional<QTime> TimeOfDay(const QString& text);
// The external updater of the program update, a program of its own outside the system: its
// file name, in the folder of the program file ("orvan4-update" beside "orvan4").
extern const QString UpdaterProgramName;
// The updater's command: that program and its arguments, this process's id and the program's
// path.
std::pair<QString, QStringList> UpdaterCommand(const QString& programPath, qint64 processId);
// What a function of the external reporting says while it is not there.
extern const QString NotAvailableText;

class TSystemPresetEditor {
public:
    struct TModules {
        TSystemPresetDataModule& Settings;
        TReigaiDataModule& Reigai;
        TPointDataModule& Points;        // the card-device port
        TSocketDataModule* Sockets;      // nullptr: this terminal has no messaging
    };
    TSystemPresetEditor(TModules modules, TTerminalServices terminal, const TMainScreenServices& screens);

    // The shared and mail tabs are shown (not on an order-entry terminal or a pantry).
    bool SharedTabsShown() const;
    // The values of the settings in memory and of the terminal.
    TSystemPresetValues Values() const;

    // The first value refused, in the order of the checks; nothing when all may be saved.
    std::optional<TInputProblem> Check(const TSystemPresetValues& values) const;

    enum class TSaveResult { Refused, Failed, Saved };
    // "登録": a refusal is told as a warning and returned with the problem; a failed write is
    // told and leaves the settings as they were; Saved when the screen may close.
    TSaveResult Save(const TSystemPresetValues& values, std::optional<TInputProblem>* problem = nullptr);

    // ---- Settings stored at once

    // Asks whether the card-device port changes; true when it did (stored in memory and in
    // the local settings file).
    bool StoreCardPort(const QString& portName);
    void StoreStyleName(const QString& name);
    void StoreDownloadProtocol(int protocol);

    // ---- Tools

    enum class TConnectionResult { Connected, Failed, Revert };
    // "接続テスト": opens and closes the database. A failure is told, and Revert when the
    // user wants the stored name back in the edit.
    TConnectionResult TestConnection(const QString& databaseName);
    // "更新プログラムダウンロード": the download, then on request the updater with this
    // process's id and the program's path; true when the program is ending for it.
    bool UpdateProgram(QWidget* owner);
    // "売上報告送信テスト": the report mail in its test mode, when the user agrees.
    void TestReportMail();
    // "データ送信": the business day's figures of every slot and its accounts to the web
    // reporting interface.
    void PostDay(const QDate& day);

    const TTerminalServices& Terminal() const { return FTerminal; }
    TSystemPresetDataModule& Settings() const { return FModules.Settings; }

private:
    TSystemPreset TakeSystem(const TSystemPresetValues& values) const;
    TMailPreset TakeMail(const TSystemPresetValues& values) const;
    void StoreConnection(const TSystemPresetValues& values);

    TModules FModules;
    TTerminalServices FTerminal;
    const TMainScreenServices& FScreens;
};
