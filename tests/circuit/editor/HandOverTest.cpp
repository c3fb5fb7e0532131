// The dialogs that hand circuits to the editor and take them back: what
// arrives, what comes back on OK and Cancel, and that the private file of a
// hand-over never outlives it.
#include "analysis/run/DefTestGen.h"
#include "circuit/editor/Forms.h"
#include "common/ListFiles.h"
#include "dialogs/CircuitEditing.h"
#include "dialogs/EditAnslutNew.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Script.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/MouseInput.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QCheckBox>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Fixture for tests that script nested modal dialogs. ExpectForm hands over the function that
// drives a form while it is open, so a test registers it before the click or ShowModal that opens
// the form. Expectations for an inner form are registered inside the outer form's function. What
// reached the model or the disk is mostly checked after the outermost call returns.
class HandOver : public DialogsTest {
protected:
    void SetUp() override {
        // The base fixture comes up before the editor's forms and goes down after them, so the
        // forms live wholly within its lifetime.
        DialogsTest::SetUp();
        AddCircuitEditorForms();
        CreateCircuitEditorForms();
    }
    void TearDown() override {
        DeleteCircuitEditorForms();
        // These hooks are global. Left set, they would outlast the deleted forms and lead a later
        // test's dialogs into an editor that is gone.
        circuitediting::EditList = nullptr;
        circuitediting::EditLines = nullptr;
        circuitediting::EditFile = nullptr;
        DialogsTest::TearDown();
    }
    // Every file of the working folder.
    std::vector<fs::path> WorkingFiles() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty list instead of an
        // exception.
        for (const auto& e : fs::directory_iterator(form->WorkingFolder(), ec))
            out.push_back(e.path());
        return out;
    }
    // Returned by reference and looked up afresh on each call, so a test can both seed the port
    // and read what a dialog stored in it.
    eport& Port() { return Model().ZoneList[1].FunctionUnits[0].Ports[0]; }
};

// Follows a zone's grounding list from the dialog to the editor and back: the lines offered, the
// commands withheld, an edit, and the stored result.
TEST_F(HandOver, ZoneGroundingThroughTheEditor) {
    zon& z = Model().ZoneList[1];
    // Taken before any dialog opens, for the comparison at the end: a grounding list travels in
    // memory, unlike a port's circuit, which goes through a private file.
    const std::vector<fs::path> before = WorkingFiles();
    EditZon->ZoneIndex = 1;
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        EXPECT_TRUE(d.jordegenskaper->isEnabled());
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            // The offered list has a terminal (J) and a lead (X) for each thing to connect, two
            // grid steps apart at x = 1, 3 and 5. The second of the three numbers before the name
            // is the unit's index and the third the port's, with -1 where it does not apply: U1
            // has "-1 1 -1", the zone's own port zp has "-1 -1 0".
            EXPECT_EQ(e.Circuit.Lines(),
                      (TextList{"J 1 1 -1 0 -1 U0", "X 1 0 1 1 0", "J 3 1 -1 1 -1 U1",
                                "X 3 0 3 1 0", "J 5 1 -1 -1 0 zp", "X 5 0 5 1 0"}));
            EXPECT_TRUE(e.ReferencePlaneMode);
            EXPECT_TRUE(e.Caption().contains("Grounding"));
            EXPECT_FALSE(e.Nytt1->isEnabled());
            EXPECT_FALSE(e.Spara1->isEnabled());
            for (QAction* a : e.RecentItems)
                EXPECT_FALSE(a->isVisible());
            // The first unit's lead becomes a resistor.
            e.Circuit.ClearSelection();
            // Indices count from 0, so this is "X 1 0 1 1 0", the lead under U0's terminal.
            e.Circuit.Select(1);
            e.DeleteKey();
            e.ChooseTool(schematic::Tool::R);
            // Halfway between y = 0 and y = 1 at x = 1, the resistor lands upright on the two
            // nodes the deleted lead joined, (1, 0) and (1, 1). The pointer moves there before the
            // button goes down, as with a real mouse.
            e.MouseMove(int(e.Circuit.view.PixelX(1)) + 1, int(e.Circuit.view.PixelY(0.5)));
            e.MouseDown(Qt::LeftButton, {}, int(e.Circuit.view.PixelX(1)) + 1,
                        int(e.Circuit.view.PixelY(0.5)));
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "jordegenskaper");
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditZon->ShowModal(), forms::mrOk);
    // The deleted lead leaves a gap that closes up, and the new resistor is appended, so the
    // replacement stands last and not in the lead's old place.
    EXPECT_EQ(z.Notes, (TextList{"J 1 1 -1 0 -1 U0", "J 3 1 -1 1 -1 U1", "X 3 0 3 1 0",
                                 "J 5 1 -1 -1 0 zp", "X 5 0 5 1 0", "R 1 0 1 1 100 R1"}));
    // DefSpice is one shared window used for every kind of opening, so the mode must not linger
    // after a zone's list is closed.
    EXPECT_FALSE(DefSpice->ReferencePlaneMode);
    EXPECT_EQ(WorkingFiles(), before); // no file written anywhere
}

