// The cross-section editor's files: saved as ".geo" and opened again, OK and
// return with and without changes, a write that fails, the cable dialog's
// working file, and the computation's result window.
#include "cable/ShowCablePar.h"
#include "cable/editor/BerTraParNew.h"
#include "cable/section/GeoFile.h"
#include "common/ListFiles.h"
#include "model/Project.h"
#include "platform/base/Files.h"
#include "platform/base/Messages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Kit.h"
#include "platform/forms/Program.h"
#include "platform/forms/Script.h"
#include "platform/system/DataFiles.h"
#include "tests/support/MenuInput.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using forms::CurrentScript;

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EditorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        e_.reset(forms::Create<TBerTraParNew>());
        e_->PaintBox1->setFixedSize(600, 400);
        e_->PathCablePara = temp_.path().string();
    }
    // Shows the editor modally, runs `act` in it, returns the modal result.
    int Run(const std::function<void(TBerTraParNew&)>& act) {
        CurrentScript().ExpectForm<TBerTraParNew>(act);
        return e_->ShowModal();
    }
    // A coaxial wire over the plane, with a name holding blanks.
    static void Coax(TBerTraParNew& e) {
        section::skarmledare s;
        s.x = 0, s.y = 10, s.ri = 2.5, s.t = 0.1, s.ti = 0.4, s.epsisol = 3, s.epsfyllre = 2.25;
        s.namn = "outer shield";
        section::cledare c;
        c.x = 0, c.y = 10, c.r = 0.5, c.namn = "";
        e.X.ShieldList.push_back(s);
        e.X.CircList.push_back(c);
    }

    TempDir temp_;
    std::unique_ptr<TBerTraParNew> e_;
};

TEST_F(EditorFiles, GeoRoundTripIsByteIdenticalAndUnchanged) {
    const std::string geo = (temp_ / "coax.geo").string();
    EXPECT_EQ(Run([&](TBerTraParNew& e) {
                  Coax(e);
                  e.Memo1->setPlainText("first note\nsecond note");
                  CurrentScript().ExpectSaveFile().WithFileName("").Answer(forms::Q(geo));
                  forms::Click(e, "OkBtn");
              }),
              forms::mrOk);
    EXPECT_EQ(e_->X.ParFileName, geo);
    const std::string first = Slurp(geo);
    ASSERT_FALSE(first.empty());
    // Opened on that file: same conductors to 6 digits, notes back, nothing changed.
    EXPECT_EQ(Run([&](TBerTraParNew& e) {
                  ASSERT_EQ(e.X.ShieldList.size(), 1u);
                  EXPECT_EQ(e.X.ShieldList[0].namn, "outer shield");
                  EXPECT_DOUBLE_EQ(e.X.ShieldList[0].ri, 2.5);
                  EXPECT_EQ(e.X.CircList[0].namn, "");
                  EXPECT_EQ(e.Memo1->toPlainText(), "first note\nsecond note");
                  EXPECT_TRUE(e.windowTitle().endsWith(" - coax.geo"));
                  EXPECT_FALSE(section::FileChanged(e.X, e.X.ParFileName));
                  forms::Click(e, "OkBtn"); // no save dialog: nothing to save
              }),
              forms::mrOk);
    EXPECT_EQ(Slurp(geo), first);
    // Saved again under another name: the same bytes.
    const std::string again = (temp_ / "again.geo").string();
    Run([&](TBerTraParNew& e) {
        CurrentScript().ExpectSaveFile().Answer(forms::Q(again));
        EXPECT_TRUE(e.Sparasom1Click());
        forms::Click(e, "CancelBtn");
    });
    EXPECT_EQ(Slurp(again), first);
}

