#pragma once
// The cable cross-section editor: the window in which a cross-section is
// drawn with the mouse, keys, menu commands and templates, saved as a
// parameter file and its line parameters computed. The cross-section itself,
// its rules and files live in section::CrossSection; the window shows it and
// forwards the user's actions.
#include "cable/section/CrossSection.h"
#include "cable/sectionview/SectionDraw.h"
#include "cable/sectionview/SectionView.h"
#include "platform/forms/Form.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QStatusBar;
class QToolButton;
class TBerTraParNew;
class TNumEdit;

// The drawing area: shows the last frame and, over it, the rubber shape of a
// drag; hands its mouse events to the editor.
class TSectionBox : public QWidget {
    Q_OBJECT

public:
    explicit TSectionBox(TBerTraParNew& editor, QWidget* parent);

    enum class Rubber { None, Band, Circle, HorLine, VertLine };
    Rubber rubber = Rubber::None;
    QPoint rubberFrom, rubberTo;
    int rubberRadius = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TBerTraParNew& editor_;
};

class TBerTraParNew : public forms::Form {
    Q_OBJECT

public:
    explicit TBerTraParNew(QWidget* parent = nullptr);
    ~TBerTraParNew() override;

    // The cross-section, its view and the drawing colours.
    section::CrossSection X;
    sectionview::ViewControl View{X};
    sectionview::Colours Colours;
    QImage DrawBitmap;
    // The parameter file edited is X.ParFileName ("Not defined", string 0,
    // when none). Folder of the cable parameter files, where the cable
    // dialog's working file "~temp.~" lies.
    std::string PathCablePara;
    // Where the shield dialog's transfer-impedance files are chosen from.
    std::string PathCableShield;
    // OK of the cable dialog's working file asks about the data library too.
    bool ShowSaveChangedObject = false;

    // Controls.
    TSectionBox* PaintBox1 = nullptr;
    TNumEdit* Langdmatt = nullptr;
    TNumEdit* shit = nullptr;
    QToolButton *norit = nullptr, *cirkledare = nullptr, *skarm = nullptr, *horplan = nullptr,
                *vertplan = nullptr;
    QToolButton *ZoomIn = nullptr, *ZoomOut = nullptr, *AutoZoom = nullptr, *AutoZoom2 = nullptr,
                *OrigoLeftDown = nullptr, *OrigoCenter = nullptr, *SetScale = nullptr;
    QCheckBox *VisaNamn = nullptr, *VisaGrid = nullptr, *ShowMemo = nullptr;
    QLabel *nocir = nullptr, *noskarm = nullptr, *nohor = nullptr, *novert = nullptr;
    QLabel *LabelXmin = nullptr, *LabelXmax = nullptr, *LabelYmin = nullptr, *LabelYmax = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel[3] = {};
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *ReturnToYrlaBtn = nullptr,
                *HlpBtn = nullptr, *CompBtn = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu *Redigera1 = nullptr, *Verktyg1 = nullptr;
    QAction* Berknacentrumavmarkeradeledare1 = nullptr;

    // Interaction state of the mouse machine.
    bool ButtonHeld = false, RightDrag = false, EditOnPress = false, ZoomMode = false,
         OverHandle = false, Resizing = false;
    int PressX = 0, PressY = 0, LastX = 0, LastY = 0;
    double SizeAtPress = 0;

    // View and drawing.
    void PaintBox1Paint();
    void FormResize();
    void LangdmattChange();
    void OrigoLeftDownClick();
    void OrigoCenterClick();
    void SetScaleClick();
    void AutoZoomClick();
    void AutoZoom2Click();
    void ZoomOutClick();
    void ShowMemoClick();
    void Positionfrreferensplan1Click();
    void ColourClick(int which); // 0 conductor, 1 insulation, 2 filling, 3 soil
    void Skrivut1Click();
    // The printer of the setup and print commands, one for the window's life.
    QPrinter& Printer();
    void Sparabildifil1Click();
    void Kopierabildtillklippbord1Click();
    void HlpBtnClick();
    void ShowCounts();

    // Tools, mouse and keys.
    enum class Tool { Pointer, Circle, Shield, Hor, Vert };
    Tool ActiveTool() const;
    void noritClick();
    void cirkledareClick();
    void skarmClick();
    void horplanClick();
    void vertplanClick();
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1MouseUp();
    void PaintBox1DblClick();
    void PaintBox1Click();
    // True when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
    bool FormMouseWheelUp();
    bool FormMouseWheelDown();
    void Verktyg1Click();
    // The mouse over the tool panel: no world position to show.
    void Panel6MouseMove();
    void Berknacentrumavmarkeradeledare1Click();
    void Redigera1Click();
    void SelectByKind(section::KindCode kind, int caption);
    void Sttradie1Click();
    void Sttcentrumfrmarkeradeledare1Click();

