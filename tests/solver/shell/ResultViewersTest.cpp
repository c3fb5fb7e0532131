// The result pages through their own buttons: loads, lists by block and the
// curves they hand the plot window, on hand-written result files.
#include "solver/shell/MainWindow.h"

#include "common/NumEdit.h"
#include "platform/base/Numbers.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Script.h"
#include "results/forms/VisaGraf.h"
#include "solver/engine/ResultFiles.h"
#include "solver/shell/ResultViewers.h"
#include "solver/shell/SweepParam.h"
#include "tests/solver/shell/ExampleProject.h"
#include "tests/support/TempFolder.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

std::string Write(const TempDir& dir, const char* name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

QString Cell(TMain& w, const char* grid, int r, int c) {
    auto* m = w.findChild<QTableView*>(grid)->model();
    return m->data(m->index(r, c)).toString();
}

void Click(TMain& w, const char* name) {
    w.findChild<QPushButton*>(name)->click();
}

} // namespace

TEST(ResultViewers, CurrentPageListsEachBlockAndPlotsReciprocalAgainstFrequency) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    // The last two values differ only beyond the 16th digit.
    const std::string file = Write(dir, "a.current.dat",
                                   "n wire x y z re im abs arg\n"
                                   "-1 -1 300000000 0 0 0 0 0 0\n"
                                   "0 1 0 0 -0.1 1 0 1 0\n"
                                   "1 2 0 0 0 3 4 5 53.13\n"
                                   "-1 -1 300000000.00000006 0 0 0 0 0 0\n"
                                   "0 1 0 0 -0.1 2 0 2 0\n"
                                   "1 2 0 0 0 6 8 10 53.13\n"
                                   "-1 -1 400000000 0 0 0 0 0 0\n"
                                   "0 1 0 0 -0.1 4 0 4 0\n"
                                   "1 2 0 0 0 0 0 0 0\n");
    w.findChild<QLineEdit*>("rescurrentfile")->setText(QString::fromStdString(file));
    Click(w, "loadcurrentfile");
    auto* freq = w.findChild<QComboBox*>("combocurrfreq");
    auto* wires = w.findChild<QComboBox*>("combowireid");
    ASSERT_EQ(freq->count(), 3);
    EXPECT_EQ(wires->count(), 2);
    EXPECT_TRUE(!w.findChild<QWidget*>("currentgrid")->isHidden());
    EXPECT_EQ(Cell(w, "currentgrid", 0, 4), "1");
    freq->setCurrentIndex(1);
    EXPECT_EQ(Cell(w, "currentgrid", 0, 4), "2");
    wires->setCurrentIndex(1);
    EXPECT_EQ(Cell(w, "currentgrid", 0, 6), "10");

    // 1/current is offered and drawn in ohms; the choices say amperes again
    // once the box is off.
    forms::CurrentScript().ExpectForm("PlotSelection", [](forms::Form& f) {
        forms::Find<QComboBox>(f, "plotid").setCurrentIndex(1);
        EXPECT_EQ(forms::Find<QRadioButton>(f, "rep").text(), "re-part [A]");
        forms::Click(f, "plotimpedance");
        for (const auto& [name, text] : {std::pair{"abs", "abs [Ohm]"},
                                         {"rep", "re-part [Ohm]"},
                                         {"imp", "im-part [Ohm]"},
                                         {"arg", "arg [deg]"}})
            EXPECT_EQ(forms::Find<QRadioButton>(f, name).text(), text);
        forms::Click(f, "rep");
        forms::Click(f, "OKBtn");
    });
    Click(w, "plotif");
    ASSERT_NE(w.VisaGraf, nullptr);
    ASSERT_EQ(w.VisaGraf->Chart1->SeriesCount(), 1);
    const auto* s = w.VisaGraf->Chart1->SeriesAt(0);
    EXPECT_EQ(s->title, "re-part, bas. id. 1");
    EXPECT_EQ(w.VisaGraf->Chart1->LeftAxis().title, "re-part [Ohm]");
    EXPECT_EQ(w.ResultViewers->PlotSelection->findChild<QRadioButton*>("rep")->text(),
              "re-part [A]");
    ASSERT_EQ(s->Count(), 3);
    EXPECT_NEAR(s->Y(0), 0.12, 1e-15);
    EXPECT_NEAR(s->Y(1), 0.06, 1e-15);
    EXPECT_EQ(s->Y(2), 1e20);
    w.VisaGraf->close();

    // The current along the wire says its unit on the y-axis.
    forms::CurrentScript().ExpectForm("PlotSelection", [](forms::Form& f) {
        forms::Click(f, "abs");
        forms::Click(f, "OKBtn");
    });
    Click(w, "plotcurrent");
    EXPECT_EQ(w.VisaGraf->Chart1->LeftAxis().title, "abs [A]");
    w.VisaGraf->close();
}

