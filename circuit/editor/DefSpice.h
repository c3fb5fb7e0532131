#pragma once
// The circuit diagram editor's window: one for the program's life. It shows
// the circuit model of circuit/schematic, forwards the mouse and the keys to
// it and fills and applies the property panels; every rule is the model's.
#include "circuit/schematic/Drawing.h"
#include "circuit/schematic/Panels.h"
#include "platform/forms/Form.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TVisaGraf;
namespace circuitanalysis {
class CircuitComputation;
}

namespace circuiteditor {

// How the window was opened: what it may do with files and what closing asks.
enum class Opening {
    StandAlone, // from the main window's menu
    HandOver,   // a caller's circuit in a private file (CurrentFile)
    File,       // a caller's circuit file (a test generator)
    Grounding,  // a zone's grounding lines, in the list
    Reference,  // a function unit's reference connection, in the list
    ViewOnly,   // a caller's circuit, shown only
};

// The drawing area: paints the picture the last repaint drew and the hover
// marks over it; the mouse goes to its owner.
class SchematicView : public QWidget {
public:
    explicit SchematicView(QWidget* parent);
    QImage Picture;
    std::function<void(QMouseEvent*)> Press, Move, Release;
    std::function<void()> Resized;
    // The marks over the picture: a candidate (placement or node) and a lead band.
    schematic::Candidate Mark;
    QLine Band;
    bool BandShown = false;
    int Unit = 6;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override { Press(e); }
    void mouseMoveEvent(QMouseEvent* e) override { Move(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Release(e); }
    void resizeEvent(QResizeEvent*) override;
};

} // namespace circuiteditor

class TDefSpice : public forms::Form {
    Q_OBJECT

public:
    using Opening = circuiteditor::Opening;
    explicit TDefSpice(QWidget* parent = nullptr);
    ~TDefSpice() override;

    // What the callers set before showing the window.
    std::string CurrentFile;
    std::string DefaultFolder;
    // The private file of a hand-over, which the caller reads back on OK.
    std::string HandOverFile;
    // What the handed-over circuit belongs to ("Port: P1"), the title while it is open.
    std::string HandOverOwner;
    Opening Mode = Opening::StandAlone;
    bool ReferencePlaneMode = false;
    schematic::Schematic Circuit;
    std::vector<std::string> RecentFiles;
    // Whether CurrentFile names a file, not a marker text ("Not defined", …).
    bool NamesAFile() const;

    // The settings of section "Circuit".
    struct Settings {
        int DefaultGrid = 60;
        bool ShowGrid = true, ShowNodList = false, ShowName = true, ShowValue = false;
        bool DblClickForStayDown = true;
        bool ShowTimeDomainResults = true, ShowFrequencyDomainResults = true, DeleteTempFile = true;
        int FreqPlotFormat = 1;
    } Options;
    void ReadSettings();
    void WriteSettings() const;

    // The circuit file (an error box and false on failure). A loaded file
    // becomes current; a refused one changes nothing.
    bool SaveCircuit(const std::filesystem::path& file, bool setCurrent);
    bool LoadCircuit(const std::filesystem::path& file);
    void AddToRecentFiles(const std::string& file);

    // The repaint: draws the picture, forgets the marks, shows the list and
    // opens the panel of a single selected line.
    void Repaint(bool fillPanel = true);
    // Applies the visible panels in order; false (message shown, focus set)
    // when one rejects; else hides them.
    bool ApplyPanels();
    void HidePanels();
    schematic::Tool ActiveTool() const { return tool_; }
    void ChooseTool(schematic::Tool tool, bool locked = false);
    schematic::Strips StripsShown() const { return strips_; }

