// The equivalent dialog through its handlers and scripted dialogs: what it
// shows of an equivalent, when OK saves, and that a failed save keeps the
// dialog open with every file as it was.
#include "dialogs/VisaEkvInfo.h"

#include "dialogs/CircuitEditing.h"
#include "dialogs/EditPort.h"

#include "platform/base/Files.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/matrix/MatFile.h"
#include "results/queries/yrla2matfiltext/Yrla2matfiltext.h"
#include "tests/results/queries/ekvmatfiltext2yrla/EquivalentFixture.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/CloseWays.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

namespace {

using equivalentfixture::Read;
using matrix::MatValue;

// Runs the dialog on equivalents made in two places: temporary ones in the program's bin folder,
// as after a computation, and reviewed ones in a library folder. Prepare must read an equivalent's
// texts before Show or ShowModal runs the dialog on them.
class VisaEkvInfoTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeWithProject();
        bin = form->BinFolder;
        lib = root / "Equivalents";
        fs::create_directories(lib);
        // The save dialog of a computed equivalent is expected to open in this folder.
        form->PathPorts = lib.string() + "/";
        info = forms::Create<TVisaEkvInfo>();
    }
    void TearDown() override {
        // The form goes before the base class takes down the project and the shell it was made in.
        delete info;
        ShellTest::TearDown();
    }
    // An equivalent in the library with notes and node names "In", "Out", "Ref".
    fs::path Reviewed() {
        // The equivalent is written to bin, copied here under another name and removed from bin,
        // so that the library copy is the one the tests read and save.
        const fs::path mat = lib / "reviewed.mat";
        fs::copy_file(equivalentfixture::Write(bin), mat);
        fs::remove(bin / "ekvdata.mat");
        fs::remove(bin / "ekvinfo.txt");
        // The blank line and the letter outside ASCII must both survive the way into the file and
        // back to the notes box.
        EXPECT_EQ(base::WriteFileAtomic(bin / "n.txt", "Line one\n\nÅska\n"), "");
        // The names are stored in this order; the grid shows them from the last to the first.
        EXPECT_EQ(base::WriteFileAtomic(bin / "m.txt", "In\nOut\nRef\n"), "");
        yrla2matfiltext::mlfYrla2matfiltext(bin / "n.txt", bin / "m.txt", mat);
        return mat;
    }
    // The caller's steps before the show.
    void Prepare(const fs::path& mat, bool isNew) {
        // The start values differ from the expected ones, so the checks below prove that the call
        // set them.
        int type = -1, nodes = 0, frequencies = 0;
        double fmax = 0;
        // Unpacks the equivalent into the text files that the dialog works from. ASSERT_TRUE needs
        // a function that returns void, which is why the type is checked here and not returned.
        ASSERT_TRUE(info->ReadEquivalentTexts(
            mat.string(), TVisaEkvInfo::NotesFile().string(), TVisaEkvInfo::InfoFile().string(),
            TVisaEkvInfo::NodeNamesFile().string(), type, nodes, frequencies, fmax));
        EXPECT_EQ(type, 0);
        EXPECT_EQ(nodes, 3);
        EXPECT_EQ(frequencies, 4);
        EXPECT_EQ(fmax, 3e6);
        // Decides what OK does without edits: a new equivalent is saved, a reviewed one is left
        // alone.
        info->IsNewEquivalent = isNew;
        info->EquivalentFile = mat.string();
    }
    // The form comes first in the script, the boxes it opens after it.
    void ExpectShow(std::function<void(TVisaEkvInfo&)> work) {
        // The work is copied into the script, as it runs during ShowModal and outlives this call.
        Script().ExpectForm<TVisaEkvInfo>([work](TVisaEkvInfo& d) { work(d); });
    }
    int Show(std::function<void(TVisaEkvInfo&)> work) {
        ExpectShow(std::move(work));
        return info->ShowModal();
    }
    // A missing cell gives an empty string, so a wrong grid fails the comparison instead of
    // crashing the test.
    static QString Row(TVisaEkvInfo& d, int r) {
        const QTableWidgetItem* item = d.NameGrid->item(r, 0);
        return item ? item->text() : QString();
    }

    fs::path bin, lib;
    TVisaEkvInfo* info = nullptr;
};

