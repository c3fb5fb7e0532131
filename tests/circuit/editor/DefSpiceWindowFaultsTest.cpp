// The circuit editor's window as its user drives it: File > Close by the way
// it was opened, what a grounding list may not do, a refused Open inside a
// port's hand-over, a failed print and the controlled source's node list.
#include "circuit/editor/Forms.h"
#include "common/ListFiles.h"
#include "dialogs/CircuitEditing.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/WindowInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPrinter>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

namespace {

namespace fs = std::filesystem;
using schematic::Tool;

// The mouse in the drawing area at a pixel, as the window system delivers it.
void UserMouse(QWidget& w, QPoint at, QEvent::Type type) {
    QWindow* window = w.window()->windowHandle();
    ASSERT_TRUE(window);
    const bool move = type == QEvent::MouseMove;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(window, w.mapTo(w.window(), QPointF(at)), w.mapToGlobal(QPointF(at)), held,
                        move ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier,
                        testsupport::NextInputTime());
}

class EditorWindow : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        AddCircuitEditorForms();
        CreateCircuitEditorForms();
        // A relative name such as "Not defined" would land here.
        cwd = fs::current_path();
        fs::current_path(root);
        library = root / "lib";
        fs::create_directories(library);
    }
    void TearDown() override {
        fs::current_path(cwd);
        DeleteCircuitEditorForms();
        circuitediting::EditList = nullptr;
        circuitediting::EditLines = nullptr;
        circuitediting::EditFile = nullptr;
        DialogsTest::TearDown();
    }
    // Chooses the tool by its button and clicks at grid point (x, y).
    static void Place(TDefSpice& e, Tool tool, double x, double y) {
        if (e.width() < 1200) {
            e.resize(1200, 800);
            forms::ProcessPendingEvents();
        }
        testsupport::UserClick(*e.Tools.at(tool));
        ASSERT_EQ(e.ActiveTool(), tool);
        const QPoint at(int(e.Circuit.view.PixelX(x)), int(e.Circuit.view.PixelY(y)));
        ASSERT_TRUE(e.PaintBox1->rect().contains(at));
        UserMouse(*e.PaintBox1, at, QEvent::MouseMove);
        UserMouse(*e.PaintBox1, at, QEvent::MouseButtonPress);
        UserMouse(*e.PaintBox1, at, QEvent::MouseButtonRelease);
    }
    static QAction& Item(TDefSpice& e, const char* name) { return forms::Find<QAction>(e, name); }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = library / name;
        EXPECT_EQ(base::WriteFileAtomic(file, text), "");
        return file;
    }
    TextList LinesOf(const fs::path& file) const {
        std::string text, error;
        EXPECT_TRUE(base::ReadFile(file, text, error)) << error;
        return base::SplitLines(text);
    }
    // The editor from an object dialog's grounding button, then that dialog's OK.
    template <class Dialog>
    void ThroughGroundingButton(Dialog& dialog, const std::function<void(TDefSpice&)>& editor) {
        Script().ExpectForm<Dialog>([&](Dialog& d) {
            Script().ExpectForm<TDefSpice>(editor);
            forms::Click(d, "jordegenskaper");
            forms::Click(d, "OKBtn");
        });
        dialog.ShowModal();
    }
    bool NotDefinedFileWritten() const { return fs::exists(root / base::LoadStr(0)); }
    eport& Port() { return Model().ZoneList[1].FunctionUnits[0].Ports[0]; }

    fs::path cwd, library;
};

// File > Close ends the window as OK does: a new circuit is asked about
// (Cancel stays), a port's edit goes back to the port, a grounding list to
// its zone without a question.
TEST_F(EditorWindow, FileCloseEndsTheWindowByItsOpening) {
    struct Case {
        const char* what;
        std::function<std::optional<TextList>()> open;
        bool asks;
        std::optional<TextList> back;
    } const cases[] = {
        {"a port's circuit",
         [] { return circuitediting::EditLines({"R 1 1 2 1 100 R1"}, "", true, ""); }, false,
         TextList{"R 1 1 2 1 100 R1", "R 7 1 8 1 100 R2"}},
        {"a zone's grounding",
         [] {
             return circuitediting::EditList({"J 1 1 -1 0 -1 U0", "X 1 0 1 1 0"}, true);
         },
         false, TextList{"J 1 1 -1 0 -1 U0", "X 1 0 1 1 0", "R 7 1 8 1 100 R1"}},
        // Last: restoring the main window afterwards shows it for the first
        // time in this fixture, which starts its project.
        {"stand-alone",
         [] {
             circuiteditor::ShowStandAlone();
             return std::nullopt;
         },
         true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            Place(e, Tool::R, 7.5, 1.03);
            ASSERT_EQ(e.Circuit.Size(), c.back ? c.back->size() : 1u);
            if (c.asks) {
                Script().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrCancel);
                Item(e, "Stng1").trigger();
                forms::ProcessPendingEvents();
                EXPECT_TRUE(e.isVisible());
                Script().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrNo);
            }
            Item(e, "Stng1").trigger();
        });
        EXPECT_EQ(c.open(), c.back);
        EXPECT_EQ(Script().Pending(), 0);
        EXPECT_FALSE(DefSpice->isVisible());
    }
}

