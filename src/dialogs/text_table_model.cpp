/*
 * Serves a TTextTable to a Qt view as a flat table model. SetTable replaces the whole table inside
 * a model reset, and the overrides give the view its cells, headings and flags. No cell can be
 * edited.
 */
#include "text_table_model.h"

#include <QGuiApplication>
#include <QPalette>

void TTextTableModel::SetTable(TTextTable table) {
    // The view drops its indexes between begin and end, so none of them points into the old rows.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int TTextTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(table_.Rows.size());
}

int TTextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.Headings.size());
}

QVariant TTextTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Each row must hold a cell for every heading, since the column index is not checked
        // against the row's size.
        return QString::fromStdString(table_.Rows[row][column]);
    case Qt::BackgroundRole:
        // Column 0 takes the palette's button brush, which marks it as the key column.
        return column == 0 ? QVariant(QGuiApplication::palette().button()) : QVariant();
    default:
        return {};
    }
}

QVariant TTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows get no header text; only horizontal display headings are given.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromStdString(table_.Headings[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags TTextTableModel::flags(const QModelIndex& index) const {
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
