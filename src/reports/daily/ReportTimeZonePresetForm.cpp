/*
 * Edits the start and end times of the report time zones, which are kept in one row of a master
 * table, the one whose Tenpo is 0. Execute loads that row into the fields and runs the dialog; the
 * register button calls Save, which checks the fields, writes the row and posts it. FRow links the
 * two: it is the row found, or -1 until Save appends one.
 */
#include "reports/daily/ReportTimeZonePresetForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "app/forms/RegisterRow.h"
#include "model/MasterTable.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Column names count zones from 0 (Start0, End0), while field names and labels count from 1
// (StartEdit1), so zone n belongs to StartEdit n + 1.
QString StartColumn(int zone) { return u"Start%1"_s.arg(zone); }
QString EndColumn(int zone) { return u"End%1"_s.arg(zone); }

QLineEdit* TimeEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The mask fixes only the shape: 25:70 fits it as well, so whether the text is a time is
    // decided in Save.
    edit->setInputMask(u"99:99"_s);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

} // namespace

TReportTimeZonePresetForm::TReportTimeZonePresetForm(TMasterTable& table, QWidget* parent)
    : TBaseForm(u"ReportTimeZonePresetForm"_s, parent), FTable(table)
{
    setWindowTitle(u"帳票時間帯設定"_s);
    auto* grid = new QGridLayout(this);
    std::vector<QWidget*> fields;
    for (int n = 0; n < ReportTimeZoneCount; ++n) {
        grid->addWidget(new QLabel(u"時間帯"_s + ToZenkaku(QString::number(n + 1)), this), n, 0);
        StartEdit[size_t(n)] = TimeEdit(this, u"StartEdit%1"_s.arg(n + 1));
        EndEdit[size_t(n)] = TimeEdit(this, u"EndEdit%1"_s.arg(n + 1));
        grid->addWidget(StartEdit[size_t(n)], n, 1);
        auto* sign = new QLabel(u"～"_s, this);
        sign->setAlignment(Qt::AlignCenter);
        grid->addWidget(sign, n, 2);
        grid->addWidget(EndEdit[size_t(n)], n, 3);
    }
    const TRegisterRow buttons = RegisterRow(*this);
    ExecButton = buttons.Exec;
    connect(ExecButton, &QPushButton::clicked, this, [this] {
        // When Save fails, the dialog stays open with the typed values for another try.
        if (Save()) done(mrOk);
    });
    grid->addLayout(buttons.Layout, ReportTimeZoneCount, 0, 1, 4);
    // Names four zones one by one, so it has to follow any change of ReportTimeZoneCount.
    BindFieldKeys({StartEdit[0], EndEdit[0], StartEdit[1], EndEdit[1], StartEdit[2], EndEdit[2], StartEdit[3], EndEdit[3]});
    resize(380, 230);
}

TReportTimeZonePresetForm::~TReportTimeZonePresetForm() = default;

int TReportTimeZonePresetForm::Execute()
{
    FTable.Open();
    // Searched anew on each run, because a row number from an earlier run need not hold after the
    // table was reverted and opened again.
    FRow = -1;
    for (int r = 0; r < FTable.Count() && FRow < 0; ++r)
        if (FTable.Value(r, u"Tenpo"_s).toInt() == 0) FRow = r;
    // A zone not stored shows 00:00, as in an empty table.
    const auto shown = [this](const QString& column) {
        const QString text = FRow < 0 ? QString() : FTable.Text(FRow, column);
        return text.isEmpty() ? u"00:00"_s : text;
    };
    for (int n = 0; n < ReportTimeZoneCount; ++n) {
        StartEdit[size_t(n)]->setText(shown(StartColumn(n)));
        EndEdit[size_t(n)]->setText(shown(EndColumn(n)));
    }
    const int result = exec();
    // Whatever was not stored is dropped.
    FTable.Revert();
    return result;
}

void TReportTimeZonePresetForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

bool TReportTimeZonePresetForm::Save()
{
    // Every typed time is checked before anything is written.
    std::array<QVariant, 2 * ReportTimeZoneCount> times;
    // An even i is a start, an odd i an end, and i / 2 the zone: i = 5 is End2, the end field of
    // the third zone.
    for (int i = 0; i < 2 * ReportTimeZoneCount; ++i) {
        QLineEdit* edit = (i % 2 == 0 ? StartEdit : EndEdit)[size_t(i / 2)];
        const QString column = i % 2 == 0 ? StartColumn(i / 2) : EndColumn(i / 2);
        times[size_t(i)] = FTable.ValueOf(column, edit->text());
        if (!times[size_t(i)].isValid() || times[size_t(i)].isNull()) {
            ErrorMessage(u"%1 は時刻ではありません。"_s.arg(edit->text()));
            edit->setFocus();
            return false;
        }
    }
    // A row appended here stays for the next try when the write fails.
    if (FRow < 0) FRow = FTable.Append();
    // On an appended row this sets the value Execute searches for next time; on a found row it
    // writes the same 0 again.
    FTable.SetValue(FRow, u"Tenpo"_s, 0);
    for (int i = 0; i < 2 * ReportTimeZoneCount; ++i)
        FTable.SetValue(FRow, i % 2 == 0 ? StartColumn(i / 2) : EndColumn(i / 2), times[size_t(i)]);
    try {
        FTable.Post();
        return true;
    } catch (const EDatabaseError& e) {
        // The values written above stay in the table, so another press saves again, while closing
        // the dialog lets Execute revert them.
        ErrorMessage(e.FailureText(u"帳票時間帯設定"_s));
        return false;
    }
}
