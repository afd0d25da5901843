/*
 * Carries the system settings between the presets in force and the values a settings window edits.
 * Values copies them out with times as text, Check finds the first problem, and Save builds new
 * presets from checked values, stores them and then tells the other parts of the program. Settings
 * outside the shown tabs are taken from the presets in force. The card port, style, download
 * protocol, connection test, program update and test sends are separate actions outside Save.
 * Services of the terminal and the main screen are callbacks that may be unset, so they are tested
 * before use.
 */
#include "masters/SystemPresetEditor.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "model/PointDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Stands for an empty time in both directions. It has the form of a time but is not a valid one,
// so SlotTime must compare it before calling TimeOfDay.
const QString NoSlotText = u"99:99"_s;

// The audit code of a change of the automatic table charge.
constexpr int AutoCalcChargeReigaiCode = 5001;

QString SlotNumber(int slot)
{
    return ToZenkaku(QString::number(slot));
}

// A slot's time: "99:99" is no time at the slot; false when the text is no time at all.
bool SlotTime(const QString& text, std::optional<QTime>& time)
{
    if (text.trimmed() == NoSlotText) {
        time.reset();
        return true;
    }
    time = TimeOfDay(text);
    return time.has_value();
}

} // namespace

const QString NotAvailableText = u"この機能は利用できません。"_s;
const QString UpdaterProgramName = u"orvan4-update"_s;

// The updater is expected in the program's own directory and gets the process id first, then the
// program's path. For /opt/shop/app and process 4711 the command is /opt/shop/orvan4-update with
// the arguments 4711 and /opt/shop/app.
std::pair<QString, QStringList> UpdaterCommand(const QString& programPath, qint64 processId)
{
    const QFileInfo program(programPath);
    return {program.absolutePath() + u'/' + UpdaterProgramName, {QString::number(processId), program.absoluteFilePath()}};
}

QString TimeFieldText(const std::optional<QTime>& time)
{
    return time ? time->toString(u"hh:mm"_s) : NoSlotText;
}

