// The field-exposure run through its menu item on a small model: the outer
// zone O holds Z1, whose shield is a flat 40 dB from 1 to 100 MHz, and the
// unit RX in Z1. Checked against the free-space field and the noise formula.
#include "environment/FieldRun.h"
#include "analysis/forms/SetBandWidthCorr.h"
#include "analysis/run/SystemAnalysis.h"
#include "environment/Forms.h"
#include "environment/SetFaltAvst.h"
#include "environment/SetFaltPkt.h"
#include "environment/ValRadelTal.h"
#include "environment/VolgaIn.h"
#include "environment/envfiles/EnvFiles.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Controls.h"
#include "results/forms/PlotSettings.h"
#include "results/forms/VisaGraf.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Fixture with a main window, a project of two zones and the unit RX. Zones and units are
// addressed by index: O is 0, Z1 is 1 and RX is the first unit of Z1, so a test that adds zones or
// units must keep that order.
class FieldRun : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Set before MakeWithProject builds the window, and cleared in TearDown because the hook
        // is no member and would outlive this fixture.
        AttachComputation = [](forms::ProgramServices& f) { new TSystemAnalysis(f); };
        MakeWithProject();
        run = form->findChild<environment::TFieldRun*>("FieldRun");
        ASSERT_NE(run, nullptr);
        Project& p = form->Model;
        // A new project must bring exactly one zone. It becomes O at index 0, so the zone pushed
        // next gets index 1, the number used in ChildZones and AddUnit.
        ASSERT_EQ(p.ZoneList.size(), 1u);
        p.ZoneList[0].Name = "O";
        p.ZoneList.push_back(zon(p, 1, 100, 600, 800, 600, 0));
        p.ZoneList[0].ChildZones = {1};
        // Taken after the push_back, which may move the zones and leave an earlier reference
        // dangling.
        zon& z1 = p.ZoneList[1];
        z1.Name = "Z1";
        z1.OffsetX = z1.OffsetY = z1.OffsetZ = 0;
        // Both frequencies have 40 dB, so a field strength passes the shield at 10^(-40/20) = 0.01
        // of its value.
        z1.ShieldData = {"*flat", "3 1", "1e+06 40", "1e+08 40"};
        AddUnit(1, "RX");
    }
    void TearDown() override {
        // The run's dialogs live on and keep the last choice made in them:
        // each test starts from new ones, as a fresh program does.
        for (QWidget* dialog : {static_cast<QWidget*>(environment::InstanceSlot<TValRadelTal>()),
                                static_cast<QWidget*>(environment::InstanceSlot<TSetFaltPkt>()),
                                static_cast<QWidget*>(environment::InstanceSlot<TSetFaltAvst>())})
            delete dialog;
        AttachComputation = nullptr;
        ShellTest::TearDown();
    }
    // Gives the unit zero offsets and sets its file fields to Msg(0), the text for no file chosen,
    // so a test fills in just what it needs. The reference returned points into the zone's list:
    // use it before another unit is added there or the list is cleared.
    fenhet& AddUnit(int zone, const std::string& name) {
        Project& p = form->Model;
        fenhet u(p, 0, 200, 100, 700, 100, zone);
        u.Name = name;
        u.ParentZone = zone;
        u.OffsetX = u.OffsetY = u.OffsetZ = 0;
        u.Emission = u.Susceptibility = {Msg(0)};
        u.RadioFile = Msg(0);
        p.ZoneList[size_t(zone)].FunctionUnits.push_back(u);
        return p.ZoneList[size_t(zone)].FunctionUnits.back();
    }
    // Looks RX up anew on each call, since adding units or zones may move it.
    fenhet& RX() { return form->Model.ZoneList[1].FunctionUnits[0]; }
    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_EQ(envfiles::WriteText(Path(name), text), "");
        return Path(name);
    }
    std::string Bin(const std::string& name) const { return (form->BinFolder / name).string(); }
    // The dialogs open while trigger() runs, so their answers must be queued before this call. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    void Trigger(const char* item) {
        QAction* a = form->Action(item);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    // The point dialog, answered with the unit at `index`.
    void ChoosePoint(int index) {
        // The index is captured by value because the lambda runs later, from Trigger, when this
        // function has returned.
        Script().ExpectForm<TSetFaltPkt>([index](TSetFaltPkt& d) {
            d.ListBox1->setCurrentRow(index);
            forms::Click(d, "Button1");
        });
    }
    void ExpectError(int n) { Script().ExpectMessage().WithCaption("Error !").WithText(Msg(n)); }
    static std::vector<std::vector<double>> Rows(const std::string& file) {
        std::vector<std::vector<double>> rows;
        for (const std::string& line : base::SplitLines(envfiles::ReadText(file).value_or(""))) {
            std::vector<double> r;
            for (auto f : base::SplitFields(line))
                r.push_back(*base::ParseDouble(f));
            rows.push_back(r);
        }
        return rows;
    }
    // Transmitter 1 and 100 MHz at 1 V/m; RX's susceptibility curve.
    void ImmunityModel() {
        form->Model.ZoneList[0].RadioFile =
            Write("tx.sre", "*two carriers\n0 0 0\n1e+06 1 1\n1e+08 1 1\n");
        RX().Susceptibility = {Write("rx.rsf", "*limit\n1e+06 3\n1e+08 3\n")};
    }
    // RX receives 1 to 2 MHz in 300 kHz; E emits 1 W EIRP 10 m away in O;
    // the background is c 80, d 30.
    void RadioModel() {
        // After the star line come the lower and upper band edge, the bandwidth in Hz and the
        // allowed level, 20, which the run plots as a curve.
        RX().RadioFile = Write("rx.rae", "*receiver\n1e+06\n2e+06\n300000\n20\n");
        form->Model.ZoneList[0].RadioBackgroundFile =
            Write("bg.itu", "*business\n80\n30\n1e+06\n1e+08\n");
        std::string ref = "*1 W EIRP at 3 m\n3 0 0\n";
        // Thirty points from 1 to 3 MHz (k = 29 gives 1e6 + 2e6), which cover the receiver's band.
        // The field is √30/3 = 1.826 V/m at each, from √(30·P)/r with P = 1 W and r = 3 m.
        for (int k = 0; k < 30; ++k)
            ref += base::FormatG(1e6 + k * 2e6 / 29) + " " + base::FormatG(std::sqrt(30.0) / 3) +
                   " 100000\n";
        fenhet& e = AddUnit(0, "E");
        e.Emission = {Write("e.ref", ref)};
        // Z1 and RX have zero offsets, so this alone makes the distance 10 m.
        e.OffsetX = 10;
    }

    // A child of the main window, which owns it; valid until that window goes.
    environment::TFieldRun* run = nullptr;
};

