// The settlement: (1) the commit of a settlement of ten order lines (payment line, sale, table
// after the check, as one unit of work) against the same rows written by plain statements in
// one bare transaction ("ratio", goal at most 2), the sales of every round kept; (2) the
// settlement screen opened offscreen on a bill of 50 order lines through the floor's entry, as
// staff open it between two settlements (on the form made while the floor was idle: "ahead_ms"
// is that making, untimed; "with_making" the making and the opening against the reads), against
// the rows it reads, read by plain statements in one transaction ("ratio", goal at most 1.5),
// the two taking turns at running first after the making;
// (3) beside it, the same reads followed by a bare dialog with the screen's widgets (kinds,
// texts, places, rows) built and shown as plain Qt widgets, against the reads alone: what
// making any window of that many widgets adds to those reads.
#include "BenchDatabase.h"
#include "BenchHarness.h"
#include "floor/settlement/CheckOut.h"
#include "floor/settlement/CheckOutForm.h"
#include "floor/settlement/CheckOutFormStock.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

const QDateTime CheckIn(QDate(2026, 3, 12), QTime(20, 0));

void Exec(TDatabase& db, const QString& sql, const QVariantList& params = {})
{
    TTransaction tr(db);
    TQuery q(tr, sql);
    for (int i = 0; i < params.size(); ++i) q.Param(u"P%1"_s.arg(i + 1)).SetValue(params[i]);
    q.Execute();
    tr.Commit();
}

// Table 1 (pointer 0) with lines orders of items 100.. at 1000 each, staying since 20:00 with
// two guests; the modules made afresh over it.
std::unique_ptr<TDataModules> StayingTable(TBenchDatabase& bench, int lines)
{
    TDatabase& db = bench.Db;
    Exec(db, u"UPDATE OR INSERT INTO \"RoomPreset\" (\"RoomPointer\", \"RoomNumber\", \"RoomName\", \"Capacity\", "
             "\"ClassCode\", \"CommonChargeClass\", \"MemberChargeClass\", \"DIOPort\", \"OrderPrinter1\", "
             "\"DisplayPointer\") VALUES (0, 1, 'A1', 4, 0, 1, 1, 0, 0, 0) MATCHING (\"RoomPointer\")"_s);
    for (int i = 0; i < lines; ++i)
        Exec(db, u"UPDATE OR INSERT INTO \"MenuItem\" (\"Code\", \"UriageCode\", \"Name\", \"Price\", \"MenuClass\", "
                 "\"IncludePattern\") VALUES (:P1, 10, :P2, 1000, 0, 0) MATCHING (\"Code\")"_s,
             {100 + i, u"品目%1"_s.arg(i)});
    auto modules = std::make_unique<TDataModules>(db, bench.ModulesSettings());
    CreateAllModules(*modules);
    TRoomInfo info;
    info.CheckInTime = CheckIn;
    info.CheckOutTime = CheckIn;
    info.ReserveTime = 90;
    info.Person = 2;
    info.ChargeRank = 1;
    TLateInEarlyOutList guests;
    for (int g = 0; g < 2; ++g) guests.Get(guests.AddItem(CheckIn, QDateTime(), 0))->SetChargeRankList.AddItem(1, 1, 1, 1, CheckIn, 3000);
    modules->Rooms().SetRoomCheckIn(0, info, guests);
    for (int i = 0; i < lines; ++i) modules->Uriage().AddMeisaiOrder(0, 100 + i, 1, 0, QString());
    return modules;
}