TEST_F(EditorFiles, FailedWriteIsReportedAndKeepsTheFormOpen) {
    const std::string blocked = (temp_ / "no such folder" / "x.par").string();
    EXPECT_EQ(Run([&](TBerTraParNew& e) {
                  Coax(e);
                  CurrentScript().ExpectSaveFile().Answer(forms::Q(blocked));
                  CurrentScript().ExpectMessage().WithCaption("Error !").Containing(
                      base::LoadStr(955) + blocked);
                  forms::Click(e, "OkBtn");
                  EXPECT_EQ(e.ModalResult(), forms::mrNone);
                  EXPECT_EQ(e.X.ParFileName, base::LoadStr(0)); // kept
                  EXPECT_EQ(e.X.ShieldList.size(), 1u);
                  forms::Click(e, "CancelBtn");
              }),
              forms::mrCancel);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

TEST_F(EditorFiles, ReturnKeepsTheDrawingWhenTheSaveIsCancelled) {
    e_->ReturnToYrlaBtn->show();
    e_->OkBtn->hide();
    // An empty drawing returns at once.
    EXPECT_EQ(Run([](TBerTraParNew& e) { forms::Click(e, "ReturnToYrlaBtn"); }), forms::mrOk);
    EXPECT_EQ(Run([](TBerTraParNew& e) {
                  Coax(e);
                  CurrentScript().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrYes);
                  CurrentScript().ExpectSaveFile().Cancel();
                  forms::Click(e, "ReturnToYrlaBtn");
                  EXPECT_EQ(e.ModalResult(), forms::mrNone);
                  EXPECT_EQ(e.X.CircList.size(), 1u);
                  // No: leaves without saving.
                  CurrentScript().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrNo);
                  forms::Click(e, "ReturnToYrlaBtn");
              }),
              forms::mrOk);
}

TEST_F(EditorFiles, GeometryRuleKeepsTheFormOpenAndWritesNothing) {
    EXPECT_EQ(Run([](TBerTraParNew& e) {
                  section::cledare c;
                  c.x = 0, c.y = 0.2, c.r = 0.5; // through the plane
                  e.X.CircList.push_back(c);
                  CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                      base::LoadStr(501));
                  forms::Click(e, "OkBtn");
                  EXPECT_EQ(e.ModalResult(), forms::mrNone);
                  forms::Click(e, "CancelBtn");
              }),
              forms::mrCancel);
    EXPECT_TRUE(std::filesystem::is_empty(temp_.path()));
}

TEST_F(EditorFiles, WorkingFileOfTheCableDialog) {
    const std::string work = e_->WorkingFile();
    EXPECT_EQ(work, (temp_ / "~temp.~").string());
    // A cable without a cross-section hands over no working file: OK writes the drawing into it.
    e_->X.ParFileName = work;
    EXPECT_EQ(Run([](TBerTraParNew& e) {
                  EXPECT_EQ(e.windowTitle().toStdString(), base::LoadStr(77));
                  Coax(e);
                  forms::Click(e, "OkBtn");
              }),
              forms::mrOk);
    EXPECT_EQ(e_->X.ParFileName, work);
    section::CrossSection back;
    EXPECT_TRUE(section::ReadParFile(back, work, true).ok);
    EXPECT_EQ(back.ShieldList.size(), 1u);
    // With the library question on, Yes saves under a chosen name as well.
    e_->ShowSaveChangedObject = true;
    const std::string lib = (temp_ / "lib.par").string();
    EXPECT_EQ(Run([&](TBerTraParNew& e) {
                  e.X.CircList[0].r = 0.6;
                  CurrentScript().ExpectMessage().WithText(base::LoadStr(718)).Answer(forms::mrYes);
                  CurrentScript().ExpectSaveFile().Answer(forms::Q(lib));
                  forms::Click(e, "OkBtn");
              }),
              forms::mrOk);
    EXPECT_EQ(e_->X.ParFileName, lib);
    EXPECT_EQ(Slurp(lib), Slurp(work));
}

TEST_F(EditorFiles, ComputeShowsTheParametersByName) {
    Run([](TBerTraParNew& e) {
        Coax(e);
        e.X.CircList[0].namn = "inner";
        CurrentScript().ExpectForm<TShowCablePar>([](TShowCablePar& w) {
            ASSERT_EQ(w.Results.Ct.rows(), 2);
            ASSERT_EQ(w.RowNames.size(), 2u);
            EXPECT_NE(std::find(w.RowNames.begin(), w.RowNames.end(), "inner"), w.RowNames.end());
            EXPECT_NE(std::find(w.RowNames.begin(), w.RowNames.end(), "outer shield"),
                      w.RowNames.end());
            w.close();
        });
        forms::Click(e, "CompBtn");
        forms::Click(e, "CancelBtn");
    });
}

} // namespace

