#pragma once

#include "sequence_tables.h"

#include <QAbstractTableModel>

// A read-only text table for a grid view: the headings as the header row,
// the first column shaded as the fixed column of keys.
class TTextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTextTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetTable(TTextTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TTextTable table_;
};
