#pragma once
// One of the solver's four grids shown in a table view: a view over the cell
// text of the input model. Typing corrects a foreign decimal mark (with a
// beep) and reports a change, except in the columns that carry no input.
#include <QAbstractTableModel>

namespace quill {
struct InputGrids;
enum class GridKind;
} // namespace quill

class CellGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CellGridModel(quill::InputGrids& grids, quill::GridKind kind, char mark,
                  QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The first rows that came from the main program are drawn in red.
    int CallerRows = 0;

    // After the table changed underneath (a file read, a row deleted, a unit change).
    void Reload();

signals:
    void Modified();

private:
    quill::InputGrids& grids_;
    quill::GridKind kind_;
    char mark_;
};