TEST_F(VisaEkvInfoTest, ReviewShowsTheTextsAndOkWithoutEditsWritesNothing) {
    const fs::path mat = Reviewed();
    // Kept as raw bytes, so that even a rewrite with equal contents but another header would show.
    const std::string bytes = Read(mat);
    Prepare(mat, false);
    const int result = Show([](TVisaEkvInfo& d) {
        // The frequency of 3e6 read from the file is shown in MHz, as 3.
        EXPECT_EQ(d.Memo1->toPlainText(),
                  "Number of nodes: 3\nNumber of frequencies: 4\nHighest frequency: 3 MHz");
        // The blank line inside the notes stays, and the line end after the last line is not
        // shown.
        EXPECT_EQ(d.Memo2->toPlainText(), "Line one\n\nÅska");
        EXPECT_EQ(d.NameGrid->rowCount(), 3);
        // Row r holds name number 2 - r, so "Ref", stored last, comes first and "In" comes last.
        EXPECT_EQ(Row(d, 0), "Ref");
        EXPECT_EQ(Row(d, 2), "In");
        // No save dialog is scripted: with nothing edited, OK must close at once.
        forms::Click(d, "OkBtn");
    });
    EXPECT_EQ(result, forms::mrOk);
    EXPECT_EQ(Read(mat), bytes);
    // The show took the description and the notes away; the names stay.
    EXPECT_FALSE(fs::exists(TVisaEkvInfo::NotesFile()));
    EXPECT_FALSE(fs::exists(TVisaEkvInfo::InfoFile()));
    EXPECT_TRUE(fs::exists(TVisaEkvInfo::NodeNamesFile()));
}

TEST_F(VisaEkvInfoTest, ComputedEquivalentIsSavedEvenWithoutEdits) {
    const fs::path temporary = equivalentfixture::Write(bin);
    Prepare(temporary, true);
    const fs::path target = lib / "new.mat";
    ExpectShow([](TVisaEkvInfo& d) { forms::Click(d, "OkBtn"); });
    // Queued after the form, because the dialog opens from the OK click inside it.
    Script().ExpectSaveFile().InFolder(forms::Q(form->PathPorts)).Answer(forms::Q(target.string()));
    EXPECT_EQ(info->ShowModal(), forms::mrOk);
    // The dialog takes over the new path after the save, so that the caller can read where the
    // equivalent went.
    EXPECT_EQ(info->EquivalentFile, target.string());
    EXPECT_TRUE(fs::exists(target));
    // Saving a computed equivalent moves it: the temporary file and the node names file are gone
    // afterwards. A review that saves nothing keeps the names file.
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(TVisaEkvInfo::NodeNamesFile()));
}

TEST_F(VisaEkvInfoTest, RenamedNodesAndNotesSavedOntoItself) {
    const fs::path mat = Reviewed();
    // Loaded before the dialog runs, since the save overwrites this same file.
    const matrix::MatVariables before = matrix::LoadMat(mat);
    Prepare(mat, false);
    ExpectShow([](TVisaEkvInfo& d) {
        // Row 2 is the first stored name, "In". The spaces around the new name are trimmed before
        // it is saved.
        d.NameGrid->item(2, 0)->setText(" Ingång ");
        d.Memo2->appendPlainText("Tillagd");
        forms::Click(d, "OkBtn");
    });
    // The save dialog proposes the equivalent's own path, and answering with it makes source and
    // target one file.
    Script().ExpectSaveFile().WithFileName(forms::Q(mat.string())).Answer(forms::Q(mat.string()));
    EXPECT_EQ(info->ShowModal(), forms::mrOk);
    const matrix::MatVariables after = matrix::LoadMat(mat);
    // The grid's reversed rows are turned back on saving, so the renamed node stays first.
    EXPECT_EQ(after.Get("Nodnamn"),
              MatValue::CellRow(
                  {MatValue::Text("Ingång"), MatValue::Text("Out"), MatValue::Text("Ref")}));
    // Three lines from before, the blank one included, and "Tillagd" make four.
    EXPECT_EQ(after.Get("txt").Numel(), 4);
    // A save of texts must carry the computed matrices over unchanged.
    EXPECT_EQ(after.Get("U0"), before.Get("U0"));
    EXPECT_EQ(after.Get("Z"), before.Get("Z"));
}

