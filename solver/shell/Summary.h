#pragma once
// "Simulation parameters": the run's summary before it computes.
#include "platform/forms/Form.h"

#include "solver/engine/Simulation.h"

class QGroupBox;
class QLabel;
class QPushButton;

class TSummary : public forms::Form {
    Q_OBJECT

public:
    explicit TSummary(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBoxCavity = nullptr;
    QGroupBox* GroupBoxOut = nullptr;
    QGroupBox* GroupBoxMem = nullptr;
    QLabel *now = nullptr, *nocon = nullptr, *nobas = nullptr, *labelgp = nullptr, *noimp = nullptr;
    QLabel *nofreq = nullptr, *novolt = nullptr, *nocurr = nullptr, *planewave = nullptr;
    QLabel *lxl = nullptr, *lyl = nullptr, *lzl = nullptr, *ql = nullptr;
    QLabel *nofar = nullptr, *nonear = nullptr, *nocur = nullptr, *savespar = nullptr;
    QLabel *mem = nullptr, *availmem = nullptr, *totmem = nullptr;
    QPushButton* compute = nullptr;
    QPushButton* abort = nullptr;

    // Sets every value label; the cavity group shows only for a cavity run.
    void Fill(const engine::RunSummary& summary);
};