// The editor is offered generated lines even for a zone with no stored ones. Cancel must not let
// them slip into Notes, neither at once nor through the zone dialog's own OK afterwards.
TEST_F(HandOver, CancelOnAnEmptyGroundingLeavesItEmpty) {
    zon& z = Model().ZoneList[1];
    EditZon->ZoneIndex = 1;
    Script().ExpectForm<TEditZon>([&](TEditZon& d) {
        Script().ExpectForm<TDefSpice>([](TDefSpice& e) { forms::Click(e, "CancelBtn"); });
        forms::Click(d, "jordegenskaper");
        EXPECT_TRUE(z.Notes.empty());
        forms::Click(d, "OKBtn");
    });
    EditZon->ShowModal();
    EXPECT_TRUE(z.Notes.empty());
}

// A unit's stored lines are kept and the missing port connections are added behind them. OK stores
// the completed list even though nothing was edited.
TEST_F(HandOver, UnitReferenceConnectionThroughTheEditor) {
    fenhet& u = Model().ZoneList[1].FunctionUnits[0];
    u.Notes = {"R 1 0 1 1 10 R9"}; // the user's own line stays first
    EditFE->ZoneIndex = 1, EditFE->FunitIndex = 0;
    Script().ExpectForm<TEditFE>([&](TEditFE& d) {
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            // The user's resistor stands at x = 1, so the generated terminals begin two steps
            // further on, at x = 3 for port 0 and x = 5 for port 1.
            EXPECT_EQ(e.Circuit.Lines(),
                      (TextList{"R 1 0 1 1 10 R9", "J 3 1 -1 -1 0 U0.p1", "X 3 0 3 1 0",
                                "J 5 1 -1 -1 1 U0.p2", "X 5 0 5 1 0"}));
            EXPECT_FALSE(e.ReferencePlaneMode);
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "jordegenskaper");
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditFE->ShowModal(), forms::mrOk);
    EXPECT_EQ(u.Notes, (TextList{"R 1 0 1 1 10 R9", "J 3 1 -1 -1 0 U0.p1", "X 3 0 3 1 0",
                                 "J 5 1 -1 -1 1 U0.p2", "X 5 0 5 1 0"}));
}