namespace {

TEST_F(EditorFiles, FromTheMainWindowOnlyTheReturnButton) {
    e_->X.ParFileName = (temp_ / "old.par").string();
    CurrentScript().ExpectForm<TBerTraParNew>([](TBerTraParNew& e) {
        EXPECT_EQ(e.X.ParFileName, base::LoadStr(0));
        EXPECT_TRUE(e.OkBtn->isHidden());
        EXPECT_TRUE(e.CancelBtn->isHidden());
        EXPECT_FALSE(e.ReturnToYrlaBtn->isHidden());
        EXPECT_EQ(e.focusWidget(), e.ReturnToYrlaBtn);
        forms::Click(e, "ReturnToYrlaBtn");
    });
    e_->OpenFromMainWindow();
    EXPECT_FALSE(e_->OkBtn->isHidden());
    EXPECT_TRUE(e_->ReturnToYrlaBtn->isHidden());
}

} // namespace

namespace {

TEST_F(EditorFiles, PictureTypesOfTheSaveCommand) {
    Run([&](TBerTraParNew& e) {
        Coax(e);
        e.PaintBox1Paint();
        for (const char* refused : {"pic.png", "pic.emf"}) {
            CurrentScript().ExpectSaveFile().Answer(forms::Q((temp_ / refused).string()));
            // The refusal names the formats the dialog writes, under its own caption.
            CurrentScript()
                .ExpectMessage()
                .WithCaption(base::LoadStr(1))
                .WithText(base::LoadStr(50) + ". " + base::LoadStr(980) + ".gif, .jpg, .bmp, .svg");
            forms::Find<QAction>(e, "Sparabildifil1").trigger();
            EXPECT_FALSE(std::filesystem::exists(temp_ / refused)) << refused;
        }
        // The fourth entry of the filter is SVG: a name without extension gets ".svg".
        CurrentScript().ExpectSaveFile().Answer(forms::Q((temp_ / "pic").string()), 4);
        forms::Find<QAction>(e, "Sparabildifil1").trigger();
        EXPECT_EQ(Slurp(temp_ / "pic.svg").rfind("<?xml", 0), 0u);
        forms::Click(e, "CancelBtn");
    });
}

} // namespace

namespace {

// Printed in full colour into a PDF file when the user prints to a file; the
// setup chosen before is the one the print starts from.
TEST_F(EditorFiles, PrintsThePictureToAFile) {
    const std::filesystem::path pdf = temp_ / "section.pdf";
    Run([&](TBerTraParNew& e) {
        Coax(e);
        e.PaintBox1Paint();
        CurrentScript().ExpectPrintSetup().Accept(
            [&](QPrinter& p) { p.setOutputFileName(forms::Q(pdf.string())); });
        forms::Find<QAction>(e, "Skrivarinstllningar1").trigger();
        CurrentScript().ExpectPrintSetup().Accept([&](QPrinter& p) {
            EXPECT_EQ(p.outputFileName().toStdString(), pdf.string());
            EXPECT_EQ(p.colorMode(), QPrinter::Color);
        });
        forms::Find<QAction>(e, "Skrivut1").trigger();
        forms::Click(e, "CancelBtn");
    });
    EXPECT_EQ(Slurp(pdf).rfind("%PDF", 0), 0u);
}

// Without a printer the picture goes to a PDF file in the user's folder, as
// every other printout does, not into the private working folder.
TEST_F(EditorFiles, PrintsToTheUsersFolderWithoutAPrinter) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is set up here";
    const testsupport::StubProgram program(temp_.path());
    Run([&](TBerTraParNew& e) {
        Coax(e);
        e.PaintBox1Paint();
        CurrentScript().ExpectPrintSetup().Accept([&](QPrinter& p) {
            EXPECT_EQ(p.outputFileName().toStdString(), (temp_ / "cross-section.pdf").string());
        });
        forms::Find<QAction>(e, "Skrivut1").trigger();
        forms::Click(e, "CancelBtn");
    });
    EXPECT_EQ(Slurp(temp_ / "cross-section.pdf").rfind("%PDF", 0), 0u);
}

} // namespace

