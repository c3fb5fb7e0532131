#pragma once
// A result table window: complex values of voltages or currents at discrete
// frequencies, one row per frequency and node. Closing hides it; the driver
// refills and shows it again.
#include <QWidget>

class QPushButton;
class QTableWidget;

class TFrekvensTabell : public QWidget {
    Q_OBJECT
public:
    explicit TFrekvensTabell(QWidget* owner);

    QTableWidget* Tabell = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    bool IsClosed = false;
    bool CreateMinimised = true;

    // Columns 1 … last share the width left of column 0.
    void FitColumns();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