TEST_F(VisaEkvInfoTest, EveryWayOfCancellingWritesNothing) {
    const fs::path temporary = equivalentfixture::Write(bin);
    const std::string bytes = Read(temporary);
    for (const auto& way : testsupport::CancelWays()) {
        SCOPED_TRACE(way.name);
        // Repeated for each way, because a show takes the notes and description files away and the
        // next one needs them again.
        Prepare(temporary, true);
        const int result = Show([&](TVisaEkvInfo& d) {
            d.Memo2->setPlainText("edited");
            d.NameGrid->item(0, 0)->setText("renamed");
            way.close(d);
        });
        EXPECT_EQ(result, forms::mrCancel);
        // The temporary equivalent survives a cancel, which is also why one file serves all the
        // ways.
        EXPECT_EQ(Read(temporary), bytes);
        EXPECT_TRUE(fs::exists(TVisaEkvInfo::NodeNamesFile()));
    }
}

TEST_F(VisaEkvInfoTest, BlankNameOrCancelledSaveKeepsTheDialogOpen) {
    Prepare(Reviewed(), false);
    ExpectShow([](TVisaEkvInfo& d) {
        // A space and a tab count as blank, as trimming leaves nothing.
        d.NameGrid->item(1, 0)->setText(" \t");
        forms::Click(d, "OkBtn");
        // mrNone means that OK did not close the dialog.
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        // The grid moves to the row at fault, so the user sees which name is missing.
        EXPECT_EQ(d.NameGrid->currentRow(), 1);
        d.NameGrid->item(1, 0)->setText("Mid");
        // With the name filled in, OK gets past the check to the save dialog. Cancelling that one
        // returns to the open dialog with no result set.
        forms::Click(d, "OkBtn");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        forms::Click(d, "CancelBtn");
    });
    // The order follows the two OK clicks: first the message about the blank name, then the save
    // dialog.
    Script().ExpectMessage().WithCaption(base::LoadStr(1)).WithText(base::LoadStr(378));
    Script().ExpectSaveFile().Cancel();
    EXPECT_EQ(info->ShowModal(), forms::mrCancel);
}

TEST_F(VisaEkvInfoTest, FailedSaveNamesTheFileAndKeepsTheEquivalent) {
    const fs::path temporary = equivalentfixture::Write(bin);
    const std::string bytes = Read(temporary);
    Prepare(temporary, true);
    // A plain file stands where the target's folder should be, so writing below it fails without
    // any change of access rights.
    ASSERT_EQ(base::WriteFileAtomic(lib / "plain", "x"), "");
    const fs::path target = lib / "plain" / "new.mat";
    ExpectShow([](TVisaEkvInfo& d) {
        forms::Click(d, "OkBtn");
        EXPECT_EQ(d.ModalResult(), forms::mrNone);
        // The dialog stays open after the failure, so the handler must close it before ShowModal
        // can return.
        forms::Click(d, "CancelBtn");
    });
    Script().ExpectSaveFile().Answer(forms::Q(target.string()));
    // The message must hold string 970, the target path and a colon; the reason that follows is
    // not compared.
    Script()
        .ExpectMessage()
        .WithCaption(base::LoadStr(1))
        .Containing(forms::Q(base::LoadStr(970) + target.string() + ": "));
    EXPECT_EQ(info->ShowModal(), forms::mrCancel);
    EXPECT_EQ(Read(temporary), bytes);
    // The path changes only after a successful save, so it still names the temporary file here.
    EXPECT_EQ(info->EquivalentFile, temporary.string());
}