TEST(ResultViewers, LoadRefusesWithThePagesMessages) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    auto* edit = w.findChild<QLineEdit*>("resnearfieldfile");
    edit->setText(QString::fromStdString((dir / "none.dat").string()));
    forms::CurrentScript().ExpectMessage().WithCaption("Error").Containing(
        "Unable to load data, file doesn't exist");
    Click(w, "loadresnearfield");
    edit->setText(QString::fromStdString(Write(dir, "b.dat", "x y z\n")));
    forms::CurrentScript().ExpectMessage().Containing(
        "The specified file is not a near-field data file");
    Click(w, "loadresnearfield");
    EXPECT_TRUE(w.findChild<QWidget*>("neargrid")->isHidden());
}

TEST(ResultViewers, NearPageListsEOrHAndPlotsAlongALine) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    std::string text = "x y z ExRe ExIm EyRe EyIm EzRe EzIm HxRe HxIm HyRe HyIm HzRe HzIm\n"
                       "-1 -1 3e8 0 0 0 0 0 0 0 0 0 0 0 0\n";
    for (const char* x : {"-0.5", "0", "0.5"})
        text += std::string(x) + " 0.1 0 " + x + " 1 0 0 0 0 7 0 0 0 0 0\n";
    w.findChild<QLineEdit*>("resnearfieldfile")
        ->setText(QString::fromStdString(Write(dir, "c.nearfield.dat", text)));
    Click(w, "loadresnearfield");
    EXPECT_EQ(Cell(w, "neargrid", 2, 3), "0.5");
    w.findChild<QRadioButton*>("listhfield")->setChecked(true);
    EXPECT_EQ(Cell(w, "neargrid", 2, 3), "7");
    auto* grid = w.findChild<QTableView*>("neargrid")->model();
    EXPECT_EQ(grid->headerData(3, Qt::Horizontal).toString(), "Hx-re [A/m]");

    // A running axis of fewer than three values keeps the dialog open.
    forms::CurrentScript().ExpectForm("PlotNearSelection", [](forms::Form& f) {
        forms::Find<QRadioButton>(f, "yfunc").setChecked(true);
        forms::CurrentScript().ExpectMessage().Containing("Too few points to plot");
        forms::Click(f, "OKBtn");
        EXPECT_EQ(f.ModalResult(), forms::mrNone);
        forms::Find<QRadioButton>(f, "xfunc").setChecked(true);
        forms::Click(f, "OKBtn");
    });
    Click(w, "plotnearofx");
    ASSERT_NE(w.VisaGraf, nullptr);
    const auto* s = w.VisaGraf->Chart1->SeriesAt(w.VisaGraf->Chart1->SeriesCount() - 1);
    EXPECT_EQ(s->title, "abs(Ex), y=0.1, z=0, 300 MHz");
    EXPECT_EQ(s->XValues(), (std::vector<double>{-0.5, 0, 0.5}));
    EXPECT_EQ(s->YValues(), (std::vector<double>{std::hypot(0.5, 1), 1, std::hypot(0.5, 1)}));
    w.VisaGraf->close();
}

