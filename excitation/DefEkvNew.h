#pragma once
// The environment equivalent editor: the clickable diagram, the impedance and
// generator panels of the chosen element, the notes, the ".ekv" file and the
// waveform preview. The equivalent itself and its rules are Qt-free
// (excitation/equivalent); this form shows them and forwards the user's edits.
#include "excitation/equivalent/Diagram.h"
#include "excitation/equivalent/Equivalent.h"
#include "platform/forms/Form.h"

#include <QPointer>
#include <QRect>
#include <string>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QStatusBar;
class TNumEdit;
class TVisaGraf;

class TDefEkvNew : public forms::Form {
    Q_OBJECT

public:
    explicit TDefEkvNew(QWidget* parent = nullptr);
    ~TDefEkvNew() override;

    excitation::Equivalent Ekv;
    int SelRow = 0, SelCol = 0;
    // The current file; empty or "Not defined": none.
    std::string EkvFileName;
    QPointer<TVisaGraf> PreviewPlot;

    QLineEdit* NoTradEdit = nullptr;
    QSpinBox* NoTradUpDown = nullptr;
    QRadioButton *Thevenin = nullptr, *Norton = nullptr;
    QCheckBox *Passiv = nullptr, *ShowNames = nullptr;
    QPushButton *SetOpenBtn = nullptr, *SetShortBtn = nullptr;
    QWidget *Panel4 = nullptr, *PBox = nullptr;
    QScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget *ImpedansPanel = nullptr, *GeneratorPanel = nullptr;
    QLabel* zlabel = nullptr;
    TNumEdit *rt = nullptr, *lt = nullptr, *ct = nullptr;
    QPushButton *rinf = nullptr, *linf = nullptr;
    QRadioButton *dirac = nullptr, *trapets = nullptr, *dexp = nullptr, *qexp = nullptr,
                 *dsin = nullptr;
    QPushButton* Button1 = nullptr;
    QWidget *DiracPanel = nullptr, *TrapetsPanel = nullptr, *DexpPanel = nullptr,
            *QexpPanel = nullptr, *DsinPanel = nullptr;
    TNumEdit *diracamp = nullptr, *diracdelay = nullptr;
    TNumEdit *trapetsamp = nullptr, *trapetsta = nullptr, *trapetstb = nullptr,
             *trapetstc = nullptr, *trapetsdelay = nullptr;
    TNumEdit *dexpamp = nullptr, *dexpstig = nullptr, *dexphalv = nullptr, *dexpdelay = nullptr;
    TNumEdit *qexpamp = nullptr, *qexpstig = nullptr, *qexphalv = nullptr, *qexpdelay = nullptr;
    TNumEdit *dsinamp = nullptr, *dsinfrekv = nullptr, *dsindamp = nullptr, *dsindelay = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *ReadBtn = nullptr,
                *SammanStBtn = nullptr, *ConvBtn = nullptr;

    // The diagram's state as painted and hit-tested now.
    excitation::DiagramView View() const;

    void ShowImpedance(int i, int j);
    void StoreImpedance(int i, int j);
    void ShowGenerator(int i, int j);
    void StoreGenerator(int i, int j);
    // Reads the file into the editor; false after the message (editor unchanged).
    bool ReadEkvFile(const std::string& path);
    // False after the message naming the file and the reason.
    bool WriteEkvFile(const std::string& path);
    bool IsModified();

    // Handlers.
    void NoTradEditChange();
    void PassivClick();
    void PBoxMouseDown(int x, int y);
    void rinfClick();
    void linfClick();
    void SetOpenBtnClick();
    void SetShortBtnClick();
    void ReadBtnClick();
    void SammanStBtnClick();
    void ConvBtnClick();
    void Button1Click();
    void OkBtnClick();
    void WaveformClick(QRadioButton* button);

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in the order the widgets are made.
    QHBoxLayout* BuildTopStrip();
    QGridLayout* BuildDiagram();
    QWidget* BuildBottom();
    QWidget* BuildImpedancePanel(QWidget* bottom);
    QWidget* BuildGeneratorPanel(QWidget* bottom);
    QGridLayout* BuildWaveformChoice();
    void BuildPulsePanels(QHBoxLayout* gen);
    void BuildStatusBar();
    void BuildButtonColumn(QBoxLayout* column);
    void ConnectHandlers();

    void CommitPanel();
    void ClearSelection();
    // The notes, or the panel of the chosen element, below the diagram.
    void ShowBottom(QWidget* shown);
    void SetWireCount(int n);
    void UpdateFileStatus();
    void PlaceBox();
    QRect diagram_; // where the diagram stands in the paint box
    void PaintBox();
    void SyncNotesToModel();
    bool changingCount_ = false;
};

extern TDefEkvNew* DefEkvNew;