// A zone's grounding button works when the zone holds a child zone, a unit or
// a port of its own; a unit's when it has a port. Where it works, it opens
// the circuit editor.
TEST_F(HandOver, GroundingButtonsWorkOnlyWithSomethingToConnect) {
    struct Case {
        const char* what;
        std::function<void(zon&)> fill;
        bool enabled;
    } const zones[] = {
        {"empty zone", [](zon&) {}, false},
        {"only cables", [](zon& z) { z.Cables.resize(1); }, false},
        {"a child zone", [](zon& z) { z.ChildZones = {1}; }, true},
        {"a unit",
         [this](zon& z) {
             z.FunctionUnits.push_back(fenhet(Model(), 0, 10, 10, 60, 60, 2));
             z.FunctionUnits.back().Name = "U";
             z.FunctionUnits.back().ParentZone = 2;
         },
         true},
        {"a port", [](zon& z) { z.Ports.resize(1); }, true},
    };
    Project& p = Model();
    for (const Case& c : zones) {
        SCOPED_TRACE(c.what);
        // Cutting back to two zones drops the zone of the previous case, so the new one, at index
        // 2, starts with nothing but what fill adds.
        p.ZoneList.resize(2);
        p.ZoneList.push_back(zon(p, 2, 100, 100, 300, 300, 0));
        c.fill(p.ZoneList[2]);
        EditZon->ZoneIndex = 2;
        Script().ExpectForm<TEditZon>([&](TEditZon& d) {
            EXPECT_EQ(d.jordegenskaper->isEnabled(), c.enabled);
            if (c.enabled) {
                // Set from inside the editor's function, which proves that the click really opened
                // the editor and did not just do nothing.
                bool opened = false;
                Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
                    opened = true;
                    forms::Click(e, "CancelBtn");
                });
                forms::Click(d, "jordegenskaper");
                EXPECT_TRUE(opened);
            }
            forms::Click(d, "CancelBtn");
        });
        EditZon->ShowModal();
    }
    // Taken after the loop, since adding zones to ZoneList may move them and leave an earlier
    // reference dangling.
    fenhet& unit = p.ZoneList[1].FunctionUnits[1];
    // The same unit is shown first without and then with a port, so the button's state has to be
    // worked out anew at each showing.
    for (const bool ports : {false, true}) {
        unit.Ports.resize(ports ? 1 : 0);
        EditFE->ZoneIndex = 1, EditFE->FunitIndex = 1;
        Script().ExpectForm<TEditFE>([&](TEditFE& d) {
            EXPECT_EQ(d.jordegenskaper->isEnabled(), ports);
            forms::Click(d, "CancelBtn");
        });
        EditFE->ShowModal();
    }
}

// A port's circuit reaches the editor as a file of its own. Checks where that file lies, who may
// read it, that OK brings an unsaved edit back, and that the file is gone afterwards.
TEST_F(HandOver, PortCircuitThroughAPrivateFile) {
    Port().Circuit = {"*a port", "R 1 1 2 1 100 R1", "A 1 1 A1", "B 2 1 B1"};
    EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
    // Declared outside the dialogs so that the path is still known once the editor has closed and
    // the file should no longer exist.
    fs::path privateFile;
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        EXPECT_TRUE(d.egenskaper->isEnabled());
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            privateFile = e.CurrentFile;
            // Titled with the port, not with the private file.
            EXPECT_EQ(e.windowTitle().toStdString(),
                      base::LoadStr(669) + " - " + base::LoadStr(580) + Port().Name);
            // The word struct is needed because stat is also the name of the function called next.
            struct stat st {};
            ASSERT_EQ(::stat(privateFile.c_str(), &st), 0);
            // The mask drops the file type bits, leaving the permissions: read and write for the
            // owner, nothing for group or others.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_EQ(privateFile.parent_path(), form->WorkingFolder());
            // The leading asterisk marks a note line in the stored text. The editor keeps the note
            // apart without it, and the asterisk is back in the lines the port receives.
            EXPECT_EQ(e.Circuit.text.notes, TextList{"a port"});
            // An edit, never saved by the user.
            e.Circuit.Select(0);
            e.Repaint();
            e.rlcvalue->setText("47");
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "egenskaper");
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditPort->ShowModal(), forms::mrOk);
    EXPECT_EQ(Port().Circuit, (TextList{"*a port", "R 1 1 2 1 47 R1", "A 1 1 A1", "B 2 1 B1"}));
    EXPECT_FALSE(base::PathExists(privateFile));
}

