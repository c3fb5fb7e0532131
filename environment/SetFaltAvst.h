#pragma once
// The distances between the exposed unit and the units that radiate, typed or
// computed from the units' real positions. A distance stays with its unit
// (named by its item text) from show to show, whatever rows come and go.
#include "platform/forms/Form.h"

#include <map>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class TSetFaltAvst : public forms::Form {
    Q_OBJECT

public:
    explicit TSetFaltAvst(QWidget* parent = nullptr);
    static TSetFaltAvst& Instance();

    int EmitterCount = 0;
    int ExposedUnitIndex = 0;

    QLabel* utsattfenhet = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

    void Button1Click(); // start the computation
    void Button4Click(); // compute the distances
    // Column 1 as numbers (after OK), row by row.
    std::vector<double> Distances() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::vector<std::string> keys_; // the unit of each row
    std::map<std::string, std::string> kept_;
};