// The rows a commit of that table writes, by plain statements in one transaction: the cash
// line, the sale with its orders, lines, tax and guests, a table's row and its history (on table
// 2, so that the settled one stays as the next round needs it).
void BareCommit(TDatabase& db, int lines)
{
    TTransaction tr(db);
    const auto exec = [&tr](const QString& sql) {
        TQuery q(tr, sql);
        q.Execute();
    };
    exec(u"UPDATE OR INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\") "
         "VALUES (0, 0, 1, 11000) MATCHING (\"Rptr\", \"SeisanCode\")"_s);
    TQuery head(tr, u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"CheckInTime\", \"CheckOutTime\", \"Rptr\", \"Person\", "
                    "\"Azukari\") VALUES (0, :In, :Out, 0, 2, 20000) RETURNING \"ReceiptNo\""_s);
    head.Param(u"In"_s).SetDateTime(CheckIn);
    head.Param(u"Out"_s).SetDateTime(CheckIn.addSecs(5400));
    head.Execute();
    const qint64 receipt = head.Field(0).AsInteger();
    TQuery order(tr, u"INSERT INTO \"UriageOrder\" (\"KeyNo\", \"ReceiptNo\", \"DateTime\", \"MenuCode\", \"Quantity\", "
                     "\"Price\", \"Tanto\", \"TantoRank\") VALUES (0, :R, :T, :M, 1, 1000, 0, 0)"_s);
    order.Param(u"R"_s).SetInteger(receipt);
    for (int i = 0; i < lines; ++i) {
        order.Param(u"T"_s).SetDateTime(CheckIn.addSecs(60 * i));
        order.Param(u"M"_s).SetInteger(100 + i);
        order.Execute();
    }
    TQuery charge(tr, u"INSERT INTO \"UriageCharge\" (\"ReceiptNo\", \"UriageCode\", \"Quantity\", \"Price\") "
                      "VALUES (:R, :C, 1, 5000)"_s);
    charge.Param(u"R"_s).SetInteger(receipt);
    for (int code : {10, 9998}) {
        charge.Param(u"C"_s).SetInteger(code);
        charge.Execute();
    }
    TQuery seisan(tr, u"INSERT INTO \"UriageSeisan\" (\"ReceiptNo\", \"SeisanCode\", \"Quantity\", \"Price\") "
                      "VALUES (:R, 0, 1, 11000)"_s);
    seisan.Param(u"R"_s).SetInteger(receipt);
    seisan.Execute();
    TQuery tax(tr, u"INSERT INTO \"UriageTax\" (\"ReceiptNo\", \"Tax1Object\", \"Tax1Exclude\", \"Tax1Include\", "
                   "\"Tax1Rate\") VALUES (:R, 10000, 1000, 0, 10)"_s);
    tax.Param(u"R"_s).SetInteger(receipt);
    tax.Execute();
    TQuery guest(tr, u"INSERT INTO \"UriageLateInEarlyOut\" (\"ReceiptNo\", \"IndexNo\", \"InTime\", \"MemberNo\") "
                     "VALUES (:R, :I, :T, 0)"_s);
    TQuery set(tr, u"INSERT INTO \"UriageSetChargeRank\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ModeNo\", "
                   "\"ZoneNo\", \"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:R, :I, 1, 1, 1, 1, :T, 3000)"_s);
    for (int g = 0; g < 2; ++g)
        for (TQuery* q : {&guest, &set}) {
            q->Param(u"R"_s).SetInteger(receipt);
            q->Param(u"I"_s).SetInteger(g);
            q->Param(u"T"_s).SetDateTime(CheckIn);
            q->Execute();
        }
    TQuery room(tr, u"UPDATE \"RoomInfo\" SET \"Condition\" = \"Condition\", \"PreReceiptNo\" = :R WHERE \"Rptr\" = 1"_s);
    room.Param(u"R"_s).SetInteger(receipt);
    room.Execute();
    exec(u"INSERT INTO \"Kadou\" (\"Rptr\", \"DateTime\", \"ActionCode\") VALUES (1, CURRENT_TIMESTAMP, 3)"_s);
    tr.Commit();
}

