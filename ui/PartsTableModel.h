#pragma once

#include <QAbstractTableModel>

namespace korvinta {

class PartsTable;

// Shows the engine's parts table in the grid: its header row as the header, its component rows
// below. Edits are written straight into the table.
class PartsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PartsTableModel(PartsTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Called after the engine or a sort changed the table behind the model's back.
    void Refresh();

private:
    PartsTable& table_;
};

}  // namespace korvinta