// The pattern checks only the form and QTime the range: " 9:05 " gives 09:05, "9:5" fails the
// pattern, and "24:00" and "12:60" match it but are no valid times.
std::optional<QTime> TimeOfDay(const QString& text)
{
    static const QRegularExpression pattern(u"^\\s*(\\d{1,2})\\s*:\\s*(\\d{2})\\s*$"_s);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

TSystemPresetEditor::TSystemPresetEditor(TModules modules, TTerminalServices terminal,
                                         const TMainScreenServices& screens)
    : FModules(modules), FTerminal(std::move(terminal)), FScreens(screens)
{
}

// Reads the LocalPreset in force, not the edited values, so choosing another SystemType in the
// window does not change which checks and settings apply to the save under way.
bool TSystemPresetEditor::SharedTabsShown() const
{
    return FTerminal.TerminalMode != tmOrder && LocalPreset.SystemType != stPantry;
}

// Times travel as text so that a wrong entry survives until Check can name its field.
TSystemPresetValues TSystemPresetEditor::Values() const
{
    TSystemPresetValues v;
    v.System = SystemPreset;
    v.Mail = MailPreset;
    v.Local = LocalPreset;
    v.UpdateTime = TimeFieldText(SystemPreset.UpdateTime);
    v.StartTimeCast = TimeFieldText(SystemPreset.StartTimeCast);
    v.EndTimeCast = TimeFieldText(SystemPreset.EndTimeCast);
    v.StartTimeStaff = TimeFieldText(SystemPreset.StartTimeStaff);
    v.EndTimeStaff = TimeFieldText(SystemPreset.EndTimeStaff);
    for (int i = 1; i <= 5; ++i) {
        // The preset's slots count from 1 and the arrays of the values from 0, hence i against i -
        // 1; the same shift returns in Check and TakeMail.
        v.ReportSendTime[size_t(i - 1)] = TimeFieldText(MailPreset.ReportSendTime[i]);
        v.ServerSendTime[size_t(i - 1)] = TimeFieldText(MailPreset.ServerSendTime[i]);
    }
    // Without the callback the option shows as on; Save writes it back only through its own
    // setter.
    v.AutoTimeAdjust = FScreens.AutoTimeAdjust ? FScreens.AutoTimeAdjust() : true;
    v.CardPortName = FModules.Points.CardPortName.isEmpty() ? u"なし"_s : FModules.Points.CardPortName;
    v.DatabaseName = FTerminal.DatabaseName ? FTerminal.DatabaseName() : QString();
    v.BackupPath = FTerminal.BackupPath ? FTerminal.BackupPath() : QString();
    return v;
}

// Stops at the first problem and returns its message with the name of the field to go to, and for
// the rates also the pattern number. It changes nothing, and Save relies on it having passed
// before it builds the presets.
std::optional<TInputProblem> TSystemPresetEditor::Check(const TSystemPresetValues& v) const
{
    if (SharedTabsShown()) {
        if (v.System.FillRateBase == 0) return TInputProblem{u"1回転あたりの人数に０は指定できません"_s, u"FillRateBaseEdit"_s};
        if (v.System.PaymentBaseTimeCast == 0)
            return TInputProblem{u"女子給時間給単位に０は指定できません"_s, u"PaymentBaseTimeCastEdit"_s};
        if (v.System.PaymentBaseTimeStaff == 0)
            return TInputProblem{u"男子給時間給単位に０は指定できません"_s, u"PaymentBaseTimeStaffEdit"_s};
        // The five times pair a pointer into v with the problem to report. Unlike the send slots
        // they must hold a real time, so "99:99" is refused here.
        const std::pair<const QString*, TInputProblem> times[] = {
            {&v.UpdateTime, {u"営業日切替時刻が正しくありません。"_s, u"UpdateTimeEdit"_s}},
            {&v.StartTimeCast, {u"女子給計算開始時刻が正しくありません。"_s, u"StartTimeCastEdit"_s}},
            {&v.EndTimeCast, {u"女子給計算終了時刻が正しくありません。"_s, u"EndTimeCastEdit"_s}},
            {&v.StartTimeStaff, {u"男子給計算開始時刻が正しくありません。"_s, u"StartTimeStaffEdit"_s}},
            {&v.EndTimeStaff, {u"男子給計算終了時刻が正しくありません。"_s, u"EndTimeStaffEdit"_s}},
        };
        for (const auto& [text, problem] : times)
            if (!TimeOfDay(*text)) return problem;
        // Percentages: a rate above the whole would bill more than the amount it is taken of.
        for (int pattern = 1; pattern <= 5; ++pattern) {
            // Only the upper limit is tested: 100 passes and 101 is refused.
            if (v.System.ServiceChargeRate[pattern] > 100)
                return TInputProblem{u"設定"_s + SlotNumber(pattern) + u"のサービス料率が正しくありません。"_s,
                                     u"ServiceChargeRateEdit"_s, pattern};
            if (v.System.CashDiscountRate[pattern] > 100)
                return TInputProblem{u"設定"_s + SlotNumber(pattern) + u"の自動現金割引率が正しくありません。"_s,
                                     u"CashDiscountRateEdit"_s, pattern};
        }
        if (v.System.CardFeeRate > 100) return TInputProblem{u"Ｃ手数料率が正しくありません。"_s, u"CardFeeRateEdit"_s};
    }
    const TLocalPreset& l = v.Local;
    // The DIO port is a number and the card port a name, so 3 is compared as "COM3". A card port
    // shown as "なし" cannot collide.
    if (l.DIO_Version != dvNone && l.DIO_PortNo != 0 && v.CardPortName == u"COM"_s + QString::number(l.DIO_PortNo))
        return TInputProblem{u"ＤＩＯポートとカード装置ポートが競合しています。"_s, u"DIO_VersionCombo"_s};
    // Only receives the parsed time; the checks below use just whether SlotTime accepted the text.
    std::optional<QTime> time;
    if (SharedTabsShown()) {
        for (int i = 1; i <= 5; ++i)
            if (!SlotTime(v.ReportSendTime[size_t(i - 1)], time))
                return TInputProblem{u"売上報告送信時刻"_s + SlotNumber(i) + u"が正しくありません。"_s,
                                     u"ReportSendTimeEdit%1"_s.arg(i)};
    }
    // These slots are checked on every terminal, because TakeMail takes them over whether or not
    // the shared tabs are shown.
    for (int i = 1; i <= 5; ++i)
        if (!SlotTime(v.ServerSendTime[size_t(i - 1)], time))
            return TInputProblem{u"集計時間帯"_s + SlotNumber(i) + u"が正しくありません。"_s, u"ServerSendTimeEdit%1"_s.arg(i)};
    return std::nullopt;
}

// Call only with values that Check has accepted: the times are dereferenced without a test, and an
// unreadable one would leave an empty optional.
TSystemPreset TSystemPresetEditor::TakeSystem(const TSystemPresetValues& v) const
{
    // A tab that is not shown keeps the settings as they are.
    TSystemPreset s = SharedTabsShown() ? v.System : SystemPreset;
    if (SharedTabsShown()) {
        s.UpdateTime = *TimeOfDay(v.UpdateTime);
        s.StartTimeCast = *TimeOfDay(v.StartTimeCast);
        s.EndTimeCast = *TimeOfDay(v.EndTimeCast);
        s.StartTimeStaff = *TimeOfDay(v.StartTimeStaff);
        s.EndTimeStaff = *TimeOfDay(v.EndTimeStaff);
    }
    // The common password of the attendance stands on the terminal's tab.
    s.CommonPassword = v.System.CommonPassword;
    return s;
}

// The results of SlotTime are ignored because Check has already accepted the texts; "99:99" clears
// a slot, any other accepted text sets it.
TMailPreset TSystemPresetEditor::TakeMail(const TSystemPresetValues& v) const
{
    TMailPreset m = SharedTabsShown() ? v.Mail : MailPreset;
    if (SharedTabsShown())
        for (int i = 1; i <= 5; ++i) SlotTime(v.ReportSendTime[size_t(i - 1)], m.ReportSendTime[i]);
    // The web tab is shown on every terminal.
    m.ServerApiUrl = v.Mail.ServerApiUrl;
    for (int i = 1; i <= 5; ++i) SlotTime(v.ServerSendTime[size_t(i - 1)], m.ServerSendTime[i]);
    return m;
}

// Checks, stores, then announces. A refusal or a failed store returns before the font size, the
// connection and the clock settings are touched, and problem is written only on a refusal.
TSystemPresetEditor::TSaveResult TSystemPresetEditor::Save(const TSystemPresetValues& v,
                                                           std::optional<TInputProblem>* problem)
{
    if (std::optional<TInputProblem> refused = Check(v)) {
        Prompt().Warning(refused->Message);
        if (problem) *problem = refused;
        return TSaveResult::Refused;
    }
    const TSystemPreset system = TakeSystem(v);
    const TMailPreset mail = TakeMail(v);
    const TLocalPreset& local = v.Local;
    // Both comparisons are made before storing, against the presets still in force, and their
    // results are kept for the steps after it.
    const bool restartNeeded =
        local.SystemType != LocalPreset.SystemType || local.ServerAddress != LocalPreset.ServerAddress;
    const bool autoCalcChanged = system.DisableAutoCalcCharge != SystemPreset.DisableAutoCalcCharge;
    try {
        // The audit entry is written from the callback given to StorePreset, and only when the
        // automatic charge was switched; other changes leave no entry here.
        FModules.Settings.StorePreset(system, mail, local, [&] {
            if (autoCalcChanged)
                FModules.Reigai.SaveReigaiInfo(TClock::Now(), AutoCalcChargeReigaiCode,
                                               u"テーブル料金自動加算："_s + (system.DisableAutoCalcCharge ? u"オフ"_s : u"オン"_s));
        });
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"システム共通データの登録に失敗\r"_s + e.Message());
        return TSaveResult::Failed;
    } catch (const ERegError& e) {
        // The shared part is stored: the others must still hear of it.
        if (FModules.Sockets) FModules.Sockets->SendFileEdit(scSystemPreset);
        Prompt().Error(u"端末固有設定情報を書き込めませんでした。\r詳細:"_s + QString::fromUtf8(e.what()));
        return TSaveResult::Failed;
    }
    if (FScreens.SetCastNameFontSize) FScreens.SetCastNameFontSize(local.CastNameFontSize);
    StoreConnection(v);
    if (FModules.Sockets) FModules.Sockets->SendFileEdit(scSystemPreset);
    if (restartNeeded) Prompt().Warning(u"運用形態やサーバーのアドレスを変更した場合は\r再起動する必要があります。"_s);
    if (SharedTabsShown() && FScreens.SetAutoTimeAdjust) FScreens.SetAutoTimeAdjust(v.AutoTimeAdjust);
    if (FScreens.ServerApiSetTimeZone) FScreens.ServerApiSetTimeZone();
    return TSaveResult::Saved;
}