void BM_SettlementCommit(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TPinnedClock pin(CheckIn.addSecs(5400));
    auto modules = StayingTable(bench, 10);
    TDatabase& db = bench.Db;
    TCheckOut checkOut(*modules);
    int round = 0;
    const auto open = [&] {
        checkOut.Open(0);
        checkOut.SetCash(checkOut.Figures().Remaining() + Currency(5000));
    };
    open();
    const TTimesAgainstBare times = TimeAgainstBare(
        state,
        [&] {
            if (!checkOut.Commit()) state.SkipWithError("the settlement was not recorded");
        },
        [&] { BareCommit(db, 10); },
        [&] {
            // The table's next visit, a day later, unsettled, for the next round: a visit is
            // settled once. Its payment line goes; the sales and the table's history stay, as a
            // club's do. (Deleting the sales left their pages to be collected and taken again by
            // the next commit.)
            ++round;
            TClock::Pin(CheckIn.addDays(round).addSecs(5400));
            Exec(db, u"DELETE FROM \"MeisaiSeisan\""_s);
            Exec(db, u"UPDATE \"RoomInfo\" SET \"Condition\" = 1, \"PreReceiptNo\" = 0, \"CheckInTime\" = :P1, "
                     "\"CheckOutTime\" = :P1 WHERE \"Rptr\" = 0"_s, {CheckIn.addDays(round)});
            for (const QString& moved : {u"\"LateInEarlyOut\" SET \"InTime\""_s, u"\"SetChargeRank\" SET \"StartTime\""_s,
                                         u"\"MeisaiOrder\" SET \"DateTime\""_s})
                Exec(db, u"UPDATE %1 = DATEADD(1 DAY TO %2) WHERE \"Rptr\" = 0"_s.arg(moved, moved.section(u' ', 2)));
            modules->Rooms().LoadRoomInfo(0);
            open();
        });
    ReportRatio(state, times, 2.0);
}
BENCHMARK(BM_SettlementCommit)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The rows the screen's opening reads, the plainest way, in one transaction: the check-out time
// set on the table's row and the row read, its guests with their sets, its order lines with
// their items and casts, its class and payment lines, and the guide list.
void ScreenReads(TDatabase& db)
{
    TTransaction tr(db);
    {
        TQuery out(tr, u"UPDATE \"RoomInfo\" SET \"CheckOutTime\" = :T WHERE \"Rptr\" = 0"_s);
        out.Param(u"T"_s).SetDateTime(TClock::Now());
        out.Execute();
    }
    for (const QString& sql : {
             u"SELECT * FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s,
             u"SELECT * FROM \"LateInEarlyOut\" G LEFT JOIN \"SetChargeRank\" S ON S.\"Rptr\" = G.\"Rptr\" "
             u"AND S.\"IndexNo\" = G.\"IndexNo\" WHERE G.\"Rptr\" = 0"_s,
             u"SELECT MO.*, MI.*, CO.\"Name\" FROM \"MeisaiOrder\" MO JOIN \"MenuItem\" MI ON MI.\"Code\" = MO.\"MenuCode\" "
             u"LEFT JOIN \"Companion\" CO ON CO.\"Code\" = MO.\"Tanto\" WHERE MO.\"Rptr\" = 0 ORDER BY MO.\"DateTime\""_s,
             u"SELECT * FROM \"MeisaiCharge\" WHERE \"Rptr\" = 0"_s,
             u"SELECT * FROM \"MeisaiSeisan\" WHERE \"Rptr\" = 0"_s,
             u"SELECT \"GuideNo\", \"GuideName\" FROM \"GuideMaster\""_s,
         }) {
        TQuery q(tr, sql);
        q.Open();
        while (q.Next())
            for (int i = 0; i < q.FieldCount(); ++i) benchmark::DoNotOptimize(q.Field(i).IsNull());
    }
    tr.Commit();
}

// Opens the screen through the floor's entry and closes it at once; mrCancel.
int OpenScreen(TCheckOutFormStock& stock, QWidget& owner)
{
    QTimer::singleShot(0, &owner, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->done(mrCancel); });
    return stock.ExecCheckOut(&owner, 0);
}

void BM_SettlementScreenOpen(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TPinnedClock pin(CheckIn.addSecs(5400));
    auto modules = StayingTable(bench, 50);
    TCheckOutFormStock stock(*modules);
    QWidget owner;
    double ahead = 0;
    const auto idle = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        while (!stock.Ready()) QCoreApplication::processEvents();
        ahead += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // The modules are new: their first use reads the charge presets, which the program reads
    // once in its life (the table's check-in used them already), not at each opening. The
    // program's first settlement makes its form as it opens.
    OpenScreen(stock, owner);
    idle();
    ahead = 0;
    const TTimesAgainstBare times = TimeAgainstBare(
        state, [&] { benchmark::DoNotOptimize(OpenScreen(stock, owner)); }, [&] { ScreenReads(bench.Db); }, idle,
        TTurns::InTurn);
    state.counters["bare_ms"] = benchmark::Counter(times.Bare * 1000 / double(state.iterations()));
    state.counters["ahead_ms"] = benchmark::Counter(ahead * 1000 / double(state.iterations()));
    // The form's making and its opening together against the reads: what a floor that made the
    // form at each opening would cost (no goal: the floor makes it while it waits for the staff).
    state.counters["with_making"] = times.Bare > 0 ? (times.Work + ahead) / times.Bare : 0;
    ReportRatio(state, times, 1.5);
}
BENCHMARK(BM_SettlementScreenOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A widget of the screen as shown: its kind, place, visibility, text, a grid's titles and
// cells, a container's widgets.
struct TWidgetShape {
    enum TKind { Container, Label, Button, Grid, Combo, Edit } Kind = Container;
    QRect Geometry;
    bool Visible = true;
    QString Text;
    int Alignment = 0;
    int FrameStyle = 0;
    QStringList Titles;
    std::vector<QStringList> Rows;
    std::vector<TWidgetShape> Children;
};

std::vector<TWidgetShape> ShapesOf(const QWidget& parent);

TWidgetShape ShapeOf(const QWidget& w)
{
    TWidgetShape s;
    s.Geometry = w.geometry();
    s.Visible = !w.isHidden();
    if (const auto* grid = qobject_cast<const QTableWidget*>(&w)) {
        s.Kind = TWidgetShape::Grid;
        for (int c = 0; c < grid->columnCount(); ++c) s.Titles << grid->horizontalHeaderItem(c)->text();
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->columnCount(); ++c) row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            s.Rows.push_back(row);
        }
    } else if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        s.Kind = TWidgetShape::Label;
        s.Text = label->text();
        s.Alignment = int(label->alignment());
        s.FrameStyle = label->frameStyle();
    } else if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        s.Kind = TWidgetShape::Button;
        s.Text = button->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
        s.Kind = TWidgetShape::Combo;
        for (int i = 0; i < combo->count(); ++i) s.Titles << combo->itemText(i);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
        s.Kind = TWidgetShape::Edit;
        s.Text = edit->text();
    } else {
        s.Children = ShapesOf(w);
    }
    return s;
}

