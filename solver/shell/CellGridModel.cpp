/*
 * Gives a table view one grid of the shared input model cell by cell. The model keeps no text of
 * its own: reads and edits go straight to the strings behind the reference, so the InputGrids
 * object must outlive it. An edit has to pass the flags, then gets its decimal mark corrected, and
 * is stored and announced only if the text then differs.
 */
#include "solver/shell/CellGridModel.h"

#include "solver/project/InputGrids.h"

#include <QApplication>
#include <QColor>

CellGridModel::CellGridModel(quill::InputGrids& grids, quill::GridKind kind, char mark,
                             QObject* parent)
    : QAbstractTableModel(parent), grids_(grids), kind_(kind), mark_(mark) {}

int CellGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no rows below them.
    return parent.isValid() ? 0 : static_cast<int>(grids_.Grid(kind_).size());
}

int CellGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : quill::ColumnCount(kind_);
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const {
    // The caller's wires: their cells in red, the row number left alone.
    if (index.isValid() && role == Qt::ForegroundRole && index.row() < CallerRows &&
        index.column() > 0)
        return QColor(Qt::red);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto& row = grids_.Grid(kind_)[static_cast<std::size_t>(index.row())];
    return QString::fromStdString(row[static_cast<std::size_t>(index.column())]);
}

bool CellGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    std::string text = value.toString().toStdString();
    // File names keep their dots; so do the other columns left alone.
    const bool input = quill::EditMarksModified(kind_, index.column());
    if (input && quill::CorrectDecimalMark(text, mark_))
        QApplication::beep();
    auto& cell = grids_.Grid(kind_)[static_cast<std::size_t>(index.row())]
                                   [static_cast<std::size_t>(index.column())];
    // Compared after the correction: with the mark '.', "1,5" typed over "1.5" ends here, with no
    // change reported.
    if (cell == text)
        return true;
    cell = std::move(text);
    emit dataChanged(index, index);
    // Every stored edit repaints its cell, but only the input columns count as a change of the
    // model.
    if (input)
        emit Modified();
    return true;
}

Qt::ItemFlags CellGridModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The wire grid's first column is its row number, the wire's id.
    if (kind_ == quill::GridKind::Wire && index.column() == 0)
        return base;
    // setData() tests these flags as well, so a cell barred here cannot be written through the
    // model either.
    return base | Qt::ItemIsEditable;
}

QVariant CellGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const auto titles = quill::ColumnTitles(kind_, grids_.WireGridUnit);
    return section < static_cast<int>(titles.size())
               ? QString::fromStdString(titles[static_cast<std::size_t>(section)])
               : QVariant();
}

void CellGridModel::Reload() {
    // The grid has already changed by now; the empty reset makes the views ask anew for counts and
    // cells.
    beginResetModel();
    endResetModel();
}