// Opened on a zone's grounding or a unit's reference connection the editor
// has no file commands and no analysis; opened on its own it has them again.
TEST_F(EditorWindow, AGroundingListHasNoFileCommandsAndNoAnalysis) {
    using Check = std::function<void(TDefSpice&)>;
    struct Case {
        const char* what;
        std::function<void(const Check&)> open;
        bool available;
    } const cases[] = {
        {"zone grounding",
         [this](const Check& check) {
             EditZon->ZoneIndex = 1;
             ThroughGroundingButton(*EditZon, check);
         },
         false},
        {"unit reference",
         [this](const Check& check) {
             EditFE->ZoneIndex = 1, EditFE->FunitIndex = 0;
             ThroughGroundingButton(*EditFE, check);
         },
         false},
        {"stand-alone",
         [this](const Check& check) {
             Script().ExpectForm<TDefSpice>(check);
             circuiteditor::ShowStandAlone();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open([&](TDefSpice& e) {
            QToolButton& points = forms::Find<QToolButton>(e, "defberpoints");
            QToolButton& compute = forms::Find<QToolButton>(e, "compauto");
            QToolButton& results = forms::Find<QToolButton>(e, "ShowResWindowBtn");
            for (QAction* a : {e.Nytt1, e.ppna1, e.Spara1, e.Sparasom1,
                               forms::Find<QMenu>(e, "Kretsanalys1").menuAction(),
                               forms::Find<QMenu>(e, "Resultatfnster1").menuAction()})
                EXPECT_EQ(a->isEnabled(), c.available) << a->text().toStdString();
            for (QToolButton* b : {&points, &compute, &results})
                EXPECT_EQ(b->isEnabled(), c.available) << b->objectName().toStdString();
            if (!c.available) {
                // Clicked anyway: no dialog of the analysis opens (the script is strict).
                testsupport::UserClick(compute);
                testsupport::UserClick(points);
                testsupport::UserClick(results);
            }
            forms::Click(e, c.available ? "ReturnToYrlaBtn" : "OkBtn");
        });
        EXPECT_EQ(Script().Pending(), 0);
    }
}

// File > Open of a damaged file inside a port's editor is refused and leaves
// the port's circuit and its file as they were: OK asks nothing, the port
// keeps its circuit and no file is named after a marker text.
TEST_F(EditorWindow, ARefusedOpenInAPortsEditorKeepsItsCircuit) {
    const TextList circuit{"R 1 1 2 1 100 R1", "A 1 1 A1", "B 2 1 B1"};
    Port().Circuit = circuit;
    const fs::path cut = Write("cut.ckt", "R 1 1 2 1 100 R1\r\nC 2 1 2 2 1E-9");
    EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            const std::string handOver = e.CurrentFile;
            Script().ExpectForm<TListFiles>([&](TListFiles& f) {
                f.FileName = cut.string();
                f.SetModalResult(forms::mrOk);
            });
            Script().ExpectMessage().Containing(base::LoadStr(35)).Answer(forms::mrOk);
            e.ppna1->trigger();
            EXPECT_EQ(e.CurrentFile, handOver);
            EXPECT_EQ(e.Circuit.Lines(), circuit);
            // Still titled with the port, not with the refused file.
            EXPECT_TRUE(
                e.Caption().endsWith(QString::fromStdString(base::LoadStr(580) + Port().Name)))
                << e.Caption().toStdString();
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "egenskaper");
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditPort->ShowModal(), forms::mrOk);
    EXPECT_EQ(Port().Circuit, circuit);
    EXPECT_FALSE(NotDefinedFileWritten());
    EXPECT_EQ(Script().Pending(), 0);
}

