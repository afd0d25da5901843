// Every registered report screen as staff see it on a screen of 1366 × 768 (the binary's
// offscreen screen) over a month of nights: opened through its registry entry, which must leave
// the focus in the first field of its tab order (where staff type the date), its dates set to
// the month, run with "集計" (or "表示") where it has one, then looked at. A grid column wider
// than the rows it scrolls in, a column without a caption (but those below, blank by design), a
// caption or a cell's text cut by its column or a label cut by its box fails the case. Each of
// its print buttons is then pressed: an A4 preview's pages fail the case on a text beyond the
// paper, texts drawn over each other, a label the engine found too narrow or a list page
// without the heading lines its layout prints on every page. Every screen and every preview is
// grabbed to gallery/ for a person to look at.

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/PreviewShown.h"
#include "reportengine/StandardPreviewInstalled.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportScreens.h"
#include "reports/cast/CastReportScreens.h"
#include "reports/daily/DailyReportScreens.h"
#include "reports/monthly/MonthlyReportScreens.h"
#include "staff/StaffScreens.h"
#include "startup/Translations.h"
#include "support/FormTestSupport.h"
#include "support/ModalDriver.h"
#include "support/MonthOfNights.h"
#include "support/PageLook.h"
#include "support/TestDataBuilder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QDate FirstNight(2026, 3, 1), LastNight(2026, 3, 30);

// Whether a column of a screen's grid (the view's name) has no caption by design.
using TBlankCaption = std::function<bool(const QString& view, int column)>;

// The columns whose caption is blank by design, by screen.
const std::map<TReportKey, TBlankCaption> BlankCaptions{
    // The count of each nomination kind stands uncaptioned left of its captioned amount.
    {rsCompanionSalaryC, [](const QString& view, int c) { return view == u"ReportRows"_s && c >= 2 && c <= 12 && c % 2 == 0; }},
    // The row captions' column: the months head the others.
    {rsPointBackGraph, [](const QString& view, int c) { return view == u"ReportRows"_s && c == 0; }},
    // A day's caption stands over its three columns, written in the middle one; the columns'
    // own captions are the first row.
    {rsMonthlyCompanionWorkList, [](const QString& view, int c) { return view == u"ReportRows"_s && c % 3 != 1; }},
    // The unit names beside the case and loose counts, captioned by a blank.
    {rsRealStockEditList, [](const QString& view, int c) { return view == u"ReportRows"_s && (c == 5 || c == 7 || c == 9 || c == 11); }},
    // The closed day's mark "休".
    {rsZanteiSonneki, [](const QString& view, int c) { return view == u"ReportFixedRows"_s && c == 2; }},
};

// The lines every page of a report's A4 list heads with (a text of the page that begins so),
// by screen: its title and the moment it was printed.
const std::map<TReportKey, QStringList> PageHeadings{
    {rsReigaiDisplay, {u"例外処理記録"_s, u"印刷日時 "_s}},
    {rsKintaiReigaiDisplay, {u"勤怠例外処理記録"_s, u"印刷日時 "_s}},
    {rsHibetsuDenpyou, {u"日別伝票一覧"_s, u"印刷日時 "_s}},
    {rsCommentOrderList, {u"オーダーリスト"_s, u"印刷日時 "_s}},
    {rsKaikeiList, {u"会計リスト"_s, u"印刷日時 "_s}},
    {rsHeyabetuNippou, {u"テーブル別売上日報"_s, u"印刷日時 "_s}},
    {rsHeyabetuGeppou, {u"テーブル別売上月報"_s, u"印刷日時 "_s}},
    {rsHibetuGeppou, {u"日別売上月報"_s, u"印刷日時 "_s}},
    {rsUrikakeGeppou, {u"売掛金一覧表"_s, u"印刷日時 "_s}},
    {rsDeleteReceiptList, {u"削除伝票一覧"_s, u"印刷日時 "_s}},
    {rsMishuukinList, {u"担当者別未収金リスト"_s, u"印刷日時 "_s}},
};

// Whether w takes what staff type (as against a button or a list they choose in).
bool TypedInto(const QWidget* w) { return !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QAbstractItemView*>(w); }

class ReportScreensLookTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());   // the report screens open unasked
        BuildMonthOfNights(Db(), {.FirstDay = FirstNight, .Days = int(FirstNight.daysTo(LastNight)) + 1});
        TTestDataBuilder data(Db());
        for (QDate day = FirstNight; day <= LastNight; day = day.addDays(1)) data.Row(u"Eigyoubi"_s, {{u"DataDate"_s, day}});
        RegisterStaffScreens(Screens, Reports, Modules());
        RegisterDailyReportScreens(Screens, Reports, Modules());
        RegisterMonthlyReportScreens(Reports, Modules());
        RegisterCastReportScreens(Reports, Modules());
        // The previews speak Japanese as in the program.
        static const bool translated = InstallJapaneseTranslations(*QCoreApplication::instance());
        ASSERT_TRUE(translated);
    }

    // Whether screen opened with the focus in the first field of its tab order; a fault line
    // when not. The order is a ring that Tab goes round and ends with the close button; the
    // fields staff type into come before the buttons and the lists, so the screen opens in the
    // first field Tab reaches after the close button (in the first widget where it has none).
    static QStringList FocusFaults(QWidget* screen)
    {
        const auto reached = [screen](QWidget* w) {
            return w != screen && w->window() == screen && w->isVisibleTo(screen) && w->isEnabled()
                   && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
        };
        auto* close = screen->findChild<QWidget*>(u"CloseButton"_s);
        QWidget* end = close && reached(close) ? close : screen;
        std::vector<QWidget*> order;
        for (QWidget* w = end->nextInFocusChain(); w && w != end; w = w->nextInFocusChain())
            if (reached(w)) order.push_back(w);
        if (end != screen) order.push_back(end);
        if (order.empty()) return {};
        const auto field = std::ranges::find_if(order, TypedInto);
        QWidget* first = field == order.end() ? order.front() : *field;
        QWidget* focus = screen->focusWidget();
        if (focus && focus->focusProxy()) focus = focus->focusProxy();
        if (focus == first) return {};
        const auto name = [](const QWidget* w) {
            if (!w) return u"nothing"_s;
            const auto* button = qobject_cast<const QAbstractButton*>(w);
            return QString::fromLatin1(w->metaObject()->className()) + u" \""_s + w->objectName()
                   + (button ? u"\" \""_s + button->text() : QString()) + u'"';
        };
        return {u"opens with the focus on "_s + name(focus) + u", not on "_s + name(first)};
    }

    // The texts of view's rows that its columns cut short (the view draws them elided).
    static QStringList CutCells(QTableView* view)
    {
        QStringList faults;
        // The room the view's items keep either side of their text.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c)) continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, c);
                const QString text = model->data(index).toString();
                const QVariant font = model->data(index, Qt::FontRole);
                const QFontMetrics metrics = font.isValid() ? QFontMetrics(font.value<QFont>()) : view->fontMetrics();
                int needs = 0;
                for (const QString& line : text.split(u'\n')) needs = std::max(needs, metrics.horizontalAdvance(line));
                if (needs + margin > view->columnWidth(c))
                    faults << view->objectName() + u" row "_s + QString::number(r) + u" column "_s + QString::number(c) + u" \""_s
                                  + text + u"\": cut, it needs "_s + QString::number(needs + margin) + u" of "_s
                                  + QString::number(view->columnWidth(c));
            }
        }
        return faults;
    }

    // The faults of screen as shown now, one line each.
    static QStringList Faults(QWidget* screen, const TBlankCaption& blank)
    {
        QStringList faults;
        for (QTableView* view : screen->findChildren<QTableView*>()) {
            if (view->isVisibleTo(screen) && view->model()) faults << CutCells(view);
            if (!view->isVisibleTo(screen) || view->horizontalHeader()->isHidden() || !view->model()) continue;
            const QFontMetrics header = view->horizontalHeader()->fontMetrics();
            const int viewport = view->viewport()->width();
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->isColumnHidden(c)) continue;
                const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
                const QString where = view->objectName() + u" column "_s + QString::number(c) + u" \""_s + caption + u'"';
                const int width = view->columnWidth(c);
                if (caption.trimmed().isEmpty() && !(blank && blank(view->objectName(), c))) faults << where + u": no caption"_s;
                if (width > viewport)
                    faults << where + u": "_s + QString::number(width) + u" wide in a viewport of "_s + QString::number(viewport);
                int needs = 0;
                for (const QString& line : caption.split(u'\n')) needs = std::max(needs, header.horizontalAdvance(line));
                if (needs + TReportGrid::CellMargin > width)
                    faults << where + u": the caption needs "_s + QString::number(needs + TReportGrid::CellMargin)
                                  + u" of "_s + QString::number(width);
            }
        }
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(screen) || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
            const QRect box = label->contentsRect();
            const bool cut = label->wordWrap() ? label->heightForWidth(box.width()) > box.height()
                                               : label->sizeHint().width() > label->width();
            if (cut) faults << label->objectName() + u" \""_s + label->text() + u"\": cut by its box"_s;
        }
        return faults;
    }

    // Sets the screen's dates to the month (a day of it on the one-day screens) and runs it.
    static void Run(QWidget* screen)
    {
        if (auto* report = qobject_cast<TReportForm*>(screen)) {
            TReportDateFields from = report->FromFields(), to = report->ToFields();
            if (!to.Year) {
                from.SetDate(FirstNight.addDays(6));
                QTest::keyClick(from.Day, Qt::Key_Return);
            } else {
                from.SetDate(FirstNight);
                to.SetDate(LastNight);
            }
        }
        for (QAbstractButton* button : screen->findChildren<QAbstractButton*>())
            if ((button->text() == u"集計"_s || button->text() == u"表示"_s) && button->isVisibleTo(screen) && button->isEnabled()) {
                button->click();
                break;
            }
        QApplication::processEvents();
    }

    // Presses each print button of the screen; the pages of an A4 preview it opens are looked
    // at (every one headed by headings) and grabbed (gallery/page-<name>-<n>.png), and the
    // preview closed.
    static QStringList LookAtPages(QWidget* screen, const QString& name, const QStringList& headings)
    {
        QStringList faults;
        int n = 0;
        for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
            if (!button->text().contains(u"印刷"_s) || !button->isVisibleTo(screen) || !button->isEnabled()) continue;
            const QString what = u'"' + button->text() + u'"';
            TCutTexts cut;
            QTimer poll;
            WhenPreviewMade(poll, [&](TBRStandardPreview* preview) {
                TBRPrinter* printer = preview->BRPrinter();
                for (int p = 1; printer && p <= printer->PageCount(); ++p) {
                    for (const QString& fault : PageFaults(*printer->GetPage(p)))
                        faults << what + u" page "_s + QString::number(p) + u": "_s + fault;
                    const std::vector<TPageText> texts = PageTextBoxes(*printer->GetPage(p));
                    for (const QString& heading : headings)
                        if (std::ranges::none_of(texts, [&heading](const TPageText& t) { return t.Text.startsWith(heading); }))
                            faults << what + u" page "_s + QString::number(p) + u": no heading \""_s + heading + u'"';
                }
                GrabToGallery(preview, u"page-"_s + name + u"-"_s + QString::number(++n));
                preview->close();
            });
            poll.start(10);
            DriveModals([&] { button->click(); }, [](QWidget* other) {
                if (auto* box = qobject_cast<QMessageBox*>(other)) box->done(0);
                else if (auto* dialog = qobject_cast<QDialog*>(other)) dialog->reject();
            });
            for (const QString& line : cut.Lines()) faults << what + u": "_s + line;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return faults;
    }

    // Opens the screen through its entry, answers what comes before it, runs it and looks at
    // it; returns its faults. Its grab is gallery/screen-<name>.png.
    static QStringList Look(const std::function<void(QWidget*)>& open, const QString& name, const TBlankCaption& blank = {},
                            const QStringList& headings = {})
    {
        QStringList faults;
        bool looked = false;
        QList<QPointer<QWidget>> handled;
        DriveModals([&] { open(nullptr); }, [&](QWidget* modal) {
            if (handled.contains(modal)) return;
            handled << modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->done(0);
                return;
            }
            if (!looked) {
                looked = true;
                faults = FocusFaults(modal);
                // What the run opens (a message, a question) is answered and closed.
                DriveModals([&] { Run(modal); }, [&](QWidget* other) {
                    if (auto* box = qobject_cast<QMessageBox*>(other)) box->done(0);
                    else if (auto* dialog = qobject_cast<QDialog*>(other)) dialog->reject();
                    else other->close();
                });
                faults << Faults(modal, blank);
                GrabToGallery(modal, u"screen-"_s + name + u"-"_s + QString::fromLatin1(modal->metaObject()->className()));
                faults << LookAtPages(modal, name, headings);
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
        });
        // A screen that is not modal is looked at as it is left open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                if (!looked) {
                    looked = true;
                    faults = FocusFaults(w);
                    Run(w);
                    faults << Faults(w, blank);
                    GrabToGallery(w, u"screen-"_s + name);
                    faults << LookAtPages(w, name, headings);
                }
                w->close();
            }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return faults;
    }

    TPinnedClock Clock{QDateTime(FirstNight.addDays(7), QTime(3, 0))};
    TMainScreenServices Screens;
    TReportScreens Reports;
    const TStandardPreviewInstalled Previews;
};

} // namespace