std::vector<TWidgetShape> ShapesOf(const QWidget& parent)
{
    std::vector<TWidgetShape> shapes;
    for (const QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) shapes.push_back(ShapeOf(*w));
    return shapes;
}

void Build(const std::vector<TWidgetShape>& shapes, QWidget* parent)
{
    for (const TWidgetShape& s : shapes) {
        QWidget* w = nullptr;
        switch (s.Kind) {
        case TWidgetShape::Label: {
            auto* l = new QLabel(s.Text, parent);
            l->setAlignment(Qt::Alignment(s.Alignment));
            l->setFrameStyle(s.FrameStyle);
            w = l;
            break;
        }
        case TWidgetShape::Button: w = new QPushButton(s.Text, parent); break;
        case TWidgetShape::Grid: {
            auto* t = new QTableWidget(int(s.Rows.size()), int(s.Titles.size()), parent);
            t->setHorizontalHeaderLabels(s.Titles);
            for (int r = 0; r < int(s.Rows.size()); ++r)
                for (int c = 0; c < int(s.Titles.size()); ++c) t->setItem(r, c, new QTableWidgetItem(s.Rows[size_t(r)][c]));
            w = t;
            break;
        }
        case TWidgetShape::Combo: {
            auto* c = new QComboBox(parent);
            c->addItems(s.Titles);
            w = c;
            break;
        }
        case TWidgetShape::Edit: w = new QLineEdit(s.Text, parent); break;
        case TWidgetShape::Container:
            w = new QWidget(parent);
            Build(s.Children, w);
            break;
        }
        w->setGeometry(s.Geometry);
        if (!s.Visible) w->hide();
    }
}

void BM_SettlementScreenBareWindow(benchmark::State& state)
{
    TBenchDatabase bench(state);
    TPinnedClock pin(CheckIn.addSecs(5400));
    auto modules = StayingTable(bench, 50);
    // The screen's widgets as it shows them on this bill, at the screen's scale and font (the
    // first use of the modules, which reads the charge presets, as above).
    std::vector<TWidgetShape> shapes;
    QSize size;
    QFont font;
    {
        TCheckOutForm form(*modules);
        QTimer::singleShot(0, &form, [&] {
            shapes = ShapesOf(form);
            size = form.size();
            font = form.font();
            form.done(mrCancel);
        });
        form.ExecCheckOut(0);
    }
    const TTimesAgainstBare times = TimeAgainstBare(
        state,
        [&] {
            ScreenReads(bench.Db);
            QDialog dialog;
            dialog.setFont(font);
            dialog.resize(size);
            Build(shapes, &dialog);
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
            benchmark::DoNotOptimize(dialog.exec());
        },
        [&] { ScreenReads(bench.Db); }, {}, TTurns::InTurn);
    state.counters["bare_ms"] = benchmark::Counter(times.Bare * 1000 / double(state.iterations()));
    state.counters["ratio"] = times.Ratio();   // no goal: what any window of those widgets adds
}
BENCHMARK(BM_SettlementScreenBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