TEST_F(FieldRun, ImmunityThroughTheShieldAgainstTheSusceptibility) {
    ImmunityModel();
    // O has no unit here, so RX is the first entry.
    ChoosePoint(0);
    Trigger("Berknafltpknning1");
    // Compared as a whole. The 3 under Skalskydd counts the shield lines that follow, as the star
    // line of ShieldData is left out.
    EXPECT_EQ(envfiles::ReadText(Bin("frad.xxx")),
              "ENG\nTålighetsbedömning\nMiljö i yttre zon:\nradio\n" + Path("tx.sre") +
                  "\nradar\nSkalskydd:\n3\n3 1\n1e+06 40\n1e+08 40\nSlut");
    // 1 V/m less 40 dB.
    const auto rows = Rows(Bin("frad.dat"));
    // The checks fix the two ends of the curve and leave the number of points between them open.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front()[0], 1e6);
    EXPECT_NEAR(rows.front()[1], 0.01, 1e-12);
    EXPECT_EQ(rows.back()[0], 1e8);
    EXPECT_NEAR(rows.back()[1], 0.01, 1e-12);
    ASSERT_TRUE(run->FieldResultPlot2);
    // The reference is kept over the two later runs, so these must draw in the same window.
    chart::Chart& c = *run->FieldResultPlot2->Chart1;
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.SeriesAt(0)->title, "RX in Z1");
    EXPECT_EQ(c.SeriesAt(1)->title, "rx.rsf");
    EXPECT_EQ(c.SeriesAt(1)->YValues(), (std::vector<double>{3, 3}));
    EXPECT_EQ(run->FieldResultPlot2->windowTitle(), "Field stress - Frequency domain");
    EXPECT_EQ(c.LeftAxis().title, "Field strength [V/m]");

    // With DeleteCurves off the next run adds its curves.
    SystemAnalysisOf(*form)->PlotSettings().DeleteCurves->setChecked(false);
    ChoosePoint(0);
    Trigger("Berknafltpknning1");
    EXPECT_EQ(c.SeriesCount(), 4);
    SystemAnalysisOf(*form)->PlotSettings().DeleteCurves->setChecked(true);
    ChoosePoint(0);
    Trigger("Berknafltpknning1");
    EXPECT_EQ(c.SeriesCount(), 2);
}