// The typed list "1 2 3 / 3, 4 / x7y" saves the currents of wires 1, 2, 3, 4
// and 7 alone in the next run; Cancel keeps the earlier choice and File/New
// goes back to all wires.
TEST(ResultViewers, SavedWiresReachTheRun) {
    TempDir dir;
    quill::SolverSettings settings;
    settings.Showsummary = settings.Showtime = false;
    TMain w(settings);
    auto* wires = w.WireGrid->model();
    for (int r = 0; r < 8; ++r) {
        const std::string x = std::to_string(0.3 * r);
        const std::string wire[] = {x, "0", "-0.25", x, "0", "0.25", "0.001", "5"};
        for (int c = 0; c < 8; ++c)
            wires->setData(wires->index(r, c + 1), QString::fromStdString(wire[c]), Qt::EditRole);
    }
    auto* volts = w.VoltGrid->model();
    const char* source[] = {"1", "0.5", "1", "0"};
    for (int c = 0; c < 4; ++c)
        volts->setData(volts->index(0, c), source[c], Qt::EditRole);
    w.Session.ProjectFile = (dir / "eight.wip").string();
    w.LoadControls();

    forms::CurrentScript().ExpectForm("CurSaveOpt", [](forms::Form& f) {
        forms::Find<QCheckBox>(f, "SaveAll").setChecked(false);
        forms::Find<QPlainTextEdit>(f, "Memo1").setPlainText("1 2 3\n3, 4\nx7y");
        forms::Click(f, "OKBtn");
    });
    Click(w, "optioncur");
    forms::CurrentScript().ExpectForm("CurSaveOpt", [](forms::Form& f) {
        forms::Find<QPlainTextEdit>(f, "Memo1").setPlainText("8");
        forms::Click(f, "CancelBtn");
    });
    Click(w, "optioncur");
    StartSimulation(w);
    solres::ResultData data;
    ASSERT_EQ(solres::LoadResultFile((dir / "eight.current.dat").string(),
                                     solres::ResultKind::Current, data, {})
                  .status,
              solres::LoadStatus::Loaded);
    EXPECT_EQ(solres::WireNumbers(data), (std::vector<int>{1, 2, 3, 4, 7}));

    w.New1Click();
    EXPECT_TRUE(w.findChild<QCheckBox*>("SaveAll")->isChecked());
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
}

// "Plot S-parameters..." reads the output page's file: S21 in dB leaves the
// zero magnitude out; a port count the lines do not hold is refused.
TEST(ResultViewers, SParametersFromTheUtilitiesMenu) {
    TempDir dir;
    quill::SolverSettings settings;
    TMain w(settings);
    w.sparfile->setText(QString::fromStdString(Write(dir, "a.sparam.dat",
                                                     "freq s11Re s11Im s12Re s12Im...\n2\n"
                                                     "1e8 0 0 0 0 0.6 0.8 0 0\n"
                                                     "2e8 0 0 0 0 0 -0.1 0 0\n"
                                                     "3e8 0 0 0 0 -1 0 0 0\n"
                                                     "4e8 0 0 0 0 0 0 0 0\n")));
    w.PlotSparameters1Click();
    ASSERT_NE(w.PlotSparam, nullptr);
    EXPECT_EQ(w.PlotSparam->ComboBox1->count(), 4);
    EXPECT_EQ(w.PlotSparam->status->text(), "File: a.sparam.dat");
    w.PlotSparam->ComboBox1->setCurrentIndex(2);
    forms::Click(*w.PlotSparam->db);
    forms::Click(*w.PlotSparam->Button1);
    ASSERT_NE(w.VisaGraf, nullptr);
    const auto* s = w.VisaGraf->Chart1->SeriesAt(0);
    EXPECT_EQ(s->title, "abs(S21) [dB]");
    ASSERT_EQ(s->Count(), 3);
    EXPECT_NEAR(s->Y(1), -20, 1e-12);
    w.VisaGraf->close();

    w.sparfile->setText(QString::fromStdString(
        Write(dir, "b.sparam.dat", "freq s11Re s11Im s12Re s12Im...\n2\n1e8 0 0\n2e8 0 0\n")));
    w.PlotSparameters1Click();
    EXPECT_EQ(w.PlotSparam->status->text(), "No file loaded");
    EXPECT_FALSE(w.PlotSparam->Button1->isEnabled());
    w.PlotSparam->close();
}

namespace {

// The blocks of a current file read field by field, as the reference.
struct FileBlocks {
    std::vector<double> markers;
    std::vector<std::vector<std::vector<double>>> rows;
    bool wellFormed = true; // every line nine numbers, a marker first
};
FileBlocks ReadBlocks(const std::filesystem::path& path) {
    FileBlocks f;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (std::string t; fields >> t;)
            row.push_back(base::ParseDouble(t).value_or(NAN));
        f.wellFormed = f.wellFormed && row.size() == 9 && std::isfinite(row[0]);
        if (f.wellFormed && row[0] == -1 && row[1] == -1) {
            f.markers.push_back(row[2]);
            f.rows.emplace_back();
        } else if (f.wellFormed && !f.rows.empty()) {
            f.rows.back().push_back(row);
        } else {
            f.wellFormed = false;
        }
    }
    return f;
}

} // namespace

