#pragma once
// Connects the test generator's nodes (left) to the port's nodes (right) by
// clicking a node of each side; each side's last node is its reference. Works
// on a copy of the table, which the caller takes after OK.
#include "analysis/TestGenerator.h"
#include "common/Arrays.h"
#include "platform/forms/Form.h"

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class TAnslTestGen;

// The picture of the two node columns and their connections.
class TAnslTestGenBox : public QWidget {
    Q_OBJECT

public:
    explicit TAnslTestGenBox(TAnslTestGen& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TAnslTestGen& owner_;
};

class TAnslTestGen : public forms::Form {
    Q_OBJECT

public:
    explicit TAnslTestGen(QWidget* parent = nullptr);

    int GeneratorNodeCount = 1;
    int PortNodeCount = 1;
    i2Darray ConnectionTable;
    std::vector<std::string> GeneratorNodeNames;
    std::vector<std::string> PortNodeNames;
    analysis::ConnectionPicker Picker;

    QLabel* TestGenLabel = nullptr;
    QLabel* PortLabel = nullptr;
    TAnslTestGenBox* PBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* DelAnslBtn = nullptr;

    // The node columns in the picture as it is now.
    analysis::ConnectionLayout Layout() const;
    int GeneratorNodeAt(int x, int y) const { return Layout().GeneratorNodeAt(x, y); }
    int PortNodeAt(int x, int y) const { return Layout().PortNodeAt(x, y); }
    // A press in the picture at (x, y).
    void PBoxMouseDown(int x, int y, bool rightButton);
    void DelAnslBtnClick();

protected:
    void FormShow() override;
};
