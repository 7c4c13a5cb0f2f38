#include "PartsGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace korvinta {

PartsGrid::PartsGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMouseTracking(true);  // lets the style show the header cell under the mouse
    connect(header, &QHeaderView::sectionMoved, this, &PartsGrid::OnSectionMoved);
    connect(header, &QHeaderView::sectionClicked, this, &PartsGrid::HeaderClicked);
    connect(header, &QHeaderView::sectionCountChanged, this, &PartsGrid::FitNewColumns);
}

void PartsGrid::FitNewColumns(int oldCount, int newCount) {
    constexpr int kDesignedColumns = 3;
    constexpr int kNarrowest = 100;
    constexpr int kWidest = 300;
    for (int column = std::max(oldCount, kDesignedColumns); column < newCount; ++column) {
        const int fitting =
            std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
        setColumnWidth(column, std::clamp(fitting, kNarrowest, kWidest));
    }
}

void PartsGrid::OnSectionMoved(int, int from, int to) {
    QHeaderView* header = horizontalHeader();
    QList<int> widths;
    for (int visual = 0; visual < header->count(); ++visual) {
        widths.append(header->sectionSize(header->logicalIndex(visual)));
    }
    {
        const QSignalBlocker blocker(header);
        header->moveSection(to, from);
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        header->resizeSection(visual, widths[visual]);
    }
    emit ColumnMoved(from, to);
}

bool PartsGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool editing = QTableView::edit(index, trigger, event);
    // A typed character replaces the text; F2, Enter and clicks open it with the caret at its end.
    if (editing && trigger != AnyKeyPressed) {
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index))) editor->end(false);
    }
    return editing;
}

void PartsGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                edit(current);
                return;
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                model()->setData(current, QString());
                return;
            default:
                break;
        }
    }
    QTableView::keyPressEvent(event);
}

void PartsGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    pressOnCurrentCell_ =
        pressed.isValid() && pressed == currentIndex() && event->button() == Qt::LeftButton;
    QTableView::mousePressEvent(event);
}

void PartsGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    if (pressOnCurrentCell_ && released == currentIndex() && state() != EditingState) {
        edit(released);
    }
    pressOnCurrentCell_ = false;
}

}  // namespace korvinta