// A three-point length sweep of the example dipole (dL 0.1 m) writes the
// blocks 0, 0.1 and 0.2 (listed in MHz); each list item shows its own block, row for row as
// the test splits the file's lines itself.
TEST(ResultViewers, LengthSweepItemsListTheirOwnBlocks) {
    OpenedExample example;
    const TempDir& dir = example.dir;
    TMain& w = example.w;
    RunSweepThroughItsDialog(w, "sweeplength", "dlengtht", "0.1");

    const FileBlocks file = ReadBlocks(dir / "dip.current.dat");
    ASSERT_TRUE(file.wellFormed);
    const std::vector<double>& markers = file.markers;
    const auto& blocks = file.rows;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0], 0);
    EXPECT_DOUBLE_EQ(markers[1], 0.1);
    EXPECT_DOUBLE_EQ(markers[2], 0.2);
    // The wire grows: its last point moves from block to block.
    EXPECT_LT(blocks[0].back()[4], blocks[1].back()[4]);
    EXPECT_LT(blocks[1].back()[4], blocks[2].back()[4]);

    w.findChild<QLineEdit*>("rescurrentfile")
        ->setText(QString::fromStdString((dir / "dip.current.dat").string()));
    Click(w, "loadcurrentfile");
    auto* freq = w.findChild<QComboBox*>("combocurrfreq");
    ASSERT_EQ(freq->count(), 3);
    EXPECT_EQ(freq->itemText(1).toStdString(), "1E-7"); // the framework's general float text
    auto* grid = w.findChild<QTableView*>("currentgrid")->model();
    for (int k = 2; k >= 0; --k) {
        freq->setCurrentIndex(k);
        const auto& rows = blocks[static_cast<std::size_t>(k)];
        ASSERT_EQ(grid->rowCount(), static_cast<int>(rows.size())) << k;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const auto& want = rows[static_cast<std::size_t>(r)];
            const double shown[] = {want[0], want[2], want[3], want[4],
                                    want[5], want[6], want[7], want[8]};
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(base::ParseDouble(Cell(w, "currentgrid", r, c).toStdString()), shown[c])
                    << "item " << k << " row " << r << " column " << c;
        }
    }
}