TEST_F(FieldRun, RadioReceptionOfAnEmitterAndTheBackground) {
    RadioModel();
    ChoosePoint(1); // E in the outer zone comes first
    Script().ExpectForm<TSetFaltAvst>([](TSetFaltAvst& d) {
        ASSERT_EQ(d.StringGrid1->rowCount(), 1);
        // Button4 fills in the distance: the cell then reads 10, the offset RadioModel gave E.
        forms::Click(d, "Button4");
        EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "10");
        forms::Click(d, "Button1");
    });
    Script().ExpectForm<TSetBandWidthCorr>([](TSetBandWidthCorr& d) {
        // No correction is the choice already made, so the expected level below has no bandwidth
        // term.
        EXPECT_TRUE(d.NoCorr->isChecked());
        forms::Click(d, "OkBtn");
    });
    Trigger("Berknafltpknning1");
    const std::string frad = envfiles::ReadText(Bin("frad.xxx")).value_or("");
    // The receiver file lists the bandwidth after the band edges; the run writes it first.
    EXPECT_NE(frad.find("Radiobandbredd, fmin, fmax\n300000 1e+06 2e+06\n"), std::string::npos)
        << frad;
    EXPECT_NE(frad.find("Störande objekt:\n" + Path("e.ref") + "\n10\n"), std::string::npos);
    // √30/3 V/m at 3 m is √30/10 V/m at 10 m: 114.77 dBµV/m, less 40 dB.
    const double expected = 20 * std::log10(std::sqrt(30.0) / 10 * 1e6) - 40;
    // Ties the formula to the number worked out by hand: 20·log10(547723) = 114.77, and less 40
    // that is 74.77.
    EXPECT_NEAR(expected, 74.77, 0.005);
    const auto rows = Rows(Bin("frad.dat"));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front()[0], 1e6);
    // The emitter's field and the shield are both flat, so the five rows share one level.
    for (const auto& r : rows)
        EXPECT_NEAR(r[1], expected, 1e-4); // the file holds 6 digits
    // c + (20 − d)·log10(f/MHz) − 95.5 per Hz, times 300 kHz, less 40 dB.
    const auto itu = Rows(Bin("fITU.dat"));
    ASSERT_FALSE(itu.empty());
    EXPECT_EQ(itu[0][0], 1e6);
    // At 1 MHz the logarithm is 0 and the term with d drops out, which leaves 80 − 95.5 + 54.77 −
    // 40 = −0.73.
    EXPECT_NEAR(itu[0][1], 80 - 95.5 + 10 * std::log10(3e5) - 40, 1e-9);
    EXPECT_NEAR(itu[0][1], -0.73, 0.005);
    ASSERT_TRUE(run->FieldResultPlot1);
    chart::Chart& c = *run->FieldResultPlot1->Chart1;
    std::vector<QString> titles;
    for (int i = 0; i < c.SeriesCount(); ++i)
        titles.push_back(c.SeriesAt(i)->title);
    // Comparing the whole list fixes the number and order of the curves, on which SeriesAt(1)
    // below relies.
    EXPECT_EQ(titles, (std::vector<QString>{"RX in Z1", "Allowed disturbance level",
                                            "Lowest disturbance level", "Background level"}));
    EXPECT_EQ(c.SeriesAt(1)->YValues(), (std::vector<double>{20, 20}));
    EXPECT_EQ(run->FieldResultPlot1->windowTitle(), "Stress on radio - Frequency domain");
}

