#pragma once
// The table of a result page: the listed rows of a loaded result file, each
// cell's text made when the view asks for it, so that a block of a million
// points costs no item per cell and a new list gives back the old one.
#include "solver/engine/ResultFiles.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class ResultRowsModel : public QAbstractTableModel {
public:
    using Rows = engine::ResultRows;

    ResultRowsModel(const QStringList& titles, QObject* parent);

    // Lists `rows`, which the caller keeps unchanged until the next SetRows
    // or Clear; column c shows field fields[c] of a row.
    void SetRows(const Rows& rows, std::vector<std::size_t> fields);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList titles_;
    const Rows* rows_ = nullptr;
    std::vector<std::size_t> fields_;
};