// The current files of a sweep of the basis count, of a sweep of the length
// and of a frequency run, each written by the program through its own
// dialog: "Load data" takes each whole, every block lists its own lines,
// "Plot I(x)" draws them and "Plot I(f)" draws basis function 0 against the
// sweep's values or the frequencies. The basis-count sweep's blocks hold 83,
// 85 and 87 lines (the dipole's 81 basis functions and 2 more a step).
TEST(ResultViewers, SweepFilesLoadListAndPlotBlockByBlock) {
    const struct {
        const char* what;
        const char *kind, *step, *by; // the sweep's kind and its step; none for a run
        std::vector<std::size_t> lines; // of each block
    } cases[] = {
        {"basis-count sweep", "sweepnobas", "dnobast", "2", {83, 85, 87}},
        {"length sweep", "sweeplength", "dlengtht", "0.1", {83, 83, 83}},
        {"frequency run", nullptr, "stopfreq", "300", {83, 83, 83}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedExample example;
        const TempDir& dir = example.dir;
        TMain& w = example.w;
        const auto type = [](QLineEdit& field, const char* text) {
            field.setText(text);
            emit field.textEdited(text);
        };
        if (c.kind) {
            RunSweepThroughItsDialog(w, c.kind, c.step, c.by);
        } else {
            type(*w.Field(c.step), c.by);
            type(*w.Field("nofreq"), "3");
            StartSimulation(w);
        }
        const FileBlocks file = ReadBlocks(dir / "dip.current.dat");
        ASSERT_TRUE(file.wellFormed);
        ASSERT_EQ(file.rows.size(), c.lines.size());
        for (std::size_t k = 0; k < c.lines.size(); ++k)
            ASSERT_EQ(file.rows[k].size(), c.lines[k]) << k;

        w.show();
        w.ShowPage(9);
        w.findChild<QLineEdit*>("rescurrentfile")
            ->setText(QString::fromStdString((dir / "dip.current.dat").string()));
        forms::Click(w, "loadcurrentfile");
        auto* freq = w.findChild<QComboBox*>("combocurrfreq");
        ASSERT_EQ(freq->count(), 3);
        auto* grid = w.findChild<QTableView*>("currentgrid")->model();
        for (int k = 0; k < 3; ++k) {
            freq->setCurrentIndex(k);
            const auto& rows = file.rows[std::size_t(k)];
            ASSERT_EQ(grid->rowCount(), int(rows.size())) << k;
            for (int r : {0, int(rows.size()) / 2, int(rows.size()) - 1}) {
                EXPECT_EQ(base::ParseDouble(Cell(w, "currentgrid", r, 0).toStdString()),
                          rows[std::size_t(r)][0]);
                EXPECT_EQ(base::ParseDouble(Cell(w, "currentgrid", r, 6).toStdString()),
                          rows[std::size_t(r)][7]);
            }
            forms::CurrentScript().ExpectForm("PlotSelection", [](forms::Form& f) {
                forms::Click(f, "basid");
                forms::Click(f, "abs");
                forms::Click(f, "OKBtn");
            });
            forms::Click(w, "plotcurrent");
            ASSERT_NE(w.VisaGraf, nullptr);
            const auto* s = w.VisaGraf->Chart1->SeriesAt(0);
            ASSERT_EQ(s->Count(), int(rows.size())) << k;
            for (int r = 0; r < s->Count(); ++r) {
                EXPECT_EQ(s->X(r), rows[std::size_t(r)][0]);
                EXPECT_EQ(s->Y(r), rows[std::size_t(r)][7]);
            }
            w.VisaGraf->close();
        }
        forms::CurrentScript().ExpectForm("PlotSelection", [](forms::Form& f) {
            forms::Find<QComboBox>(f, "plotid").setCurrentIndex(0);
            forms::Click(f, "abs");
            forms::Click(f, "OKBtn");
        });
        forms::Click(w, "plotif");
        const auto* s = w.VisaGraf->Chart1->SeriesAt(0);
        EXPECT_EQ(s->title, "abs, bas. id. 0");
        ASSERT_EQ(s->Count(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s->X(k), file.markers[std::size_t(k)]);
            EXPECT_EQ(s->Y(k), file.rows[std::size_t(k)][0][7]);
        }
        if (std::string(c.what) == "basis-count sweep")
            EXPECT_TRUE(w.grab().save(QString::fromStdString(
                (std::filesystem::path(::testing::TempDir()) / "basis_sweep_page.png").string())));
        w.VisaGraf->close();
        w.close();
    }
}

namespace {

// `blocks` blocks of `rows` lines each, a marker at 100 MHz steps before each.
std::string BlocksOf(const char* header, int blocks, const std::vector<std::string>& rows) {
    std::string text = std::string(header) + "\n";
    for (int b = 1; b <= blocks; ++b) {
        text += engine::BlockMarker(header == std::string(engine::CurrentHeader)
                                        ? engine::ResultKind::Current
                                        : engine::ResultKind::FarField,
                                    1e8 * b, 6, 1);
        for (const std::string& row : rows)
            text += row + "\n";
    }
    return text;
}

// Its first `lines` lines.
std::string Lines(const std::string& text, std::size_t lines) {
    std::size_t end = 0;
    while (lines-- > 0)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

} // namespace

// "Load data" of the current and the far-field page refuses a file cut at a
// line end inside its last block, naming the file and the block, and a
// far-field file cut inside its header, naming the file and the line; the
// file loaded before stays listed.
TEST(ResultViewers, LoadDataRefusesCutFilesNamingFileAndBlock) {
    std::vector<std::string> currents; // 83 basis functions on 3 wires
    for (int n = 0; n < 83; ++n)
        currents.push_back(std::to_string(n) + " " + std::to_string(1 + n / 30) + " 0 0 " +
                           std::to_string(0.01 * n) + " 0.001 0 0.001 0");
    std::vector<std::string> directions; // theta by 6 and phi by 3 degrees: 3751
    for (int theta = 0; theta <= 180; theta += 6)
        for (int phi = 0; phi <= 360; phi += 3)
            directions.push_back(std::to_string(theta) + " " + std::to_string(phi) +
                                 " 1 0 0.5 0 1.76 -300");
    ASSERT_EQ(directions.size(), 3751u);
    const std::string current = BlocksOf(engine::CurrentHeader, 15, currents);
    const std::string far = BlocksOf(engine::FarFieldHeader, 3, directions);
    const struct {
        const char* what;
        int page;
        const char *browse, *load, *list, *edit;
        std::string whole, cut;
        int blocks;
        std::string message; // <file> for the cut file's path
    } cases[] = {
        {"block 15 with 22 of its 83 lines", 9, "browserescurrent", "loadcurrentfile",
         "combocurrfreq", "rescurrentfile", current, Lines(current, 1 + 14 * 84 + 1 + 22), 15,
         "Error reading current data file\n\"<file>\": Block 15 (frequency 1.5e+09 Hz): 22 current "
         "lines, 83 in the first block"},
        {"the last block with 1000 of its 3751 lines", 10, "browseresfarfield", "loadfarfieldfile",
         "combofarfieldfreq", "resfarfieldfile", far, Lines(far, 1 + 2 * 3752 + 1 + 1000), 3,
         "Error reading far-field data file\n\"<file>\": Block 3 (frequency 3e+08 Hz): 1000 "
         "direction lines, 3751 in the first block"},
        {"inside the header", 10, "browseresfarfield", "loadfarfieldfile", "combofarfieldfreq",
         "resfarfieldfile", far,
         far.substr(0, 20), 3,
         "The specified file is not a far-field data file\n\"<file>\": Line 1: the file was cut "
         "inside this line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string good = Write(dir, "good.dat", c.whole);
        const std::string cut = Write(dir, "cut.dat", c.cut);
        quill::SolverSettings settings;
        TMain w(settings);
        w.show();
        w.ShowPage(c.page);
        auto& script = forms::CurrentScript();
        auto* list = w.findChild<QComboBox*>(c.list);
        script.ExpectOpenFile().Answer(QString::fromStdString(good));
        forms::Click(w, c.browse);
        forms::Click(w, c.load);
        ASSERT_EQ(list->count(), c.blocks);

        script.ExpectOpenFile().Answer(QString::fromStdString(cut));
        forms::Click(w, c.browse);
        std::string message = c.message;
        message.replace(message.find("<file>"), 6, cut);
        script.ExpectMessage().WithCaption("Error").WithText(QString::fromStdString(message));
        forms::Click(w, c.load);
        EXPECT_EQ(list->count(), c.blocks);
        EXPECT_TRUE(list->isVisible());
        // The field names the file the page shows, not the one it refused.
        EXPECT_EQ(w.findChild<QLineEdit*>(c.edit)->text().toStdString(), good);
        w.close();
    }
}

// A near-field file of 21 frequencies that the program wrote, kept to its
// first 120 lines (a line end inside block 14, which then holds 1 of its 8
// points): "Load data" refuses it naming the file and the block, and the page
// keeps, and names, the file it had loaded.
TEST(ResultViewers, NearFieldFileCutInsideABlockIsRefused) {
    OpenedExample example;
    const TempDir& dir = example.dir;
    TMain& w = example.w;
    quill::ProjectOptions& o = w.Session.project.options;
    o.compnearfield = true;
    o.xstart = o.ystart = o.zstart = "-0.1";
    o.xstop = o.ystop = o.zstop = "0.1";
    o.xstep = o.ystep = o.zstep = "0.2";
    w.LoadControls();
    StartSimulation(w);
    const std::string whole = (dir / "dip.nearfield.dat").string();
    std::ifstream in(whole);
    std::string text, line;
    for (int n = 0; n < 120 && std::getline(in, line); ++n)
        text += line + "\n";
    const std::string cut = Write(dir, "cut.nearfield.dat", text);

    w.show();
    w.ShowPage(11);
    auto* edit = w.findChild<QLineEdit*>("resnearfieldfile");
    auto* freq = w.findChild<QComboBox*>("combonearfreq");
    edit->setText(QString::fromStdString(whole));
    forms::Click(w, "loadresnearfield");
    ASSERT_EQ(freq->count(), 21);
    edit->setText(QString::fromStdString(cut));
    forms::CurrentScript().ExpectMessage().WithCaption("Error").WithText(QString::fromStdString(
        "Error reading near-field data file\n\"" + cut +
        "\": Block 14 (frequency 3.3e+08 Hz): 1 point lines, 8 in the first block"));
    forms::Click(w, "loadresnearfield");
    EXPECT_EQ(freq->count(), 21);
    EXPECT_EQ(edit->text().toStdString(), whole);

    // E(f) still offers the whole file's points and draws all 21 frequencies.
    freq->setCurrentIndex(20);
    forms::CurrentScript().ExpectForm("PlotNearFreqSelection", [](forms::Form& f) {
        for (const char* axis : {"combox", "comboy", "comboz"})
            EXPECT_EQ(forms::Find<QComboBox>(f, axis).count(), 2) << axis;
        forms::Click(f, "OKBtn");
    });
    forms::Click(w, "plotnearoffreq");
    ASSERT_NE(w.VisaGraf, nullptr);
    EXPECT_EQ(w.VisaGraf->Chart1->SeriesAt(0)->Count(), 21);
    w.VisaGraf->close();
}

// While a load runs on its own thread the window thread answers: the box
// shows, its bar follows the load, and "Abort" pressed in it reaches the load,
// which ends Aborted; a load that ends by itself gives its own outcome.
TEST(ResultViewers, ReadProgressAnswersWhileTheLoadRuns) {
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    TReadProgress& box = *w.ResultViewers->ReadProgress;
    int seenValue = -1;
    // Pressed once the box shows the half the load reported.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (box.isVisible() && box.ProgressBar1->value() == 500) {
            seenValue = box.ProgressBar1->value();
            press.stop();
            forms::Click(box, "AbortBtn");
        }
    });
    press.start(5);
    const solres::LoadOutcome outcome = box.Run([](const solres::Progress& progress) {
        // Reports half the work until it is asked to stop (or gives up,
        // loaded, after a minute).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < giveUp)
            if (!progress(1, 2))
                return solres::LoadOutcome{solres::LoadStatus::Aborted, {}};
        return solres::LoadOutcome{solres::LoadStatus::Loaded, {}};
    });
    EXPECT_EQ(outcome.status, solres::LoadStatus::Aborted);
    EXPECT_EQ(seenValue, 500);
    EXPECT_FALSE(box.isVisible());

    const solres::LoadOutcome own = box.Run([](const solres::Progress& progress) {
        progress(2, 2);
        return solres::LoadOutcome{solres::LoadStatus::Empty, {}};
    });
    EXPECT_EQ(own.status, solres::LoadStatus::Empty);
}

