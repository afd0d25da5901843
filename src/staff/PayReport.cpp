/*
 * Supplies the parts the pay reports have in common: a basic definition, the people to choose from
 * and a tick box tied to a shared preset. A report starts from PayReport and may then pass the
 * result to PickPerson, which only stores a callback; PayPeople runs when that callback is called.
 * The callbacks hold references to the database and the settings module, so both must outlive the
 * definition.
 */
#include "staff/PayReport.h"

#include "app/CommonProcedures.h"
#include "app/SystemPresetDataModule.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"

using namespace Qt::StringLiterals;

TReportDefinition PayReport(const QString& name, const QString& caption)
{
    return {.Name = name,
            .Caption = caption,
            .Period = rpRange,
            .Frame = PayReportFrame,
            .SetUp = [](TReportForm& form) {
                form.DBGrid1->setObjectName(u"Grid"_s);
                form.DBGrid1->setGeometry(8, PayReportFrame.GridTop, 1350, 620);
            }};
}

std::vector<TReportPerson> PayPeople(TDatabase& db, TAttendanceGroup group)
{
    // Casts come from ActiveCasts; the query below serves the staff. Its rate condition leaves out
    // members whose hourly pay is 0, the value the register asks for when no hourly pay is
    // calculated.
    if (group == TAttendanceGroup::Casts) return ActiveCasts(db);
    std::vector<TReportPerson> people;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT \"Code\", \"Name\" FROM \"Staff\" "
                                  u"WHERE \"DeleteFlag\" = 0 AND \"PaymentPerHour\" > 0 ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next()) people.push_back({int(q.Field(0).AsInteger()), q.Field(1).AsString()});
    scope.Commit();
    return people;
}

void PickPerson(TReportDefinition& definition, TDatabase& db, TAttendanceGroup group)
{
    definition.People = [&db, group] { return PayPeople(db, group); };
    definition.PeopleName = group == TAttendanceGroup::Casts ? u"CompanionComboBox"_s : u"StaffComboBox"_s;
}

TReportDefinition::TSettingBox OmitDailyBox(TSystemPresetDataModule& settings)
{
    return {.Caption = u"時給計算集計の端数時間を日毎に切り捨てる"_s,
            .Read = [&settings] { return settings.GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false); },
            .Write = [&settings](bool ticked) {
                try {
                    settings.SetSharePreset(spWorkTimeFractionOmitDaily, ticked);
                } catch (const EDatabaseError&) {
                    // The setting stays as it was; the report itself is done.
                }
            }};
}