    // The status-bar panel i (0 tool, 1 mouse position, 2 conductor data).
    QString PanelText(int i) const;

    // Opens the property dialog of the one marked conductor and takes its
    // values after OK.
    void EditMarked();

    // Files and the computation.
    std::string WorkingFile() const;
    void Ny1Click();
    void ppna1Click();
    // True when the cross-section was written.
    bool Sparasom1Click();
    // The cable dialog's way in: the cable's geometry lines (none: an empty
    // drawing) go to the working file, the editor is shown, and after OK the
    // name of the file that holds the cross-section comes back.
    std::optional<std::string> EditCable(const std::vector<std::string>& geometryLines);
    // The line-parameter chooser's way in: the named parameter file (none:
    // an empty drawing) is shown, and after OK the name of the file that
    // holds the cross-section comes back.
    std::optional<std::string> EditFile(const std::string& parFileName);
    // The main window's way in: no file, the return button in place of OK
    // and Cancel, the main window and the result windows minimised meanwhile.
    void OpenFromMainWindow();

    // Templates.
    void Skrmadkabel1Click();
    void Flatkabel1Click();
    void Koaxialkabel1Click();
    void Enkeltrdverjordplan1Click();
    void OkBtnClick();
    void ReturnToYrlaBtnClick();
    void CompBtnClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in the order the controls are made.
    QWidget* BuildToolPanel();
    void AddCountsAndViewChecks(QGridLayout* tools);
    QGridLayout* BuildDrawing();
    QHBoxLayout* BuildBottomRow();
    void BuildStatusBar();
    void ConnectHandlers();
    void BuildMenus();
    void BuildEditMenus();
    void BuildTemplateMenu();
    template <class T> bool ShowTemplate(std::unique_ptr<T>& dialog);
    void TemplateAdded();
    void SetPanel(int i, const std::string& text);
    void ShowDataText();
    void FocusOkOrReturn();
    void SetLangdmatt(double value, int digits);
    void ShowLength(double value, int digits);
    void SelectTool(Tool t);
    void MarkHits(int x, int y, bool onlyFirst);
    void HandleHover(int x, int y);
    void ResizeStep(int x, int y);
    void MoveStep(int x, int y);
    void DrawStep(int x, int y);
    void EndDrawing();
    void MoveByPixels(int a, int d);
    void NotesFromMemo();
    void NotesToMemo();
    void ShowFileCaption();
    bool ReadFile(const std::string& name);
    bool CheckForSave();
    std::optional<std::string> AskSaveName();
    bool WriteTo(const std::string& name);
    bool SaveAs();
    bool SaveDrawing();
    bool SavedOrDiscarded(bool (TBerTraParNew::*save)());

    std::unique_ptr<class TBerTraParCirkLedEd> circDialog_;
    std::unique_ptr<class TBerTraParHorVerEd> flatDialog_;
    std::unique_ptr<class TBerTraParSkrmEd> shieldDialog_;
    std::unique_ptr<class TRefPlane> refDialog_;
    std::unique_ptr<class TBerTraParSetScale> scaleDialog_;
    std::unique_ptr<class TShowCentrum> showCentrum_;
    std::unique_ptr<class TSetRadius> setRadius_;
    std::unique_ptr<class TSetCentrum> setCentrum_;
    std::unique_ptr<class TListFEZonPort> pick_;
    std::unique_ptr<class TListFiles> listFiles_;
    std::unique_ptr<class TShowCablePar> showCablePar_;
    std::unique_ptr<class TFlatKabel> flatKabel_;
    std::unique_ptr<class TKoaxKabel> koaxKabel_;
    std::unique_ptr<class TEnkelTrad> enkelTrad_;
    std::unique_ptr<QPrinter> printer_;
    // A dialog of the editor's own, made on first use.
    template <class T> static T& Made(std::unique_ptr<T>& d) {
        if (!d)
            d.reset(forms::Create<T>());
        return *d;
    }
    QButtonGroup* tools_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    bool changingLength_ = false;

public:
    TBerTraParCirkLedEd& CircDialog();
    TBerTraParHorVerEd& FlatDialog();
    TBerTraParSkrmEd& ShieldDialog();
    TRefPlane& RefDialog();
    TBerTraParSetScale& ScaleDialog();
};

// The editor, made at start-up.
extern TBerTraParNew* BerTraParNew;
