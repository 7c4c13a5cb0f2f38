#pragma once

#include <QTableView>

namespace korvinta {

// The parts grid: whole-row and range selection, in-place editing the way a spreadsheet grid does
// it, and column moves that move the table's own columns rather than only the view's.
class PartsGrid : public QTableView {
    Q_OBJECT

public:
    explicit PartsGrid(QWidget* parent = nullptr);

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

private:
    void OnSectionMoved(int logical, int from, int to);
    // Columns a run adds after the three designed ones get a width fitting their texts.
    void FitNewColumns(int oldCount, int newCount);

    bool pressOnCurrentCell_ = false;
};

}  // namespace korvinta