// A terminal added in the port's circuit leaves every cable connection on the
// terminal it was on: the shield on the reference stays there, though the
// reference is now the third terminal.
TEST_F(HandOver, AnAddedTerminalKeepsTheConnectionsWhereTheyWere) {
    Port().Circuit = {"V 1 0 1 1 8 1 1e-08 0 0 0 0 V1", "R 1 1 1 2 50 R1", "A 1 2 A1"};
    EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
    // A reference to the port's own table, so the checks after the dialog read the rearranged
    // table and not a copy.
    i3Darray& table = Port().OuterConnections;
    // Indices are (conductor, terminal, layer) and start at 1. Before the edit the terminals are
    // A1 = 1 and the reference = 2.
    table = i3Darray(2, 2, 1);
    table(1, 1, 1) = 1; // the inner conductor on A1
    table(2, 2, 1) = 2; // the shield on the reference
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            const schematic::View& v = e.Circuit.view;
            // Turns grid coordinates into the pixels the mouse functions expect.
            const auto at = [&](double x, double y) {
                return QPoint(int(v.PixelX(x)), int(v.PixelY(y)));
            };
            // A resistor from node (1, 2) to (2, 2), and terminal A at its free end.
            testsupport::UserClick(*e.Tools[schematic::Tool::R]);
            // An element with two ends is placed by its middle: (1.5, 2) gives the ends (1, 2),
            // where A1 already sits, and (2, 2). A terminal is placed on the node itself, hence
            // the later click at (2, 2).
            testsupport::MouseMove(*e.PaintBox1, at(1.5, 2), Qt::NoButton);
            testsupport::MouseClick(*e.PaintBox1, at(1.5, 2));
            testsupport::UserClick(*e.Tools[schematic::Tool::A]);
            testsupport::MouseMove(*e.PaintBox1, at(2, 2), Qt::NoButton);
            testsupport::MouseClick(*e.PaintBox1, at(2, 2));
            testsupport::UserClick(*e.findChild<QAbstractButton*>("OkBtn"));
        });
        testsupport::UserClick(*d.egenskaper);
        // Checked before the port dialog's OK, so a missing editor shows up here and not as a
        // puzzling table later.
        EXPECT_EQ(Script().Pending(), 0);
        testsupport::UserClick(*d.findChild<QAbstractButton*>("OKBtn"));
    });
    ASSERT_EQ(EditPort->ShowModal(), forms::mrOk);
    // The new terminal goes in before the reference, which moves from second to third place. That
    // is what makes the stored connections need renumbering.
    ASSERT_EQ(CircuitConnectionNames(Port().Circuit),
              (std::vector<std::string>{"A1", "A2", "Ref."}));
    ASSERT_EQ(table.sizeY(), 3);
    ASSERT_EQ(table.sizeX(), 2);
    EXPECT_EQ(table(1, 1, 1), 1);
    // The shield's entry has followed the reference from (2, 2, 1) to (2, 3, 1), its value 2
    // unchanged.
    EXPECT_EQ(table(2, 3, 1), 2);
    // The new terminal's row lies between the old ones and must be blank; a table merely enlarged
    // at the end would still hold the shield's 2 here.
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(table(n, 2, 1), 0) << "conductor " << n << " on the new terminal";
}

// A stored circuit with a generator time its panel refuses still opens, to be
// mended there: no message names the private file.
TEST_F(HandOver, APortCircuitWithARefusedTimeOpensToBeMended) {
    const TextList lines = {"A 1 1 A1", "V 1 0 1 1 0 1 1E-9 -5E-9 1E-9 0 0 V1"};
    Port().Circuit = lines;
    EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            // The lines arrive exactly as stored, the negative time -5E-9 included, so nothing is
            // dropped or corrected on the way in.
            EXPECT_EQ(e.Circuit.Lines(), lines);
            forms::Click(e, "CancelBtn");
        });
        forms::Click(d, "egenskaper");
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditPort->ShowModal(), forms::mrOk);
    EXPECT_EQ(Port().Circuit, lines);
}

