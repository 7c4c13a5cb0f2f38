/*
 * Presents the engine's parts table as a Qt table model without copying it. Table row 0 feeds the
 * horizontal header, and each grid row r reads table row r + 1. Edits are written into the table
 * at once and announced with dataChanged. Refresh makes views re-read everything after the table
 * changed elsewhere.
 */
#include "PartsTableModel.h"

#include "PartsTable.h"
#include "Utf8Text.h"

namespace korvinta {

PartsTableModel::PartsTableModel(PartsTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int PartsTableModel::rowCount(const QModelIndex& parent) const {
    // The header row is not a grid row: a table of 5 rows shows 4 rows in the grid.
    return parent.isValid() ? 0 : table_.RowCount() - 1;
}

int PartsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant PartsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return FromUtf8(table_.Cell(index.column(), index.row() + 1));
}

QVariant PartsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return FromUtf8(table_.Cell(section, 0));
}

bool PartsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    table_.SetCell(index.column(), index.row() + 1, value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags PartsTableModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void PartsTableModel::Refresh() {
    // The model keeps no state of its own, so an empty reset pair is enough to make views re-read
    // the counts and every cell.
    beginResetModel();
    endResetModel();
}

}  // namespace korvinta