TEST_F(VisaEkvInfoTest, PortEditorCountsTheNodesAndInspectsWithoutChange) {
    const fs::path mat = Reviewed();
    Project& p = form->Model;
    fenhet unit(p, 0, 200, 100, 700, 100, 0);
    unit.Ports.resize(1);
    // A port refers to an equivalent by a circuit of two lines, "E" and the path of the file.
    unit.Ports[0].Circuit = {"E", mat.string()};
    p.ZoneList[0].FunctionUnits.push_back(unit);
    // Both hooks are static and capture this fixture, so they are set back to null at the end;
    // later tests would otherwise call into a destroyed object.
    TEditPort::ReadEquivalentTexts = [this](const std::string& m, EquivalentTexts& t) {
        return info->ReadForPort(m, t);
    };
    TEditPort::ShowEquivalent = [this](const std::string& m, const forms::Text& cancel) {
        return info->Review(m, cancel);
    };
    auto* editor = forms::Create<TEditPort>();
    editor->ZoneIndex = 0;
    editor->FunitIndex = 0;
    editor->PortIndex = 0;
    // The port editor opens first and is scripted first. Its click on egenskaper runs the
    // equivalent dialog to its end, and then the handler goes on to CancelBtn.
    Script().ExpectForm<TEditPort>([&](TEditPort& d) {
        // The count comes from the equivalent file through the ReadEquivalentTexts hook, not from
        // the circuit lines.
        EXPECT_EQ(d.ConnectionCount(), 3);
        ASSERT_TRUE(d.egenskaper->isEnabled());
        forms::Click(d, "egenskaper");
        forms::Click(d, "CancelBtn");
    });
    ExpectShow([&](TVisaEkvInfo& d) {
        // Review opens the equivalent as an existing one, so OK without edits would not ask for a
        // file.
        EXPECT_FALSE(d.IsNewEquivalent);
        EXPECT_EQ(d.EquivalentFile, mat.string());
        EXPECT_EQ(Row(d, 0), "Ref");
        forms::Click(d, "CancelBtn");
    });
    editor->ShowModal();
    EXPECT_EQ(p.ZoneList[0].FunctionUnits[0].Ports[0].Circuit, (TextList{"E", mat.string()}));
    delete editor;
    TEditPort::ReadEquivalentTexts = nullptr;
    TEditPort::ShowEquivalent = nullptr;
}