// The cases share one model and build on each other, each clearing away what caused the message
// before it. The first five stop before the point dialog opens, so no choice is queued for them;
// 489 and 488 come after it.
TEST_F(FieldRun, StopsWithTheirMessagesOnTheirModels) {
    // No unit.
    form->Model.ZoneList[1].FunctionUnits.clear();
    ExpectError(163);
    Trigger("Berknafltpknning1");
    AddUnit(1, "RX");
    // No source at all.
    ExpectError(164);
    Trigger("Berknafltpknning1");
    // A deleted emission file, even of a unit not involved.
    AddUnit(0, "E").Emission = {Path("gone.ref")};
    ExpectError(61);
    Trigger("Berknafltpknning1");
    // E and its missing file go, so that the transmitter's file is the one left to report.
    form->Model.ZoneList[0].FunctionUnits.clear();
    form->Model.ZoneList[0].RadioFile = Path("gone.sre");
    ExpectError(63);
    Trigger("Berknafltpknning1");
    // Msg(0) puts the field back to no file.
    form->Model.ZoneList[0].RadioFile = Msg(0);
    form->Model.ZoneList[0].RadioBackgroundFile = Path("gone.itu");
    ExpectError(66);
    Trigger("Berknafltpknning1");
    // Only a background, and RX has neither file: too few properties.
    form->Model.ZoneList[0].RadioBackgroundFile = Write("bg.itu", "80\n30\n1e+06\n1e+08\n");
    ChoosePoint(0);
    ExpectError(489);
    Trigger("Berknafltpknning1");
    // A transmitter: asked 488; No stops, Yes plots the field alone.
    form->Model.ZoneList[0].RadioFile = Write("tx.sre", "0 0 0\n1e+06 1 1\n1e+08 1 1\n");
    ChoosePoint(0);
    Script().ExpectMessage().WithCaption("Warning !").WithText(Msg(488)).Answer(forms::mrNo);
    Trigger("Berknafltpknning1");
    EXPECT_FALSE(run->FieldResultPlot2);
    ChoosePoint(0);
    Script().ExpectMessage().WithText(Msg(488)).Answer(forms::mrYes);
    Trigger("Berknafltpknning1");
    ASSERT_TRUE(run->FieldResultPlot2);
    // RX has no susceptibility file, so no limit curve stands beside the field.
    EXPECT_EQ(run->FieldResultPlot2->Chart1->SeriesCount(), 1);
    // Cancel in the point dialog ends the run without a word.
    Script().ExpectForm<TSetFaltPkt>([](TSetFaltPkt& d) { forms::Click(d, "Button2"); });
    Trigger("Berknafltpknning1");
}

// RX has both a susceptibility curve and a receiver file here, which makes the run ask which
// assessment to do. The first run takes the radio one and fails, the second takes the comparison
// and succeeds on the same model.
TEST_F(FieldRun, BothAssessmentsAskWhichAndAModuleErrorShowsItsText) {
    ImmunityModel();
    RadioModel();
    // The receiver file holds a band the module refuses: its text, then 515.
    RX().RadioFile = Write("bad.rae", "2e+06\n3e+06\n-5\n20\n");
    ChoosePoint(1);
    Script().ExpectForm<TValRadelTal>([](TValRadelTal& d) {
        EXPECT_TRUE(d.RadioButton1->isChecked());
        forms::Click(d, "Button1");
    });
    Script().ExpectForm<TSetFaltAvst>([](TSetFaltAvst& d) {
        forms::Click(d, "Button4");
        forms::Click(d, "Button1");
    });
    Script().ExpectForm<TSetBandWidthCorr>([](TSetBandWidthCorr& d) { forms::Click(d, "OkBtn"); });
    Script().ExpectMessage().WithCaption("Error !"); // the module's text
    ExpectError(515);
    Trigger("Berknafltpknning1");
    EXPECT_FALSE(run->FieldResultPlot1);
    // Choosing the susceptibility comparison.
    ChoosePoint(1);
    // This path opens neither the distance nor the bandwidth dialog, so none is queued.
    Script().ExpectForm<TValRadelTal>([](TValRadelTal& d) {
        d.RadioButton2->setChecked(true);
        forms::Click(d, "Button1");
    });
    Trigger("Berknafltpknning1");
    ASSERT_TRUE(run->FieldResultPlot2);
    EXPECT_EQ(run->FieldResultPlot2->Chart1->SeriesCount(), 2);
}

TEST_F(FieldRun, SnrAndBepThroughItsMenuItem) {
    Script().ExpectForm<TVolgaIn>([](TVolgaIn& d) {
        forms::Click(*d.RadioButton3);
        d.min->setText("10");
        d.max->setText("11");
        d.antal->setText("2");
        forms::Click(d, "Button1");
        // Button1 draws while the dialog stays open, so the plot is checked from inside the
        // script, before OKBtn is clicked.
        ASSERT_TRUE(d.PlotWindow);
        // Point 0 lies at the minimum, 10. The tolerance is 1e-10 because the value itself is near
        // 4e-6: the 1e-4 used for levels would let even zero pass.
        EXPECT_NEAR(d.PlotWindow->Chart1->SeriesAt(0)->Y(0), 3.8721e-6, 0.0001e-6);
        forms::Click(d, "OKBtn");
    });
    Trigger("BerknaSNRochBEP1");
}

} // namespace