namespace {

// File > New and File > Open ask before a drawing with unsaved changes is
// lost, as the return button does: Yes saves it (under its own name, or
// through the save dialog when it has none), No discards it, Cancel keeps it
// and the command does nothing.
TEST_F(EditorFiles, NewAndOpenAskBeforeUnsavedChangesAreLost) {
    const std::string named = (temp_ / "named.par").string();
    const std::string saved = (temp_ / "saved.par").string();
    const std::string other = (temp_ / "other.par").string();
    {
        TBerTraParNew& e = *e_;
        Coax(e);
        ASSERT_EQ(section::WriteGeometryFile(e.X, other).writeError, "");
        e.X.ClearLists();
    }
    // What a file holds: its numbers of circular conductors, -1 when there is none.
    const auto circles = [](const std::string& file) {
        section::CrossSection cs;
        return std::filesystem::exists(file) && section::ReadGeometryText(Slurp(file), cs).ok
                   ? int(cs.CircList.size())
                   : -1;
    };
    enum class After { Kept, Empty, Other };
    struct Case {
        const char* what;
        const char* item;
        bool hasFile, changed;
        int answer;         // to the question; 0: no question
        const char* saveAs; // the save dialog's answer: nullptr none shown, "" cancelled
        After after;
        int namedCircles, savedCircles;
    } const cases[] = {
        {"new, cancelled", "Ny1", false, true, forms::mrCancel, nullptr, After::Kept, -1, -1},
        {"new, discarded", "Ny1", false, true, forms::mrNo, nullptr, After::Empty, -1, -1},
        {"new, saved as", "Ny1", false, true, forms::mrYes, "saved", After::Empty, -1, 2},
        {"new, save dialog cancelled", "Ny1", false, true, forms::mrYes, "", After::Kept, -1, -1},
        {"new, saved under its name", "Ny1", true, true, forms::mrYes, nullptr, After::Empty, 2,
         -1},
        {"open, cancelled", "ppna1", true, true, forms::mrCancel, nullptr, After::Kept, 1, -1},
        {"open, discarded", "ppna1", true, true, forms::mrNo, nullptr, After::Other, 1, -1},
        {"open, saved as", "ppna1", false, true, forms::mrYes, "saved", After::Other, -1, 2},
        {"open, unchanged", "ppna1", true, false, 0, nullptr, After::Other, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(named);
        std::filesystem::remove(saved);
        e_->X.ParFileName = base::LoadStr(0);
        Run([&](TBerTraParNew& e) {
            Coax(e);
            if (c.hasFile) {
                CurrentScript().ExpectSaveFile().Answer(forms::Q(named));
                testsupport::Choose(e, "Arkiv1", "Sparasom1");
                ASSERT_TRUE(std::filesystem::exists(named));
            }
            if (c.changed) {
                section::cledare extra;
                extra.x = 20, extra.y = 10, extra.r = 0.5;
                e.X.CircList.push_back(extra);
            }
            if (c.answer)
                CurrentScript()
                    .ExpectMessage()
                    .WithCaption(base::LoadStr(4))
                    .WithText(base::LoadStr(10))
                    .Answer(c.answer);
            if (c.saveAs && *c.saveAs)
                CurrentScript().ExpectSaveFile().Answer(forms::Q(saved));
            else if (c.saveAs)
                CurrentScript().ExpectSaveFile().Cancel();
            if (c.after == After::Other)
                CurrentScript().ExpectForm<TListFiles>([&](TListFiles& chooser) {
                    for (int row = 0; row < chooser.fillista->rowCount(); ++row)
                        if (chooser.RowFile(row) == other)
                            chooser.fillista->selectRow(row);
                    forms::Click(chooser, "OKBtn");
                });
            testsupport::Choose(e, "Arkiv1", c.item);
            EXPECT_EQ(CurrentScript().Pending(), 0);
            switch (c.after) {
            case After::Kept:
                EXPECT_EQ(e.X.CircList.size(), 2u);
                break;
            case After::Empty:
                EXPECT_TRUE(e.X.Empty());
                break;
            case After::Other:
                EXPECT_EQ(e.X.CircList.size(), 1u);
                EXPECT_EQ(e.X.ParFileName, other);
                break;
            }
            forms::Click(e, "CancelBtn");
        });
        EXPECT_EQ(circles(named), c.namedCircles);
        EXPECT_EQ(circles(saved), c.savedCircles);
    }
}

TEST_F(EditorFiles, OkWithNothingDrawnAsksForANameAndOpenKeepsTheWorkingFile) {
    // Nothing drawn and no file: the check passes, the save dialog comes, and
    // cancelling it keeps the window open.
    EXPECT_EQ(Run([](TBerTraParNew& e) {
                  CurrentScript().ExpectSaveFile().Cancel();
                  forms::Click(e, "OkBtn");
                  EXPECT_EQ(e.ModalResult(), forms::mrNone);
                  forms::Click(e, "CancelBtn");
              }),
              forms::mrCancel);
    // A library file opened while the cable dialog's working file is edited
    // goes back to the cable through the working file.
    const std::string lib = (temp_ / "coax.par").string();
    Run([&](TBerTraParNew& e) {
        Coax(e);
        CurrentScript().ExpectSaveFile().Answer(forms::Q(lib));
        EXPECT_TRUE(e.Sparasom1Click());
        forms::Click(e, "CancelBtn");
    });
    e_->X.ParFileName = e_->WorkingFile();
    EXPECT_EQ(Run([&](TBerTraParNew& e) {
                  EXPECT_TRUE(e.X.Empty());
                  CurrentScript().ExpectForm<TListFiles>([&](TListFiles& c) {
                      EXPECT_EQ(c.Extension, "*.par");
                      c.fillista->selectRow(0);
                      ASSERT_EQ(c.RowFile(0), lib);
                      forms::Click(c, "OKBtn");
                  });
                  e.ppna1Click();
                  EXPECT_EQ(e.X.ShieldList.size(), 1u);
                  EXPECT_EQ(e.X.ParFileName, e.WorkingFile());
                  forms::Click(e, "OkBtn");
              }),
              forms::mrOk);
    EXPECT_EQ(Slurp(e_->WorkingFile()), Slurp(lib));
}

} // namespace

namespace {

TEST_F(EditorFiles, AnUnreadableFileGivesItsMessageAndAnEmptyDrawing) {
    const std::string bad = (temp_ / "bad.par").string();
    ASSERT_EQ(base::WriteFileAtomic(bad, "Geometridata\n1 1 1e9 0\n1 0 0\nnot a strip\n"), "");
    e_->X.ParFileName = bad;
    // The form comes first, then the message its showing gives.
    CurrentScript().ExpectForm<TBerTraParNew>([](TBerTraParNew& e) {
        EXPECT_TRUE(e.X.Empty());
        EXPECT_EQ(e.X.ParFileName, base::LoadStr(0));
        EXPECT_EQ(e.windowTitle().toStdString(), base::LoadStr(77));
        forms::Click(e, "CancelBtn");
    });
    // The message says what is wrong with the line it names.
    CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
        base::LoadStr(36) + ": " + bad + ", line 3: needs 4 numbers (counts)");
    EXPECT_EQ(e_->ShowModal(), forms::mrCancel);
}

// File > Open on a file cut short, here at every line of its topology section
// and inside its conductors: the message names the file and its last line,
// and the drawing, its notes and its file name stay. (A file may end before
// its topology: the cross-section does not need it.)
TEST_F(EditorFiles, OpenRefusesACutFileAndKeepsTheDrawing) {
    const std::string coax = (temp_ / "coax.par").string();
    Run([&](TBerTraParNew& e) {
        Coax(e);
        CurrentScript().ExpectSaveFile().Answer(forms::Q(coax));
        testsupport::Choose(e, "Arkiv1", "Sparasom1");
        EXPECT_TRUE(std::filesystem::exists(coax));
        forms::Click(e, "CancelBtn");
    });
    const std::string whole = Slurp(coax);
    const size_t topology = whole.find("Topologi");
    ASSERT_NE(topology, std::string::npos);
    // Each cut with what the message says of it.
    const std::string noKeyword = "the file ends before the keyword";
    const std::string topologyCut = "the topology section is cut short";
    std::vector<std::pair<std::string, std::string>> cuts = {
        {"", noKeyword},
        {whole.substr(0, whole.find("Geometridata")), noKeyword},
        {whole.substr(0, whole.find("outer shield")),
         "the counts announce more conductors than the file has lines"}};
    // At each line end of the topology section, and inside its last row.
    for (size_t end = whole.find('\n', topology); end != std::string::npos;
         end = whole.find('\n', end + 1))
        cuts.emplace_back(whole.substr(0, end + 1), topologyCut);
    const size_t lastRow = whole.rfind('\n') + 1;
    cuts.emplace_back(whole.substr(0, whole.find(' ', whole.find(' ', lastRow) + 1)), topologyCut);

    const std::string cut = (temp_ / "cut.par").string();
    e_->X.ParFileName = base::LoadStr(0);
    EXPECT_EQ(
        Run([&](TBerTraParNew& e) {
            section::cledare mine;
            mine.x = 5, mine.y = 5, mine.r = 1, mine.namn = "mine";
            e.X.CircList.push_back(mine);
            e.Memo1->setPlainText("my notes");
            QAction* open = nullptr;
            for (QAction* a : e.findChildren<QAction*>())
                if (a->text() == "Open...")
                    open = a;
            ASSERT_TRUE(open);
            for (const auto& [text, why] : cuts) {
                ASSERT_EQ(base::WriteFileAtomic(cut, text), "");
                const size_t line = base::SplitLines(text).size();
                // The unsaved drawing is asked about first; No goes on to the file.
                CurrentScript().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrNo);
                CurrentScript().ExpectForm<TListFiles>([&](TListFiles& c) {
                    c.FileName = cut;
                    c.SetModalResult(forms::mrOk);
                });
                CurrentScript().ExpectMessage().WithCaption("Error !").WithText(
                    base::LoadStr(36) + ": " + cut +
                    (line ? ", line " + std::to_string(line) : "") + ": " + why);
                open->trigger();
                ASSERT_EQ(e.X.CircList.size(), 1u) << text;
                EXPECT_EQ(e.X.CircList[0].namn, "mine") << text;
                EXPECT_TRUE(e.X.ShieldList.empty()) << text;
                EXPECT_EQ(e.Memo1->toPlainText(), "my notes") << text;
                EXPECT_EQ(e.X.ParFileName, base::LoadStr(0)) << text;
                EXPECT_EQ(e.windowTitle().toStdString(), base::LoadStr(77)) << text;
            }
            // The whole file opens.
            CurrentScript().ExpectMessage().WithText(base::LoadStr(10)).Answer(forms::mrNo);
            CurrentScript().ExpectForm<TListFiles>([&](TListFiles& c) {
                c.FileName = coax;
                c.SetModalResult(forms::mrOk);
            });
            open->trigger();
            EXPECT_EQ(e.X.ShieldList.size(), 1u);
            EXPECT_EQ(e.X.ParFileName, coax);
            forms::Click(e, "CancelBtn");
        }),
        forms::mrCancel);
}

} // namespace