namespace {

long ResidentKB() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;)
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

} // namespace

// "Load data" of a large near field again and again holds what one load
// does: the old data, its list and the grid's cells go back to the system.
TEST(ResultViewers, ReloadingALargeNearFieldGivesBackTheOldOne) {
    TempDir dir;
    std::string text = std::string(engine::NearFieldHeader) + "\n";
    for (int b = 0; b < 800; ++b) {
        text += engine::BlockMarker(engine::ResultKind::NearField, 1e8 + 1e3 * b, 6);
        for (int i = 0; i < 500; ++i)
            text += std::to_string(i % 20) + "e-2 " + std::to_string(i / 20) +
                    "e-2 0.5 0.0123 -0.0456 0.789 1.23e-05 -3.4e-06 0.5 0.001 -0.002 0.003 "
                    "4e-06 -5e-06 6e-07\n";
    }
    const std::string file = Write(dir, "big.nearfield.dat", text);
    text = {};
    quill::SolverSettings settings;
    TMain w(settings);
    w.show();
    w.ShowPage(11);
    w.findChild<QLineEdit*>("resnearfieldfile")->setText(QString::fromStdString(file));
    const long before = ResidentKB();
    forms::Click(w, "loadresnearfield");
    const long once = ResidentKB();
    ASSERT_EQ(w.findChild<QComboBox*>("combonearfreq")->count(), 800);
    for (int k = 0; k < 3; ++k)
        forms::Click(w, "loadresnearfield");
    const long fourTimes = ResidentKB();
    // Measured against the numbers one load holds (800 x 500 rows of 15):
    // the first load may take memory the heap had already, so what it adds
    // to the process can be far less than that.
    const long dataKB = 800L * 500 * 15 * 8 / 1024;
    EXPECT_LT(fourTimes - once, dataKB / 4)
        << before << " kB before, " << once << " kB after one load, " << fourTimes
        << " kB after four, " << dataKB << " kB of numbers a load";
}
