#include "floor/RowList.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include <vector>

namespace {

// The column titles, each measured once: a plain header measures every title again whenever
// the list lays itself out (at every showing, several times), though the titles, the font and
// the style rarely change. A change of any of them measures afresh.
class TTitleHeader : public QHeaderView {
public:
    explicit TTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the list's own header would be.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    void setModel(QAbstractItemModel* model) override
    {
        if (model == this->model()) return;
        if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
        QHeaderView::setModel(model);
        FSizes.clear();
        if (!model) return;
        const auto forget = [this] { FSizes.clear(); };
        connect(model, &QAbstractItemModel::headerDataChanged, this, forget);
        connect(model, &QAbstractItemModel::columnsInserted, this, forget);
        connect(model, &QAbstractItemModel::columnsRemoved, this, forget);
        connect(model, &QAbstractItemModel::columnsMoved, this, forget);
        connect(model, &QAbstractItemModel::modelReset, this, forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (logicalIndex < 0) return QHeaderView::sectionSizeFromContents(logicalIndex);
        if (size_t(logicalIndex) >= FSizes.size()) FSizes.resize(size_t(logicalIndex) + 1);
        QSize& kept = FSizes[size_t(logicalIndex)];
        if (!kept.isValid()) kept = QHeaderView::sectionSizeFromContents(logicalIndex);
        return kept;
    }

    // The header and its viewport both hear of a new font or style, the viewport first: the
    // header measures itself again at the viewport's.
    bool event(QEvent* e) override
    {
        ForgetOn(e);
        return QHeaderView::event(e);
    }

    bool viewportEvent(QEvent* e) override
    {
        ForgetOn(e);
        return QHeaderView::viewportEvent(e);
    }

private:
    void ForgetOn(const QEvent* e)
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) FSizes.clear();
    }

    mutable std::vector<QSize> FSizes;
};

} // namespace

QTableWidget* NewRowList(QWidget* parent, const QString& name, const QStringList& titles, const QRect& at)
{
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeader(new TTitleHeader(t));
    t->setHorizontalHeaderLabels(titles);
    t->setGeometry(at);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}