// A port's circuit the editor cannot read arrives as no file: OK asks as for
// a new circuit. Yes saves it through "Save as...", which the port then
// takes; No leaves the port its old circuit; Cancel keeps the editor open.
TEST_F(EditorWindow, AHandOverWithoutAFileIsAskedAboutAsANewCircuit) {
    const TextList unreadable{"R 1 1 2 1 100 R1", "r 2 1 3 1 100 R2"};
    const struct {
        int answer;
        std::optional<TextList> back;
    } cases[] = {{forms::mrYes, TextList{"R 7 1 8 1 100 R1"}},
                 {forms::mrNo, std::nullopt},
                 {forms::mrCancel, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const fs::path saved = library / "saved.ckt";
        fs::remove(saved);
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            EXPECT_EQ(e.CurrentFile, base::LoadStr(0));
            EXPECT_EQ(e.Circuit.Size(), 0u);
            Place(e, Tool::R, 7.5, 1.03);
            Script().ExpectMessage().WithText(base::LoadStr(10)).Answer(c.answer);
            if (c.answer == forms::mrYes)
                Script().ExpectSaveFile().Answer(saved.string().c_str());
            forms::Click(e, "OkBtn");
            if (c.answer == forms::mrCancel) {
                forms::ProcessPendingEvents();
                EXPECT_TRUE(e.isVisible());
                forms::Click(e, "CancelBtn");
            }
        });
        // Shown while the window opens.
        Script().ExpectMessage().Containing(base::LoadStr(35)).Answer(forms::mrOk);
        EXPECT_EQ(circuitediting::EditLines(unreadable, library.string(), true, ""), c.back);
        EXPECT_EQ(Script().Pending(), 0);
        EXPECT_EQ(fs::exists(saved), c.answer == forms::mrYes);
        EXPECT_FALSE(NotDefinedFileWritten());
    }
}

// "Save as..." of a library circuit opened in a port's editor makes the new
// file current: OK then asks nothing and the port takes that file.
TEST_F(EditorWindow, SaveAsInAHandOverMakesALibraryCopyCurrent) {
    const fs::path lib = Write("filter.ckt", "C 1 1 2 1 1E-9 0 C1\r\nA 1 1 A1\r\nB 2 1 B1");
    const fs::path copy = library / "copy.ckt";
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        Script().ExpectForm<TListFiles>([&](TListFiles& f) {
            f.FileName = lib.string();
            f.SetModalResult(forms::mrOk);
        });
        e.ppna1->trigger();
        Place(e, Tool::R, 7.5, 1.03);
        Script().ExpectSaveFile().Answer(copy.string().c_str());
        e.Sparasom1->trigger();
        EXPECT_EQ(e.CurrentFile, copy.string());
        forms::Click(e, "OkBtn");
    });
    const TextList edited{"C 1 1 2 1 1E-9 0 C1", "A 1 1 A1", "B 2 1 B1", "R 7 1 8 1 100 R1"};
    EXPECT_EQ(circuitediting::EditLines({"R 1 1 2 1 100 R1"}, library.string(), true, ""), edited);
    EXPECT_EQ(LinesOf(copy), edited);
    EXPECT_EQ(LinesOf(lib), (TextList{"C 1 1 2 1 1E-9 0 C1", "A 1 1 A1", "B 2 1 B1"}));
    EXPECT_EQ(Script().Pending(), 0);
}

// In a port's editor New and Save stay off while the caller's private file is
// current; a library circuit opened there is the user's file, which Save writes.
TEST_F(EditorWindow, NewAndSaveFollowTheCurrentFileInAHandOver) {
    const fs::path lib = Write("filter.ckt", "C 1 1 2 1 1E-9 0 C1\r\nA 1 1 A1\r\nB 2 1 B1");
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        EXPECT_FALSE(e.Nytt1->isEnabled());
        EXPECT_FALSE(e.Spara1->isEnabled());
        Script().ExpectForm<TListFiles>([&](TListFiles& f) {
            f.FileName = lib.string();
            f.SetModalResult(forms::mrOk);
        });
        e.ppna1->trigger();
        ASSERT_EQ(e.CurrentFile, lib.string());
        EXPECT_TRUE(e.Nytt1->isEnabled());
        ASSERT_TRUE(e.Spara1->isEnabled());
        Place(e, Tool::R, 7.5, 1.03);
        e.Spara1->trigger();
        EXPECT_EQ(LinesOf(lib),
                  (TextList{"C 1 1 2 1 1E-9 0 C1", "A 1 1 A1", "B 2 1 B1", "R 7 1 8 1 100 R1"}));
        forms::Click(e, "OkBtn");
    });
    circuitediting::EditLines({"R 1 1 2 1 100 R1"}, library.string(), true, "");
    EXPECT_EQ(Script().Pending(), 0);
}

// "Use default file" with no default file warns and keeps the port's circuit,
// also while a file named like the marker text lies in the working folder.
TEST_F(EditorWindow, AMarkerTextIsNeverReadAsAFile) {
    ASSERT_EQ(base::WriteFileAtomic(root / base::LoadStr(0), ""), "");
    form->DefaultEquivalentFile = base::LoadStr(0);
    Port().Circuit = {"R 1 1 2 1 100 R1", "A 1 1 A1", "B 2 1 B1"};
    EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        Script().ExpectMessage().WithText(base::LoadStr(606)).Answer(forms::mrOk);
        forms::Click(d, "CheckBox1");
        EXPECT_FALSE(d.CheckBox1->isChecked());
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditPort->ShowModal(), forms::mrOk);
    EXPECT_EQ(Port().Circuit, (TextList{"R 1 1 2 1 100 R1", "A 1 1 A1", "B 2 1 B1"}));
    EXPECT_EQ(Script().Pending(), 0);
}