#include "cable/DefTraType.h"
#include "cable/editor/Forms.h"

#include <QRadioButton>

namespace {

// The line-parameter chooser's first choice: the editor opens on the chooser's
// file, and after OK the chooser holds the file and its conductor count.
TEST_F(EditorFiles, ChooserComputesFromGeometryInTheEditor) {
    const std::string geo = (temp_ / "coax.geo").string();
    Run([&](TBerTraParNew& e) {
        Coax(e);
        CurrentScript().ExpectSaveFile().Answer(forms::Q(geo));
        forms::Click(e, "OkBtn");
    });
    ASSERT_TRUE(std::filesystem::exists(geo));

    TBerTraParNew* before = BerTraParNew;
    BerTraParNew = e_.get();
    std::unique_ptr<TDefTraType> chooser(forms::Create<TDefTraType>());
    OpenEditorFromChooser(*chooser);
    chooser->ParFileName = forms::Q(geo);
    CurrentScript().ExpectForm<TDefTraType>([](TDefTraType& d) {
        EXPECT_TRUE(d.RadioButton1->isEnabled());
        EXPECT_TRUE(d.RadioButton1->isChecked());
        forms::Click(d, "Button1");
    });
    CurrentScript().ExpectForm<TBerTraParNew>([&](TBerTraParNew& e) {
        EXPECT_EQ(e.X.ParFileName, geo);
        EXPECT_EQ(e.X.ShieldList.size(), 1u);
        EXPECT_EQ(e.X.CircList.size(), 1u);
        forms::Click(e, "OkBtn");
    });
    EXPECT_EQ(chooser->ShowModal(), forms::mrOk);
    EXPECT_EQ(chooser->ParFileName.toStdString(), geo);
    // Inner conductor and shield, plus the reference.
    EXPECT_EQ(chooser->ConductorCount, 3);

    // Cancelled in the editor, the chooser keeps what it had.
    chooser->ParFileName = "kept.par";
    CurrentScript().ExpectForm<TDefTraType>([](TDefTraType& d) { forms::Click(d, "Button1"); });
    CurrentScript().ExpectForm<TBerTraParNew>([](TBerTraParNew& e) {
        EXPECT_EQ(e.X.ParFileName, "kept.par");
        forms::Click(e, "CancelBtn");
    });
    chooser->ShowModal();
    EXPECT_EQ(chooser->ParFileName, "kept.par");
    EXPECT_EQ(chooser->ConductorCount, 3);
    BerTraParNew = before;
}

} // namespace
