#pragma once
// "Coordinates and connection matrices": wires typed as a list of points and
// a list of point pairs, checked and appended to the wire grid.
#include "platform/forms/Form.h"

#ifndef Q_MOC_RUN
#include "solver/project/InputGrids.h"
#endif

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

class TConnectionMatrix : public forms::Form {
    Q_OBJECT

public:
    explicit TConnectionMatrix(QWidget* parent = nullptr);

    quill::InputGrids* Grids = nullptr;
    char Mark = '.';
    std::function<void()> GridChanged;
    // Shows the findings of a refused "Add to structure".
    std::function<void(const std::vector<std::string>&)> ShowMessages;

    QTableWidget *StringGrid1 = nullptr, *StringGrid2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

    void Button1Click();
    void Button2Click();
    void Button3Click();
};