TEST_F(ReportScreensLookTest, EveryScreenFitsTheStaffScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    for (const TReportKey key : {rsHibetsuDenpyou, rsCommentOrderList, rsReigaiDisplay, rsCompanionSalaryA,
                                rsCompanionSalaryB, rsPointResultReport, rsHibetuPointResult, rsCastSales})
        ASSERT_NE(Reports.Find(key), nullptr) << int(key);
    for (const TReportKeyRow& row : ReportKeyTable) {
        const TReportKey key = row.Key;
        const TReportScreenOpen* open = Reports.Find(key);
        if (!open) continue;
        const auto blank = BlankCaptions.find(key);
        const auto headings = PageHeadings.find(key);
        const QStringList faults = Look(*open, QString::number(int(key)), blank == BlankCaptions.end() ? TBlankCaption() : blank->second,
                                        headings == PageHeadings.end() ? QStringList() : headings->second);
        EXPECT_TRUE(faults.isEmpty()) << "screen " << int(key) << ":\n  " << faults.join(u"\n  "_s).toStdString();
    }
    // The reservation list comes from the operations menu.
    ASSERT_TRUE(Screens.OperationScreens[omReserveList]);
    const QStringList faults =
        Look(Screens.OperationScreens[omReserveList], u"ReserveList"_s, {}, {u"予約一覧表"_s, u"印刷日時 "_s});
    EXPECT_TRUE(faults.isEmpty()) << "予約一覧:\n  " << faults.join(u"\n  "_s).toStdString();
}