// The backup path is stored first and does not depend on the answer about the database name.
// Declining that change skips only the name, and Save still returns Saved.
void TSystemPresetEditor::StoreConnection(const TSystemPresetValues& v)
{
    if (FTerminal.SetBackupPath) {
        QString path = v.BackupPath;
        // Adds the closing separator when it is missing: /data/backup becomes /data/backup/, while
        // a path already ending in one stays as it is.
        if (!path.endsWith(u'/') && !path.endsWith(QDir::separator())) path += u'/';
        FTerminal.SetBackupPath(path);
    }
    // An unchanged name ends here without a question, as does a terminal lacking either callback.
    if (!FTerminal.DatabaseName || !FTerminal.SetDatabaseName || v.DatabaseName == FTerminal.DatabaseName()) return;
    if (Prompt().Warning(u"データベースファイル名が変更されています\r現在のデータが読めなくなりますこのまま変更しますか？"_s,
                         mbYesNo | mbDefButton2)
        != idYes)
        return;
    FTerminal.SetDatabaseName(v.DatabaseName);
    Prompt().Info(u"変更を有効にするには再起動する必要があります"_s);
}

// Stores the port at once, apart from Save. False means that the question was declined and the old
// port name is still in place.
bool TSystemPresetEditor::StoreCardPort(const QString& portName)
{
    if (Prompt().Confirm(u"カード装置ポートが変更されています\r\nカード装置ポートを変更しますか？"_s, mbYesNo | mbDefButton2)
        != idYes)
        return false;
    FModules.Points.CardPortName = portName;
    FModules.Points.SavePreset();
    Prompt().Info(u"新しいカード装置ポートは再起動後に有効になります"_s);
    return true;
}

