/*
 * Serves rows owned by the caller to a Qt table view without copying them. SetRows keeps their
 * address and a list of fields, and data() goes through both to reach a cell. The titles alone set
 * the number of columns, so the headers stay when Clear drops the rows.
 */
#include "solver/shell/ResultRowsModel.h"

#include "solver/results/ResultPages.h"

ResultRowsModel::ResultRowsModel(const QStringList& titles, QObject* parent)
    : QAbstractTableModel(parent), titles_(titles) {}

void ResultRowsModel::SetRows(const Rows& rows, std::vector<std::size_t> fields) {
    // The reset makes attached views drop their indexes, which may point past the end of the new
    // list.
    beginResetModel();
    rows_ = &rows;
    fields_ = std::move(fields);
    endResetModel();
}

void ResultRowsModel::Clear() {
    beginResetModel();
    rows_ = nullptr;
    fields_.clear();
    endResetModel();
}

int ResultRowsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

int ResultRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ResultRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !rows_ || !index.isValid() || index.row() >= rowCount() ||
        static_cast<std::size_t>(index.column()) >= fields_.size())
        return {};
    const auto& row = (*rows_)[static_cast<std::size_t>(index.row())];
    const std::size_t field = fields_[static_cast<std::size_t>(index.column())];
    // Rows may be shorter than the field asked for: field 4 of a row with 3 values gives a blank
    // cell.
    return field < row.size() ? QString::fromStdString(solres::ListText(row[field])) : QVariant();
}

QVariant ResultRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < titles_.size())
        return titles_[section];
    // Row headers come from the base class, which numbers them from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultRowsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
    // The display role is accepted as well as the edit role, and both change the same title.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        section < 0 || section >= titles_.size())
        return false;
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags ResultRowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