// "Use default file" that finds no default file replaces nothing: the
// circuit edited in this showing of the port editor stays, and clearing the
// box after a default was taken gives back the edit, not the opening copy.
TEST_F(HandOver, AnEditedPortCircuitOutlivesTheDefaultFileBox) {
    Port().Circuit = {"*a port", "R 1 1 2 1 100 R1", "A 1 1 A1", "B 2 1 B1"};
    const TextList edited{"*checked port", "R 1 1 2 1 47 R1", "A 1 1 A1", "B 2 1 B1"};
    // The path is set but no file is written there yet; the test creates it halfway through.
    form->DefaultEquivalentFile = (fs::path(root) / "default.ckt").string();
    EditPort->ZoneIndex = 1, EditPort->FunitIndex = 0, EditPort->PortIndex = 0;
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            e.Circuit.Select(0);
            e.Repaint();
            testsupport::UserType(*e.rlcvalue, "47");
            testsupport::UserType(*e.Memo1, "checked port");
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "egenskaper");
        // Reopened, the editor shows the edit.
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            EXPECT_EQ(e.Circuit.text.notes, TextList{"checked port"});
            EXPECT_EQ(e.Circuit.Lines(), (TextList{"R 1 1 2 1 47 R1", "A 1 1 A1", "B 2 1 B1"}));
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "egenskaper");
        // The edit is in the model as soon as the editor closes, while the port dialog is still
        // open and before its OK.
        EXPECT_EQ(Port().Circuit, edited);

        Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(606));
        forms::Click(*d.CheckBox1);
        // The box falls back to cleared, so it does not claim a default circuit the port never
        // got.
        EXPECT_FALSE(d.CheckBox1->isChecked());
        EXPECT_EQ(Port().Circuit, edited);
        // With a default file: ticked it replaces the circuit, cleared the edit is back.
        ASSERT_EQ(base::WriteFileAtomic(form->DefaultEquivalentFile, "A 1 1 D\r\nB 2 1 E"), "");
        forms::Click(*d.CheckBox1);
        EXPECT_EQ(Port().Circuit, (TextList{"A 1 1 D", "B 2 1 E"}));
        forms::Click(*d.CheckBox1);
        // The way back leads to the 47 ohm edit. Restoring the circuit the dialog opened with
        // would bring back 100 and the old note.
        EXPECT_EQ(Port().Circuit, edited);
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditPort->ShowModal(), forms::mrOk);
    EXPECT_EQ(Port().Circuit, edited);
}

// Calls the hand-over directly, without a port dialog. Opening a library file inside switches the
// current file, so what returns must come from the library while the clean-up must still find the
// private file.
TEST_F(HandOver, TheLibraryCircuitOpenedInsideComesBackAndStays) {
    const fs::path library = fs::path(root) / "ports" / "filter.ckt";
    fs::create_directories(library.parent_path());
    ASSERT_EQ(base::WriteFileAtomic(library, "*lib\r\nC 1 1 2 1 1E-9 0 C1\r\nA 1 1 A1\r\nB 2 1 B1"),
              "");
    Port().Circuit = {"R 1 1 2 1 100 R1"};
    fs::path privateFile;
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        // Read before the library file is opened, because CurrentFile names that one afterwards.
        privateFile = e.CurrentFile;
        // Stands in for picking a file: the name is filled in and the modal result closes the file
        // list as its OK would.
        Script().ExpectForm<TListFiles>([&](TListFiles& f) {
            f.FileName = library.string();
            f.SetModalResult(forms::mrOk);
        });
        e.ppna1Click();
        // Closing asks nothing: the library file is as it was read.
        forms::Click(e, "OkBtn");
    });
    const auto lines =
        circuitediting::EditLines(Port().Circuit, library.parent_path().string(), true, "");
    // The result is optional: it holds lines after OK and is empty when the editor was cancelled.
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (TextList{"*lib", "C 1 1 2 1 1E-9 0 C1", "A 1 1 A1", "B 2 1 B1"}));
    EXPECT_TRUE(base::FileExists(library));
    EXPECT_FALSE(base::PathExists(privateFile));
}

