#pragma once

#include <QHash>
#include <QStringList>
#include <QTableView>

class QMenu;

namespace korvinta {

// The parts grid: whole-row and range selection, in-place editing the way a spreadsheet grid does
// it, and column moves that move the table's own columns rather than only the view's. Ctrl+C and
// its right-click menu copy the selected cells for a spreadsheet.
class PartsGrid : public QTableView {
    Q_OBJECT

public:
    explicit PartsGrid(QWidget* parent = nullptr);

    // Stores the text of an open cell editor in the table and closes the editor, as Enter does.
    void CommitEdit();
    // The selected cells, tab-separated, one line per row.
    QString SelectedText() const;
    void CopySelection();
    void ShowSortIndicator(int column, bool ascending);
    void HideSortIndicator();
    void setModel(QAbstractItemModel* model) override;

signals:
    // A header dragged from one position to another; the view is back in table order already.
    void ColumnMoved(int from, int to);
    void HeaderClicked(int column);

protected:
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void OnSectionMoved(int logical, int from, int to);
    // Columns a run adds after the three designed ones get a width fitting their texts.
    void FitNewColumns(int oldCount, int newCount);
    void CreatePopupMenu();
    // True when the cell's text does not fit its column and is cut off on screen.
    bool IsCutOff(const QModelIndex& index) const;

    QStringList HeaderTexts() const;

    // A column keeps its width when a run puts it elsewhere: the header texts as shown, which the
    // table behind the model may have changed already.
    QStringList shownHeaders_;
    QHash<QString, int> widthsByHeader_;  // taken before a reset of the model
    bool pressOnCurrentCell_ = false;
    QMenu* popupMenu1_ = nullptr;
};

}  // namespace korvinta