// "Print..." into a file: a printout that cannot be written says why and
// leaves the earlier one; one that can is written.
TEST_F(EditorWindow, AFailedPrintSaysWhy) {
    const fs::path pdf = root / "prints" / "circuit.pdf";
    fs::create_directories(pdf.parent_path());
    const std::string earlier(1000, 'p');
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        for (const bool fails : {true, false}) {
            SCOPED_TRACE(fails);
            ASSERT_EQ(base::WriteFileAtomic(pdf, earlier), "");
            Script().ExpectPrintSetup().Accept([&](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(pdf.string()));
            });
            if (fails) {
                Script()
                    .ExpectMessage()
                    .WithCaption(base::LoadStr(1))
                    .Containing(pdf.string() + ": Input/output error")
                    .Answer(forms::mrOk);
                base::FailNthAtomicWrite(1);
            }
            Item(e, "Skrivut1").trigger();
            base::FailNthAtomicWrite(0);
            EXPECT_EQ(Script().Pending(), 0);
            std::string text, error;
            ASSERT_TRUE(base::ReadFile(pdf, text, error));
            if (fails)
                EXPECT_EQ(text, earlier);
            else
                EXPECT_EQ(text.rfind("%PDF", 0), 0u);
        }
        forms::Click(e, "ReturnToYrlaBtn");
    });
    circuiteditor::ShowStandAlone();
}

// "Nodes from component" lists the other components; choosing one puts the
// control nodes on its ends, negative the left or lower one, and the line
// follows at once.
TEST_F(EditorWindow, NodesFromComponentPutsTheControlNodesOnItsEnds) {
    const fs::path file = library / "controlled.ckt";
    TextList drawn;
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        Place(e, Tool::R, 1, 1.5);    // R1 upright from (1, 1) to (1, 2)
        Place(e, Tool::R, 3.5, 1.03); // R2 across from (3, 1) to (4, 1)
        Place(e, Tool::Y, 6.5, 1.03); // Y1 across, its panel open
        ASSERT_EQ(e.Circuit.Size(), 3u);
        ASSERT_EQ(e.Circuit.Lines()[0], "R 1 1 1 2 100 R1");
        ASSERT_EQ(e.Circuit.Lines()[1], "R 3 1 4 1 100 R2");
        ASSERT_TRUE(e.PanelControlledSource->isVisible());
        QComboBox& list = forms::Find<QComboBox>(e, "NodesFromCompDropDown");
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.itemText(0), "Nodes from component");
        EXPECT_EQ(list.itemText(1), "R1");
        EXPECT_EQ(list.itemText(2), "R2");
        EXPECT_EQ(list.currentIndex(), 0);
        const std::string ends = e.Circuit.Lines()[2].substr(0, 9); // "Y x1 y1 x2 y2"
        const struct {
            int entry;
            int x3, y3, x4, y4;
        } choices[] = {{1, 1, 1, 1, 2}, {2, 3, 1, 4, 1}};
        for (const auto& c : choices) {
            SCOPED_TRACE(c.entry);
            testsupport::UserClick(list);
            QAbstractItemView& popup = *list.view();
            ASSERT_TRUE(popup.isVisible());
            for (int k = 0; k < c.entry; ++k)
                testsupport::UserKey(popup, Qt::Key_Down);
            testsupport::UserKey(popup, Qt::Key_Return);
            EXPECT_EQ(e.x3t->value(), c.x3);
            EXPECT_EQ(e.y3t->value(), c.y3);
            EXPECT_EQ(e.x4t->value(), c.x4);
            EXPECT_EQ(e.y4t->value(), c.y4);
            EXPECT_EQ(e.Circuit.Lines()[2], ends + " " + std::to_string(c.x3) + " " +
                                                std::to_string(c.y3) + " " + std::to_string(c.x4) +
                                                " " + std::to_string(c.y4) + " 1 1 Y1");
        }
        drawn = e.Circuit.Lines();
        // A new circuit: closing asks, and Yes saves it.
        Script().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrYes);
        Script().ExpectSaveFile().Answer(file.string().c_str());
        forms::Click(e, "ReturnToYrlaBtn");
    });
    circuiteditor::ShowStandAlone();
    EXPECT_EQ(Script().Pending(), 0);
    EXPECT_EQ(LinesOf(file), drawn);
}

} // namespace