// A library circuit opened inside a port's editor and then edited: OK asks
// before writing the library file. Yes writes it, No leaves it as it was,
// and either way the port takes the edit; Cancel keeps the editor open.
TEST_F(HandOver, AnEditedLibraryCircuitIsNotWrittenWithoutAsking) {
    const fs::path library = fs::path(root) / "ports" / "filter.ckt";
    fs::create_directories(library.parent_path());
    const std::string stored = "C 1 1 2 1 1E-9 0 C1\r\nA 1 1 A1\r\nB 2 1 B1";
    const TextList edited{"C 1 1 2 1 2E-9 0 C1", "A 1 1 A1", "B 2 1 B1"};
    const struct {
        int answer;
        bool libraryWritten;
    } cases[] = {{forms::mrYes, true}, {forms::mrNo, false}, {forms::mrCancel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Written anew in each round, since the Yes case leaves 2E-9 in the file and the next case
        // must start from 1E-9.
        ASSERT_EQ(base::WriteFileAtomic(library, stored), "");
        Port().Circuit = {"R 1 1 2 1 100 R1"};
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            Script().ExpectForm<TListFiles>([&](TListFiles& f) {
                f.FileName = library.string();
                f.SetModalResult(forms::mrOk);
            });
            e.ppna1->trigger();
            ASSERT_EQ(e.CurrentFile, library.string());
            e.Circuit.Select(0);
            e.Repaint();
            e.rlcvalue->setText("2E-9");
            // Opening another file first asks too; Cancel keeps the edit.
            Script().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrCancel);
            // No file list is expected here: after Cancel the command must stop at the question.
            e.ppna1->trigger();
            Script().ExpectMessage().WithText(base::LoadStr(10)).Answer(c.answer);
            forms::Click(e, "OkBtn");
            if (c.answer == forms::mrCancel) {
                EXPECT_TRUE(e.isVisible());
                // The refused OK left the editor open, so it needs its own Cancel to end the
                // round, which is why nothing comes back in this case.
                forms::Click(e, "CancelBtn");
            }
        });
        const auto lines =
            circuitediting::EditLines(Port().Circuit, library.parent_path().string(), true, "");
        std::string text, error;
        ASSERT_TRUE(base::ReadFile(library, text, error));
        // Compares the whole text, so the line ends and the absence of a final one count too.
        // After No the file must match the stored text to the byte.
        EXPECT_EQ(text, c.libraryWritten ? "C 1 1 2 1 2E-9 0 C1\r\nA 1 1 A1\r\nB 2 1 B1" : stored);
        if (c.answer == forms::mrCancel)
            EXPECT_FALSE(lines);
        else
            EXPECT_EQ(lines, std::optional<TextList>(edited));
        EXPECT_EQ(Script().Pending(), 0);
    }
}

// A zone port's filter goes through the same editor, but its dialog checks the result. A circuit
// left without one of its sides is reported yet still stored.
TEST_F(HandOver, ZonePortFilterCircuit) {
    eport& zp = Model().ZoneList[1].Ports[0];
    zp.FilterCircuit = {"A 1 1 a1", "B 2 1 b1"};
    EditZPort->ZoneIndex = 1;
    EditZPort->PortIndex = 0;
    Script().ExpectForm<TEditZPort>([&](TEditZPort& d) {
        ASSERT_TRUE(d.DefCircuit->isEnabled());
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            EXPECT_EQ(e.Circuit.Lines(), (TextList{"A 1 1 a1", "B 2 1 b1"}));
            EXPECT_EQ(e.windowTitle().toStdString(),
                      base::LoadStr(669) + " - " + base::LoadStr(580) + zp.Name);
            // Index 1 is the terminal "B 2 1 b1"; deleting it leaves the filter with side A alone.
            e.Circuit.Select(1);
            e.DeleteKey();
            forms::Click(e, "OkBtn");
        });
        // The lines stay, with the message that a side has no node.
        Script().ExpectMessage().WithText(base::LoadStr(756)).Answer(forms::mrOk);
        forms::Click(d, "DefCircuit");
        EXPECT_EQ(zp.FilterCircuit, TextList{"A 1 1 a1"});
        // The marker text stands where a file name would, so a filter edited by hand is tied to no
        // file.
        EXPECT_EQ(zp.FilterFile, base::LoadStr(0));
        forms::Click(d, "OKBtn");
    });
    EditZPort->ShowModal();
}

