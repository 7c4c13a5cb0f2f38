#pragma once

#include <QStyledItemDelegate>

namespace korvinta {

// Paints the grid's cells as the standard delegate does, but hands the style only as much of a
// long text as can show: the style shapes the whole text of a cell to elide it, and a designator
// list may run to thousands of characters of which a few dozen are seen.
class LongTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace korvinta