void TSystemPresetEditor::StoreStyleName(const QString& name)
{
    if (FTerminal.SetStyleName) FTerminal.SetStyleName(name);
    Prompt().Info(u"スタイルの変更を反映させるにはOrvanを再起動してください"_s);
}

void TSystemPresetEditor::StoreDownloadProtocol(int protocol)
{
    if (FTerminal.SetDownloadProtocol) FTerminal.SetDownloadProtocol(protocol);
}

// Attaches through a database object of its own, so the test does not go through the connection
// the program works with. Revert only reports the user's wish; restoring the old name in the field
// is left to the caller.
TSystemPresetEditor::TConnectionResult TSystemPresetEditor::TestConnection(const QString& databaseName)
{
    try {
        TDatabase database;
        database.Attach(databaseName);
        database.Detach();
    } catch (const EDatabaseError& e) {
        Prompt().Warning(u"サーバへ接続できませんでした\r"_s + e.Message());
        return Prompt().Confirm(u"データベース名を変更前に戻しますか？"_s, mbYesNo) == idYes ? TConnectionResult::Revert
                                                                                            : TConnectionResult::Failed;
    }
    Prompt().Info(u"サーバへの接続が確認されました"_s);
    return TConnectionResult::Connected;
}

// Each step must succeed before the next: download, confirmation, start of the updater, then the
// end of this program. False means that the updater was not started.
bool TSystemPresetEditor::UpdateProgram(QWidget* owner)
{
    if (!FScreens.DownloadProgram) {
        Prompt().Info(NotAvailableText);
        return false;
    }
    // Without a stored choice the download uses protocol 1.
    const int protocol = FTerminal.DownloadProtocol ? FTerminal.DownloadProtocol() : 1;
    if (FScreens.DownloadProgram(owner, protocol) != 1) return false;
    if (Prompt().Confirm(u"このまま更新しますか？"_s, mbYesNo | mbDefButton2) != idYes) return false;
    const auto [program, arguments] = UpdaterCommand(FTerminal.ProgramPath, FTerminal.ProcessId);
    if (!FTerminal.StartDetached || !FTerminal.StartDetached(program, arguments)) {
        Prompt().Error(u"更新プログラムを起動できませんでした\r"_s + program);
        return false;
    }
    // Comes last on purpose: if the updater cannot be started, the program keeps running and shows
    // the error instead.
    if (FTerminal.EndForUpdate) FTerminal.EndForUpdate();
    return true;
}

void TSystemPresetEditor::TestReportMail()
{
    if (!FScreens.SendReportTest) {
        Prompt().Info(NotAvailableText);
        return;
    }
    if (Prompt().Confirm(u"売上報告メールの送信テストを行います"_s, mbYesNo | mbDefButton2) != idYes) return;
    // Logged after the confirmation but before the sending, so that the attempt is on record even
    // if the sending fails.
    OperationLog().WriteLogFile(u"売上報告メール送信テスト"_s);
    FScreens.SendReportTest();
}

// Both callbacks must be present before anything is sent, so a day is not posted with its slots
// but without the kaikei call. Slots 1 to 6 go first, in order, and the kaikei call follows once.
void TSystemPresetEditor::PostDay(const QDate& day)
{
    if (!FScreens.ServerApiSendData || !FScreens.ServerApiSendKaikei) {
        Prompt().Info(NotAvailableText);
        return;
    }
    for (int slot = 1; slot <= 6; ++slot) FScreens.ServerApiSendData(day, slot);
    FScreens.ServerApiSendKaikei(day);
}