// The zone port's counterpart of the port dialog's default file box: ticking it without a default
// file warns, clears the box again and leaves the edited filter alone.
TEST_F(HandOver, AnEditedZonePortFilterOutlivesAMissingDefaultFile) {
    eport& zp = Model().ZoneList[1].Ports[0];
    zp.FilterCircuit = {"A 1 1 a1", "R 1 1 2 1 100 R1", "B 2 1 b1"};
    const TextList edited{"A 1 1 a1", "R 1 1 2 1 47 R1", "B 2 1 b1"};
    // Names a file that this test never creates.
    form->DefaultFilterFile = (fs::path(root) / "default.trm").string();
    EditZPort->ZoneIndex = 1;
    EditZPort->PortIndex = 0;
    Script().ExpectForm<TEditZPort>([&](TEditZPort& d) {
        Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
            // Terminal A comes first in this circuit, so the resistor is element 1 here.
            e.Circuit.Select(1);
            e.Repaint();
            testsupport::UserType(*e.rlcvalue, "47");
            forms::Click(e, "OkBtn");
        });
        forms::Click(d, "DefCircuit");
        ASSERT_EQ(zp.FilterCircuit, edited);
        Script().ExpectMessage().WithCaption(Msg(2)).WithText(Msg(606));
        forms::Click(*d.DefaultCheck);
        EXPECT_FALSE(d.DefaultCheck->isChecked());
        EXPECT_EQ(zp.FilterCircuit, edited);
        EXPECT_EQ(zp.FilterFile, base::LoadStr(0));
        forms::Click(d, "OKBtn");
    });
    ASSERT_EQ(EditZPort->ShowModal(), forms::mrOk);
    EXPECT_EQ(zp.FilterCircuit, edited);
}

TEST_F(HandOver, ThePrivateFileGoesOnCancel) {
    fs::path privateFile;
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        privateFile = e.CurrentFile;
        forms::Click(e, "CancelBtn");
    });
    // An empty result tells the caller to keep what it had. The editor's function has run by the
    // time this returns, so privateFile is filled in for the next check.
    EXPECT_FALSE(circuitediting::EditLines({"R 1 1 2 1 100 R1"}, "", true, ""));
    EXPECT_FALSE(base::PathExists(privateFile));
}

TEST_F(HandOver, AFailedWriteBackKeepsTheEditorOpen) {
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        // Armed when the editor is already open, so the write that fails is the one OK makes and
        // not one made while opening.
        base::FailNthAtomicWrite(1);
        Script().ExpectMessage().Containing("Input/output error").Answer(forms::mrOk);
        forms::Click(e, "OkBtn");
        EXPECT_TRUE(e.isVisible());
        // The failure strikes one write, so the same OK now succeeds and the circuit is handed
        // back, as the result below shows.
        forms::Click(e, "OkBtn");
    });
    EXPECT_TRUE(circuitediting::EditLines({"R 1 1 2 1 100 R1"}, "", true, ""));
}

// The third argument of EditLines decides whether the circuit may be edited. With false, even OK
// returns nothing, so a caller cannot mistake a viewing for an edit.
TEST_F(HandOver, ViewOnlyChangesNothing) {
    Port().Circuit = {"R 1 1 2 1 100 R1"};
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        EXPECT_FALSE(e.Circuit.editable);
        // Asks whether the bar would show within the window, whatever the state of the window
        // itself.
        EXPECT_FALSE(e.ToolBar->isVisibleTo(&e));
        // Tries the deletion by key as well, since hiding the tools alone would not keep the
        // keyboard from changing the circuit.
        e.Circuit.SelectAll();
        e.DeleteKey();
        EXPECT_EQ(e.Circuit.Size(), 1u);
        forms::Click(e, "OkBtn");
    });
    EXPECT_FALSE(circuitediting::EditLines(Port().Circuit, "", false, ""));
    EXPECT_EQ(Port().Circuit, TextList{"R 1 1 2 1 100 R1"});
}

TEST_F(HandOver, StandAloneMinimisesTheMainWindowAndRestoresItAsItWas) {
    QWidget& main = forms::Program()->Window();
    // Starts from a maximized window, so that merely showing it at normal size afterwards would
    // not pass as restoring it.
    main.setWindowState(Qt::WindowMaximized);
    Script().ExpectForm<TDefSpice>([&](TDefSpice& e) {
        EXPECT_TRUE(main.isMinimized());
        // On its own the editor has no caller to hand a circuit to, so the return button takes the
        // place of OK.
        EXPECT_TRUE(e.ReturnToYrlaBtn->isVisibleTo(&e));
        EXPECT_FALSE(e.OkBtn->isVisibleTo(&e));
        forms::Click(e, "ReturnToYrlaBtn");
    });
    circuiteditor::ShowStandAlone();
    // Compares the whole state, so a minimized flag left beside the maximized one would also be
    // caught.
    EXPECT_EQ(main.windowState(), Qt::WindowMaximized);
}

} // namespace
