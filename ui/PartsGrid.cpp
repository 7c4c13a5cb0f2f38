/*
 * A table view for the parts grid. It selects whole rows, opens a cell for editing on Enter, on
 * typing, on a double click or on a second click on the current cell, and clears a cell on Delete
 * or Backspace. It copies selections as tab-separated text and shows a tip for cells whose text
 * does not fit. Column widths are remembered by header text across model resets, and new columns
 * are sized to their contents. A column dragged in the header is put back at once, with the widths
 * following the drag, and the move is reported through ColumnMoved.
 */
#include "PartsGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>

#include "LongTextDelegate.h"

namespace korvinta {
namespace {

// A cell as a spreadsheet reads it back from pasted text: quoted when it holds a tab or a line
// break, or starts with a quote that would otherwise open a quoted cell.
QString TabSeparatedCell(const QString& text) {
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.startsWith(QLatin1Char('"'))) {
        return text;
    }
    // Inner quotes are doubled and the whole cell is quoted, so a cell holding "A" is copied as
    // """A""".
    return '"' + QString(text).replace("\"", "\"\"") + '"';
}

}  // namespace

PartsGrid::PartsGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setItemDelegate(new LongTextDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's line height plus 8 pixels.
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
    CreatePopupMenu();
}

void PartsGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    shownHeaders_ = HeaderTexts();
    // Before a reset the width of each shown column is stored under its header text, for no more
    // columns than both the header list and the header have.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        widthsByHeader_.clear();
        const qsizetype shown =
            std::min<qsizetype>(shownHeaders_.size(), horizontalHeader()->count());
        for (qsizetype column = 0; column < shown; ++column)
            widthsByHeader_.insert(shownHeaders_[column], columnWidth(int(column)));
    });
    // After the reset each column whose header text was seen before gets its old width back,
    // wherever it now stands; when two headers share a text, the width stored last is the one
    // used.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        shownHeaders_ = HeaderTexts();
        for (qsizetype column = 0; column < shownHeaders_.size(); ++column) {
            const auto width = widthsByHeader_.constFind(shownHeaders_[column]);
            if (width != widthsByHeader_.cend()) setColumnWidth(int(column), *width);
        }
    });
}

QStringList PartsGrid::HeaderTexts() const {
    QStringList texts;
    for (int column = 0; column < model()->columnCount(); ++column)
        texts << model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

void PartsGrid::FitNewColumns(int oldCount, int newCount) {
    constexpr int kDesignedColumns = 3;
    constexpr int kNarrowest = 100;
    constexpr int kWidest = 300;
    // Only columns beyond the first three and beyond the old count are sized, so existing widths
    // stay. The wider of content and header hint is clamped: a fit of 40 becomes 100 and one of
    // 420 becomes 300.
    for (int column = std::max(oldCount, kDesignedColumns); column < newCount; ++column) {
        const int fitting =
            std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
        setColumnWidth(column, std::clamp(fitting, kNarrowest, kWidest));
    }
}

void PartsGrid::CreatePopupMenu() {
    // Widget shortcuts: an open cell editor keeps Ctrl+C and Ctrl+A for its own text.
    auto* copy = new QAction("Копировать", this);
    copy->setObjectName("MenuItem10");
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &PartsGrid::CopySelection);
    auto* selectAll = new QAction("Выделить всё", this);
    selectAll->setObjectName("MenuItem11");
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, this, &QTableView::selectAll);
    addAction(copy);
    addAction(selectAll);

    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName("PopupMenu1");
    popupMenu1_->addAction(copy);
    popupMenu1_->addAction(selectAll);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu1_->popup(viewport()->mapToGlobal(at)); });
}

void PartsGrid::CommitEdit() {
    // Only an open editor is committed; its text is written to the model before it is closed.
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QString PartsGrid::SelectedText() const {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // With no selection the current cell alone is copied.
    if (cells.isEmpty() && currentIndex().isValid()) cells << currentIndex();
    // Selected indexes are put into row-major order so cells are copied row by row, left to right.
    std::sort(cells.begin(), cells.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QString text;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        text += TabSeparatedCell(cells[i].data().toString());
        // Each row ends with a line break, so the text always ends with one; rows with different
        // numbers of selected cells give lines of different lengths.
        const bool rowEnds = i + 1 == cells.size() || cells[i + 1].row() != cells[i].row();
        text += rowEnds ? QLatin1Char('\n') : QLatin1Char('\t');
    }
    return text;
}

void PartsGrid::CopySelection() {
    const QString text = SelectedText();
    // An empty result leaves the clipboard as it was.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void PartsGrid::ShowSortIndicator(int column, bool ascending) {
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column,
                                         ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void PartsGrid::HideSortIndicator() {
    horizontalHeader()->setSortIndicatorShown(false);
}

bool PartsGrid::IsCutOff(const QModelIndex& index) const {
    // The margins are one focus-frame margin plus one pixel on each side; a cell counts as cut off
    // when its text plus these margins is wider than the cell.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(index.data().toString()) + margins >
           visualRect(index).width();
}

bool PartsGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && IsCutOff(index)) {
        // As rich text the tip wraps at blanks, so a long designator list stays on screen.
        QToolTip::showText(help->globalPos(), "<p>" + index.data().toString().toHtmlEscaped(),
                           viewport(), visualRect(index));
    } else {
        QToolTip::hideText();
    }
    // Returning true for every tip event keeps the base view from showing its own tip.
    return true;
}

void PartsGrid::OnSectionMoved(int, int from, int to) {
    QHeaderView* header = horizontalHeader();
    QList<int> widths;
    // Widths are read in visual order after the drag, so each width sits at the column's new
    // place.
    for (int visual = 0; visual < header->count(); ++visual) {
        widths.append(header->sectionSize(header->logicalIndex(visual)));
    }
    {
        // The section is moved back with the header's signals blocked, so this handler is not
        // entered again and the header keeps no move of its own.
        const QSignalBlocker blocker(header);
        header->moveSection(to, from);
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        // Once moved back, visual and logical indexes agree, so each column gets the width shown
        // at its position during the drag and the dragged column keeps its own width at its new
        // place.
        header->resizeSection(visual, widths[visual]);
    }
    // The remembered header texts follow the move, so the next reset stores the widths under the
    // right texts.
    if (from < shownHeaders_.size() && to < shownHeaders_.size()) shownHeaders_.move(from, to);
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
    // Enter and Delete act only while no editor is open; during editing every key goes to the base
    // view and the editor.
    if (current.isValid() && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                edit(current);
                return;
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                // The cell is cleared by writing an empty string to the model.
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
    // Only a left-button press on the cell that is already current counts, so a first click only
    // selects and a second click edits.
    pressOnCurrentCell_ =
        pressed.isValid() && pressed == currentIndex() && event->button() == Qt::LeftButton;
    QTableView::mousePressEvent(event);
}

void PartsGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // The editor opens only when the release falls on that same cell and no editor is open yet.
    if (pressOnCurrentCell_ && released == currentIndex() && state() != EditingState) {
        edit(released);
    }
    pressOnCurrentCell_ = false;
}

}  // namespace korvinta
