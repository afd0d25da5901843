/*
 * Writes a text snapshot of the visible windows to a file, on a timer and only when something has
 * changed. Each line has seven tab-separated fields and starts with its kind: W for a window, G
 * for a widget or a tab, C for a cell of an item view. Listing walks the top-level windows,
 * ListWidget descends through their children, and ListCells adds the cells; the window number in
 * the second field links them. FromEnvironment turns the whole thing on only when
 * ORVAN_WINDOW_LISTING names a file.
 */
#include "startup/WindowListing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace {
// Tabs separate the fields and line feeds the records, so neither may occur inside a text. Each
// character becomes one space, which turns a CR LF pair into two.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Gives x, y, width and height, with the corner moved from the widget's own coordinates to the
// screen's.
QString Rect(const QWidget* w, const QRect& local)
{
    const QPoint at = w->mapToGlobal(local.topLeft());
    return QStringLiteral("%1,%2,%3,%4").arg(at.x()).arg(at.y()).arg(local.width()).arg(local.height());
}

QString TextOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    // Long texts are cut to 200 characters to keep a record short.
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText().left(200);
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText().left(200);
    // Widgets of other kinds fall back to their accessible name, which may be empty; the field is
    // still written, so the later ones keep their place.
    return w->accessibleName();
}

void Line(QByteArray& out, QStringList fields)
{
    for (QString& f : fields) f = OneLine(f);
    out += fields.join(QLatin1Char('\t')).toUtf8();
    out += '\n';
}

void ListCells(QByteArray& out, const QString& window, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const QWidget* port = view->viewport();
    const QRect shown = port->rect();
    // At most 200 rows and 40 columns are visited, counted from the model's start and not from the
    // scroll position. Only items directly below the root index are covered, not the deeper levels
    // of a tree.
    const int rows = std::min(model->rowCount(view->rootIndex()), 200);
    const int columns = std::min(model->columnCount(view->rootIndex()), 40);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            // Cells are clipped to the viewport: one at y 90 with height 20 in a viewport 100 high
            // is listed with height 10. A cell scrolled out of view has an empty rectangle and is
            // skipped.
            const QRect cell = view->visualRect(index).intersected(shown);
            if (cell.isEmpty()) continue;
            QString flags;
            if (view->selectionModel() && view->selectionModel()->isSelected(index)) flags += QLatin1Char('S');
            if (view->currentIndex() == index) flags += QLatin1Char('C');
            Line(out, {QStringLiteral("C"), window, view->objectName(), QStringLiteral("%1,%2").arg(r).arg(c),
                       index.data(Qt::DisplayRole).toString(), Rect(port, cell), flags});
        }
    }
}

void ListWidget(QByteArray& out, const QString& window, QWidget* w)
{
    // A hidden widget ends the descent, so nothing below it is listed.
    if (!w->isVisible()) return;
    QString flags;
    if (w->hasFocus()) flags += QLatin1Char('F');
    if (!w->isEnabled()) flags += QLatin1Char('D');
    Line(out, {QStringLiteral("G"), window, QString::fromLatin1(w->metaObject()->className()), w->objectName(),
               TextOf(w), Rect(w, w->rect()), flags});
    // Tabs are drawn by the bar and are no widgets of their own, so each gets a G line with "tab"
    // in place of the class name.
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < bar->count(); ++i)
            Line(out, {QStringLiteral("G"), window, QStringLiteral("tab"), w->objectName(), bar->tabText(i),
                       Rect(bar, bar->tabRect(i)), i == bar->currentIndex() ? QStringLiteral("S") : QString()});
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) ListCells(out, window, view);
    // Children that are windows themselves are left out, because Listing meets them among the
    // top-level widgets and would list them twice.
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) ListWidget(out, window, cw);
}
}

TWindowListing::TWindowListing(QString path, int intervalMs)
    : FPath(std::move(path))
{
    connect(&FTimer, &QTimer::timeout, this, &TWindowListing::Write);
    // The first snapshot comes one interval after construction and needs a running event loop.
    FTimer.start(intervalMs);
}

std::unique_ptr<TWindowListing> TWindowListing::FromEnvironment()
{
    const QString path = qEnvironmentVariable("ORVAN_WINDOW_LISTING");
    if (path.isEmpty()) return nullptr;
    return std::make_unique<TWindowListing>(path);
}

QByteArray TWindowListing::Listing()
{
    QByteArray out;
    const QWidget* active = QApplication::activeWindow();
    const QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        // internalWinId reads the number without creating a native window, which winId would do;
        // taking the listing must not change the program.
        const QString window = QString::number(top->internalWinId());
        QString flags;
        if (top == active) flags += QLatin1Char('A');
        if (top == modal) flags += QLatin1Char('M');
        if (!top->isEnabled()) flags += QLatin1Char('D');
        Line(out, {QStringLiteral("W"), window, QString::fromLatin1(top->metaObject()->className()),
                   top->objectName(), top->windowTitle(),
                   QStringLiteral("%1,%2,%3,%4").arg(top->x()).arg(top->y()).arg(top->width()).arg(top->height()),
                   flags});
        for (QObject* child : top->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) ListWidget(out, window, cw);
    }
    return out;
}

void TWindowListing::Write()
{
    const QByteArray listing = Listing();
    // Compared with the last listing saved, so an unchanged screen leaves the file untouched.
    if (listing == FLast) return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a reader never
    // meets a half-written listing.
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(listing);
    // FLast changes only after a successful commit; a failed write is tried again at the next
    // tick.
    if (file.commit()) FLast = listing;
}