    // Commands.
    void Nytt1Click();
    void ppna1Click();
    void OpenRecent(int index);
    void Spara1Click();
    bool Sparasom1Click();
    void Skrivut1Click();
    // "Close": as OK, with the closing questions of the way it was opened.
    void Stng1Click();
    void Kopierabildtillklippbord1Click();
    void SavePictureClick();
    void undoClick();
    void centercircuitClick();
    void DeleteKey();
    void VisaGrafBtnClick();
    void VisaFDatGrafClick();
    // "Tools" → "Convert to Spice-file...": asks for the netlist file and exports.
    void KonverteratillSpicefil1Click();
    // Writes the circuit as a SPICE netlist to `path`; true when the module
    // finished. A failure leaves an existing file as it was.
    bool ExportSpiceNetlist(const std::filesystem::path& path);
    void CreateTdatBtnClick();
    void OkBtnClick();
    void SetTextMode(schematic::TextMode mode);
    void Gridstorlek1Click();
    void Defaultinstllningar1Click();
    // The "Settings" menu opens: the pointer tool, then the view check marks.
    void Instllningar1Click();
    // The mouse wheel steps through the tools: toward the user the next one.
    void StepTool(bool next);

    // Circuit analysis: the computation points, the automatic and the manual
    // choice of analysis, and the result windows.
    void Definieraberkningspunkter1Click();
    void defberpointsClick();
    void Utfrberkning1Click();
    void compautoClick();
    void Avanceradberkning1Click();
    void Tid1Click();
    void Frekvens1Click();
    void Stngallaresultatfnster1Click();
    void ShowResWindowMenuClick();
    void ShowResWindowBtnClick();
    bool HasNonlinearParts() const;
    // The computation with its points dialog and result windows.
    std::unique_ptr<circuitanalysis::CircuitComputation> Analysis;

