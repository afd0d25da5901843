/*
 * Shows the kept mailings in a dialog and hands the chosen row's key back to the caller.
 * SelectMailLog builds the model, shows it in the grid and runs the dialog until a button or a
 * double click ends it. The model lives in FLog, which the resize and delete handlers check before
 * use.
 */
#include "members/MailLogForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "members/MailGrid.h"
#include "members/MailLog.h"
#include "model/GridModel.h"
#include "platform/db/Database.h"

#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {
constexpr int MailLogWidth = 760, MailLogHeight = 520;

TGridQuery LogQuery()
{
    TGridQuery query{.Sql = u"SELECT * FROM \"MailLog\" ORDER BY \"DateTime\" DESC"_s, .Key = {u"DateTime"_s}};
    // The shown text stops at seconds, while TMailLog::Append may move a key on by milliseconds,
    // so two rows can look alike. The key is therefore taken from the model's value, not from this
    // text.
    query.Texts[u"DateTime"_s] = {[](const QVariant& v) { return v.toDateTime().toString(u"yyyy/MM/dd HH:mm:ss"_s); }, {}};
    query.Texts[u"SendFlag"_s] = {[](const QVariant& v) { return v.toInt() != 0 ? u"済"_s : u"未"_s; }, {}};
    return query;
}
} // namespace

TMailLogForm::TMailLogForm(TDatabase& db, QWidget* parent) : TBaseForm(u"MailLogForm"_s, parent), FDb(db)
{
    setWindowTitle(u"過去に送信したメール"_s);
    resize(MailLogWidth, MailLogHeight);
    LogGrid = MakeMailGrid(this, u"LogGrid"_s, QRect(12, 12, MailLogWidth - 24, MailLogHeight - 92));
    ReadButton = new QPushButton(u"読み出し"_s, this);
    ReadButton->setObjectName(u"ReadButton"_s);
    ReadButton->setGeometry(MailLogWidth - 408, MailLogHeight - 68, 120, 52);
    DeleteButton = new QPushButton(u"削除"_s, this);
    DeleteButton->setObjectName(u"DeleteButton"_s);
    DeleteButton->setGeometry(MailLogWidth - 272, MailLogHeight - 68, 120, 52);
    CloseButton()->setGeometry(MailLogWidth - 136, MailLogHeight - 68, 120, 52);
    // Otherwise Enter in the dialog could press one of these buttons.
    for (QPushButton* b : {ReadButton, DeleteButton, CloseButton()}) b->setAutoDefault(false);
    connect(ReadButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(LogGrid, &QTableView::doubleClicked, this, [this] { done(mrOk); });
    connect(DeleteButton, &QPushButton::clicked, this, &TMailLogForm::DeleteButtonClick);
}

TMailLogForm::~TMailLogForm() = default;

void TMailLogForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TMailLogForm::SelectMailLog(QDateTime& sentDateTime)
{
    // Cleared first, so that a cancel or an empty list leaves a null moment.
    sentDateTime = {};
    FLog = std::make_unique<TGridModel>(FDb, LogQuery(),
                                        std::vector<TGridColumn>{{u"DateTime"_s, u"送信日時"_s, {.Share = 5, .Centred = true}},
                                                                 {u"TitleText"_s, u"件名"_s, {.Share = 10}},
                                                                 {u"SendFlag"_s, u"送信"_s, {.Share = 1, .Centred = true}}});
    FLog->Open();
    ShowMailGrid(LogGrid, *FLog);
    const int result = exec();
    if (result == mrOk && FLog->Current() >= 0) sentDateTime = FLog->Value(u"DateTime"_s).toDateTime();
    // The grid lets go of the model before a later call replaces it in FLog.
    LogGrid->setModel(nullptr);
    return result;
}

void TMailLogForm::resizeEvent(QResizeEvent* e)
{
    TBaseForm::resizeEvent(e);
    // A resize can come before SelectMailLog has made the model.
    if (FLog) FitMailGrid(LogGrid, *FLog);
}

void TMailLogForm::DeleteButtonClick()
{
    if (!FLog || FLog->Current() < 0) return;
    // Keeps a second click from starting another deletion while this one is under way.
    DeleteButton->setEnabled(false);
    if (Prompt().Confirm(u"このメールを削除しますか？"_s, mbYesNo | mbDefButton2) == idYes) {
        try {
            TMailLog(FDb).Delete(FLog->Value(u"DateTime"_s).toDateTime());
        } catch (const EDatabaseError& e) {
            Prompt().Error(u"送信メール削除エラー "_s + e.Message());
        }
        // Read again after a failed deletion too, so the list shows what the table holds; the
        // newest row becomes current.
        FLog->Open();
        if (FLog->rowCount() > 0) LogGrid->setCurrentIndex(FLog->index(0, 0));
    }
    DeleteButton->setEnabled(true);
}