// Cancel of the equivalent dialog reads "Create new" for the port editor; the
// equivalent gives way only when the circuit editor returns a circuit.
TEST_F(VisaEkvInfoTest, PortEditorCreatesANewCircuitInPlaceOfTheEquivalent) {
    const fs::path mat = Reviewed();
    Project& p = form->Model;
    fenhet unit(p, 0, 200, 100, 700, 100, 0);
    unit.Ports.resize(1);
    p.ZoneList[0].FunctionUnits.push_back(unit);
    // Taken after the push_back, as the vector copies the unit and may move its elements when it
    // grows.
    eport& port = p.ZoneList[0].FunctionUnits[0].Ports[0];
    const TextList equivalent{"E", mat.string()}, drawn{"R 1 1 2 1 100 R1"};
    TEditPort::ShowEquivalent = [this](const std::string& m, const forms::Text& cancel) {
        return info->Review(m, cancel);
    };
    // Shared with the hook below by reference: handed collects what it receives, and answer is
    // what it returns in the current case.
    std::vector<TextList> handed;
    std::optional<TextList> answer;
    // Takes the place of the circuit editor, so the test decides whether the user draws a circuit
    // or cancels, which is nullopt.
    circuitediting::EditLines = [&](const TextList& lines, const std::string&, bool editable,
                                    const std::string&) {
        EXPECT_TRUE(editable);
        handed.push_back(lines);
        return answer;
    };
    auto* editor = forms::Create<TEditPort>();
    editor->ZoneIndex = editor->FunitIndex = editor->PortIndex = 0;
    // button closes the equivalent dialog, editorAnswer is what the circuit editor returns,
    // editorShows tells how often it must open, and replaced whether the port ends with the drawn
    // circuit.
    struct Case {
        const char* button;
        std::optional<TextList> editorAnswer;
        size_t editorShows;
        bool replaced;
    };
    // OK keeps the equivalent though a circuit lies ready, as the circuit editor never opens.
    // Create new opens it once: a cancel there keeps the equivalent, a drawn circuit replaces it.
    for (const Case& c : {Case{"OkBtn", drawn, 0, false}, Case{"CancelBtn", std::nullopt, 1, false},
                          Case{"CancelBtn", drawn, 1, true}}) {
        SCOPED_TRACE(std::string(c.button) + (c.editorAnswer ? " drawn" : " cancelled"));
        // Each case starts from the equivalent again, whatever the one before left in the port.
        port.Circuit = equivalent;
        answer = c.editorAnswer;
        handed.clear();
        Script().ExpectForm<TEditPort>([&](TEditPort& d) {
            forms::Click(d, "egenskaper");
            forms::Click(d, "OKBtn");
        });
        ExpectShow([&](TVisaEkvInfo& d) {
            EXPECT_EQ(d.CancelBtn->text(), "Create new");
            forms::Click(d, c.button);
        });
        if (c.replaced) // the drawn circuit has no connection nodes
            Script().ExpectMessage().Answer(forms::mrOk);
        EXPECT_EQ(editor->ShowModal(), forms::mrOk);
        // Review lends the button its other caption for one show and puts "Cancel" back
        // afterwards.
        EXPECT_EQ(info->CancelBtn->text(), "Cancel");
        // The circuit editor starts from an empty circuit; the "E" line and the path are not
        // handed to it.
        EXPECT_EQ(handed, std::vector<TextList>(c.editorShows, TextList{}));
        EXPECT_EQ(port.Circuit, c.replaced ? drawn : equivalent);
    }
    delete editor;
    circuitediting::EditLines = nullptr;
    TEditPort::ShowEquivalent = nullptr;
}

TEST_F(VisaEkvInfoTest, DamagedCountsSizeNothing) {
    const fs::path mat = lib / "damaged.mat";
    // Neither value fits an int: 1e12 is too large, and NaN has no integer value at all.
    for (const double nP : {1e12, std::nan("")}) {
        // The lists of notes and names are empty, so the damaged counts are the one thing that
        // could size the grid.
        matrix::SaveMat(mat,
                        {{"typ", MatValue::Text("Ekvivalent")},
                         {"txt", MatValue::Cell(0, 0, {})},
                         {"nP", MatValue::Scalar(nP)},
                         {"nf", MatValue::Scalar(-3e10)},
                         {"fmax", MatValue::Scalar(1e6)},
                         {"Nodnamn", MatValue::Cell(0, 0, {})}},
                        matrix::MatSaveMode::Write);
        int type = -1, nodes = -1, frequencies = 0;
        double fmax = 0;
        EXPECT_TRUE(info->ReadEquivalentTexts(
            mat.string(), TVisaEkvInfo::NotesFile().string(), TVisaEkvInfo::InfoFile().string(),
            TVisaEkvInfo::NodeNamesFile().string(), type, nodes, frequencies, fmax));
        // The number of rows is capped, so a damaged count cannot demand memory for 1e12 rows.
        EXPECT_LE(info->NameGrid->rowCount(), 10000);
        // -3e10 lies below the range of int and is held to its lowest value.
        EXPECT_EQ(frequencies, -2147483648);
        EquivalentTexts texts;
        // For the port editor a count of 1e12 makes the read fail, while NaN lets it succeed.
        EXPECT_EQ(info->ReadForPort(mat.string(), texts), std::isnan(nP));
    }
}

} // namespace