    // The mouse in the drawing area, in its pixels.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    // The controls, by their names.
    circuiteditor::SchematicView* PaintBox1 = nullptr;
    QListWidget* NodList = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Status[2] = {};
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *ReturnToYrlaBtn = nullptr,
                *VisaGrafBtn = nullptr;
    std::map<schematic::Tool, QToolButton*> Tools;
    QWidget* ToolBar = nullptr;
    QGroupBox *PanelRLC = nullptr, *PanelM = nullptr, *PanelGen = nullptr, *PanelDiod = nullptr,
              *PanelSwitch = nullptr, *PanelControlledSource = nullptr;
    // The panels' fields.
    QLabel *rlcvaluelabel = nullptr, *rlcinitlabel = nullptr, *mlabel = nullptr,
           *ResFileLabel = nullptr;
    QLineEdit *rlcvalue = nullptr, *rlcinitvalue = nullptr, *rlcname = nullptr,
              *ResFileName = nullptr;
    QCheckBox* ReadResistanceFromFile = nullptr;
    QPushButton* ResFileBrowse = nullptr;
    QLineEdit *mvalue = nullptr, *mname = nullptr;
    std::map<int, QRadioButton*> GenTypes; // by code
    QLabel* GenLabels[6] = {};
    QLineEdit* GenValues[6] = {};
    QLineEdit* genname = nullptr;
    QWidget *PanelTdat = nullptr, *PanelFdat = nullptr;
    QLineEdit *TdatFileName = nullptr, *TdatScale = nullptr, *TdatDelay = nullptr,
              *TdatRep = nullptr, *TdatName = nullptr;
    QLineEdit *FdatFileName = nullptr, *FdatScale = nullptr, *FdatName = nullptr;
    QLineEdit *vfvalue = nullptr, *vzvalue = nullptr, *rfvalue = nullptr, *rrvalue = nullptr,
              *rzvalue = nullptr, *diodname = nullptr;
    QCheckBox* zenercheck = nullptr;
    QRadioButton *typetime = nullptr, *typevoltage = nullptr, *typecurrent = nullptr,
                 *opensw = nullptr, *closesw = nullptr;
    QWidget *PanelTimeTrig = nullptr, *PanelVoltTrig = nullptr, *PanelCurrTrig = nullptr;
    QLineEdit *taction = nullptr, *uclose = nullptr, *iopen = nullptr, *iopen2 = nullptr,
              *switchname = nullptr;
    QRadioButton* vcgentype[4] = {};
    QLineEdit *cgengain = nullptr, *cgenname = nullptr;
    QSpinBox *x3t = nullptr, *y3t = nullptr, *x4t = nullptr, *y4t = nullptr;
    QComboBox* NodesFromCompDropDown = nullptr;
    QAction *Nytt1 = nullptr, *ppna1 = nullptr, *Spara1 = nullptr, *Sparasom1 = nullptr,
            *Skrivut1 = nullptr, *SavePicture1 = nullptr, *Visagridpunkter = nullptr,
            *Visanodlista1 = nullptr, *Visakomponentnamn = nullptr, *Visakomponentvarden = nullptr,
            *Visaingenting = nullptr, *Frekvens1 = nullptr;
    std::vector<QAction*> RecentItems;
    std::vector<QMenu*> Menus;
    QMenu *Kretsanalys1 = nullptr, *Resultatfnster1 = nullptr;
    QToolButton *defberpoints = nullptr, *compauto = nullptr, *ShowResWindowBtn = nullptr;
    TVisaGraf* PlotWindow = nullptr;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The window's parts, each built in the order it shows (the order of the
    // children is the tab order).
    void BuildMenus();
    void BuildFileMenu(QMenuBar* bar);
    void BuildEditMenu(QMenuBar* bar);
    void BuildToolsMenu(QMenuBar* bar);
    void BuildAnalysisMenu(QMenuBar* bar);
    void BuildSettingsMenu(QMenuBar* bar);
    void BuildResultsMenu(QMenuBar* bar);
    void BuildToolKeys();
    QWidget* BuildToolBar();
    QWidget* BuildPanels();
    QGroupBox* BuildRlcPanel(QWidget* parent);
    QGroupBox* BuildCouplingPanel(QWidget* parent);
    QGroupBox* BuildGeneratorPanel(QWidget* parent);
    QWidget* BuildTimeDataPart(QWidget* parent);
    QWidget* BuildFrequencyDataPart(QWidget* parent);
    QGroupBox* BuildDiodePanel(QWidget* parent);
    QGroupBox* BuildSwitchPanel(QWidget* parent);
    QWidget* BuildTimeTriggerPart(QWidget* parent);
    QWidget* BuildVoltageTriggerPart(QWidget* parent);
    QWidget* BuildCurrentTriggerPart(QWidget* parent);
    QGroupBox* BuildControlledSourcePanel(QWidget* parent);
    void FillPanel(int row);
    void ShowGeneratorType(int code, bool write);
    void ShowSwitchKind(int kind);
    bool ApplyRlc(bool checkFile);
    bool ApplyGenerator(bool checkFile);
    bool Reject(const schematic::Applied& fault);
    // The panels' check of a data file; a refusal's text goes to dataFileFault_.
    schematic::DataFileCheck DataFileCheck();
    void UpdateCaption();
    void EnableNewAndSave();
    void ShowViewChecks();
    void SetGrid(int pitch);
    void UpdateRecentItems();
    void EnableForMode();
    void SyncList();
    void ListSelectionChanged();
    bool AskToSave(); // false: the user cancelled
    schematic::DrawOptions DrawingOptions() const;
    schematic::GeneratorPanel GeneratorValues() const;
    schematic::ControlledSourcePanel ControlledSourceValues() const;
    void NodesFromCompDropDownClick(int index);
    // The caller's own private file of a hand-over.
    bool OnHandOverFile() const;
    void BrowseDataFile(QLineEdit* field, bool generator);
    // The plot window, made on first use with these axis titles.
    TVisaGraf& Plot(int bottomTitle);
    // The pointer tool first: false when a property panel stays open.
    bool PointerToolLeavesNoPanel();

    schematic::Tool tool_ = schematic::Tool::Pointer;
    bool toolLocked_ = false;
    bool filling_ = false;
    bool syncing_ = false;
    bool okAccepted_ = true;
    std::string dataFileFault_;
    schematic::Strips strips_;
    int panelRow_ = -1;
};

// The editor, made at start-up (circuit/editor/Forms.h).
extern TDefSpice* DefSpice;
