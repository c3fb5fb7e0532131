#pragma once
// The computation points dialog: every voltage and current the circuit can
// deliver on the left, the chosen ones on the right, moved by the arrow
// buttons, double clicks or dragging. The lists edit the points in place
// (Cancel keeps the moves) and outlive the dialog while the editor is open.
#include "circuit/run/Points.h"
#include "platform/forms/Form.h"

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

// A list of points that takes drops only from the list it is told of.
class TPointList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<bool(QObject* source)> DragOver;
    std::function<void()> DragDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class TDefSpiceBerPkt : public forms::Form {
    Q_OBJECT

public:
    explicit TDefSpiceBerPkt(QWidget* parent = nullptr);

    circuitrun::PointLists Points;
    // The chosen points, in order: the computation file's points.
    const std::vector<std::string>& DefinedPoints() const { return Points.Def; }

    // Both lists up to date with the circuit `lines` (kept for ">>" and "<<").
    void RefreshPoints(const std::vector<std::string>& lines);
    void Clear();

    TPointList* AvailList = nullptr;
    TPointList* DefList = nullptr;
    QPushButton *toright = nullptr, *alltoright = nullptr, *toleft = nullptr, *alltoleft = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *Button3 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;

    void torightClick();
    void alltorightClick();
    void toleftClick();
    void alltoleftClick();
    bool AvailListDragOver(QObject* source) const { return source == DefList; }
    bool DefListDragOver(QObject* source) const { return source == AvailList; }
    void FormResize();
    // The columns the lists have now (0: one plain column).
    int Columns() const { return columns_; }

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lists show the model; `selectedDef` / `selectedAvail` are selected.
    void ShowLists(const std::vector<size_t>& selectedAvail = {},
                   const std::vector<size_t>& selectedDef = {});
    static std::vector<size_t> Selected(const QListWidget& list);

    std::vector<std::string> lines_;
    int columns_ = 0;
};
