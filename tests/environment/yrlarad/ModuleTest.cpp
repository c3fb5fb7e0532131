// The module through its files: the definition file as the field-exposure run
// writes it, the environment files, and the result files' exact bytes.
#include "Fixture.h"

#include "platform/matrix/Module.h"

namespace {

using namespace yrlaradtest;

// The failure cases write these names as stale files and then check that they are gone, so a
// further result file of the module has to be added here to be covered.
const char* const kResults[] = {"frad.dat", "fITU.dat", "fkonst.dat"};

// Empty on success, else the module error's text.
std::string RunModule(const Folder& dir) {
    // Only ModuleError becomes text. An exception of another type passes through and fails the
    // test, so a refusal must arrive as the module's own error.
    try {
        yrlarad::yrlarad(dir.Path());
        return {};
    } catch (const matrix::ModuleError& e) {
        return e.what();
    }
}


TEST(Module, ImmunityGoldenBytesWithEitherLineEnd) {
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        Folder dir;
        const auto crlf = [&](std::string s) {
            std::string out;
            // Each LF becomes the chosen line end, so both rounds feed the module the same text
            // and must give the same bytes.
            for (char c : s)
                out += c == '\n' ? std::string(eol) : std::string(1, c);
            return out;
        };
        const std::string sre =
            dir.Write("tx.sre", crlf("* sändare\n0 0 0\n1e6 2 1\n2e6 3 1\n3e6 4 1\n\n"));
        // The first number of a shell block counts the rows after it, the type row included: 2
        // covers "3 1" and "1e5 0". Its single point is 0 dB, a factor of 1, so the result repeats
        // the first two columns of the transmitter rows.
        dir.Write("frad.xxx", crlf(ImmunityFile(sre + "\nradar\nSkalskydd:\n2\n3 1\n1e5 0\n")));
        ASSERT_EQ(RunModule(dir), "");
        // Results keep plain LF even when the input has CR LF, and no line end follows the last
        // row.
        EXPECT_EQ(dir.Read("frad.dat"), "   1.00000000e+06   2.00000000e+00\n"
                                        "   2.00000000e+06   3.00000000e+00\n"
                                        "   3.00000000e+06   4.00000000e+00");
        EXPECT_FALSE(dir.Has("fITU.dat"));
        EXPECT_FALSE(dir.Has("fkonst.dat"));
    }
}

TEST(Module, ReceptionGoldenBytesAndBothLevelForms) {
    Folder dir;
    const std::string itu = dir.Write("bg.itu", "* bakgrund\n80\n20\n0.1\n30\n");
    const std::string ref = dir.Write("unit.ref", "* emission\n3 0 0\n1e6 1e-3 1\n1.3e6 1e-3 1\n");
    const std::string head = itu + "\nSkalskydd för radio:\nBandbreddskorrektion\n0\n";
    const std::string object = "Störande objekt:\n" + ref + "\n3\nSkalskydd för störande objekt:\n";
    const std::string band = "100000 1000000 1300000";

    dir.Write("frad.xxx", ReceptionFile(band, "40", head + object + "Slut\n"));
    ASSERT_EQ(RunModule(dir), "");
    // Band 1 to 1.3 MHz in steps of 100 kHz gives four rows. The emission is 1e-3 V/m measured at
    // 3 m, and the object stands 3 m away, so the field stays 1e-3 V/m: 20·log10(1e-3) + 120 = 60
    // dBµV/m.
    EXPECT_EQ(dir.Read("frad.dat"), "   1.00000000e+06   6.00000000e+01\n"
                                    "   1.10000000e+06   6.00000000e+01\n"
                                    "   1.20000000e+06   6.00000000e+01\n"
                                    "   1.30000000e+06   6.00000000e+01");
    // 80 − 95.5 + 10·log10(100 kHz), flat for d = 20.
    const std::string background = "   1.00000000e+06   3.45000000e+01\n"
                                   "   1.10000000e+06   3.45000000e+01\n"
                                   "   1.20000000e+06   3.45000000e+01\n"
                                   "   1.30000000e+06   3.45000000e+01";
    EXPECT_EQ(dir.Read("fITU.dat"), background);
    // The first row repeats the column count, 3 here and 2 in the form without objects. The rows
    // for fmin and fmax then hold the permitted level 40 and, in the third column, the 60 of the
    // flat curve.
    EXPECT_EQ(dir.Read("fkonst.dat"), "   3.00000000e+00   3.00000000e+00   3.00000000e+00\n"
                                      "   1.00000000e+06   4.00000000e+01   6.00000000e+01\n"
                                      "   1.30000000e+06   4.00000000e+01   6.00000000e+01");

    // No interfering object: the two-column form, and no curve file.
    dir.Write("frad.xxx", ReceptionFile(band, "40", head + "Slut\n"));
    ASSERT_EQ(RunModule(dir), "");
    // The run before wrote frad.dat into this same folder, so its absence also shows that a
    // successful run clears old results.
    EXPECT_FALSE(dir.Has("frad.dat"));
    EXPECT_EQ(dir.Read("fITU.dat"), background);
    EXPECT_EQ(dir.Read("fkonst.dat"), "   2.00000000e+00   2.00000000e+00\n"
                                      "   1.00000000e+06   4.00000000e+01\n"
                                      "   1.30000000e+06   4.00000000e+01");

    // No permitted level: the curve only.
    dir.Write("frad.xxx", ReceptionFile(band, "", head + object + "Slut"));
    ASSERT_EQ(RunModule(dir), "");
    EXPECT_TRUE(dir.Has("frad.dat"));
    // The definition still names the background file, so the background alone does not bring about
    // fITU.dat; without a permitted level it is left out.
    EXPECT_FALSE(dir.Has("fITU.dat"));
    EXPECT_FALSE(dir.Has("fkonst.dat"));
}

TEST(Module, EdgeCasesOfTheDefinitionFile) {
    Folder dir;
    const std::string sre = dir.Write("one.sre", "0 0 0\n5e6 1.5 1");
    const std::string rad = dir.Write("r.rad", "* radar\n1e9\n1000\n0.00025\n1\n");
    const std::string ref = dir.Write("u.ref", "3 0 0\n1e6 1e-3 1\n2e6 1e-3 1\n");

    // Lower-case "t" is the immunity assessment; one row is written once.
    dir.Write("frad.xxx", "SV\ntålighet\nMiljö i yttre zon:\nradio\n" + sre +
                              "\nradar\nSkalskydd:\nSlut");
    ASSERT_EQ(RunModule(dir), "");
    // one.sre has no line end after its last row, and "Slut" has none here either; both must still
    // be read.
    EXPECT_EQ(dir.Read("frad.dat"), "   5.00000000e+06   1.50000000e+00");

    // Neither transmitter nor radar: nothing to write, and no failure.
    dir.Write("frad.xxx", ImmunityFile("radar\nSkalskydd:\n"));
    ASSERT_EQ(RunModule(dir), "");
    // The previous run left a frad.dat here, so a run with nothing to write must still remove it.
    EXPECT_FALSE(dir.Has("frad.dat"));

    // Radar only, through a mesh and a layer (lines and 2 guard lines).
    dir.Write("frad.xxx",
              ImmunityFile("radar\n200\n" + rad +
                           "\nSkalskydd:\n3\n1 3.75\n5.76e7 1\n0.1 0.004\n3\n2 5\n5.76e7 1\n"
                           "0.001 0\n"));
    ASSERT_EQ(RunModule(dir), "");
    const std::string radar = *dir.Read("frad.dat");
    // The duty cycle is 1000 · 0.00025 = 1/4, which gives the carrier and 20 orders on each side,
    // 41 lines. With 2 guard lines that makes 43 rows and, as the last has no line end, 42
    // newlines.
    EXPECT_EQ(std::count(radar.begin(), radar.end(), '\n'), 42);

    // A frequency-point shell with a repeated frequency is nudged, not refused.
    dir.Write("frad.xxx", ImmunityFile(sre + "\nradar\nSkalskydd:\n4\n3 0\n1e6 20\n1e6 40\n1e7 40\n"));
    ASSERT_EQ(RunModule(dir), "");
    // 5 MHz lies between the 40 dB points at 1 and 10 MHz, so the factor is 0.01 and 1.5 V/m
    // becomes 0.015. The 20 dB row at the repeated 1 MHz must not affect it.
    EXPECT_EQ(dir.Read("frad.dat"), "   5.00000000e+06   1.50000000e-02");

    // The receiver's shells are read also without a background file.
    dir.Write("frad.xxx", ReceptionFile("1e5 1e6 2e6", "40",
                                        "Skalskydd för radio:\n2\n3 0\n1e5 20\n"
                                        "Bandbreddskorrektion\n0\nStörande objekt:\n" +
                                            ref + "\n1\nSkalskydd för störande objekt:\nSlut"));
    ASSERT_EQ(RunModule(dir), "");
    EXPECT_TRUE(dir.Has("frad.dat"));
    EXPECT_FALSE(dir.Has("fITU.dat"));
    EXPECT_TRUE(dir.Has("fkonst.dat"));
}

TEST(Module, RepeatedTransmitterFrequencyMovesTheEarlierRowDown) {
    const yrlarad::Curve c =
        yrlarad::ParseTransmitter("* t\n0 0 0\n1e6 1 1\n2e6 2 1\n2e6 3 1\n2e6 4 1\n", "t.sre");
    ASSERT_EQ(c.size(), 4);
    // The last of the equal rows keeps its frequency and the one before it moves down by one part
    // in 1e12, about 2e-6 Hz at 2 MHz. The first of the three must go lower still, to stay in
    // ascending order, but by less than three such parts.
    EXPECT_EQ(c.f[3], 2e6);
    EXPECT_EQ(c.f[2], 2e6 * (1 - 1e-12));
    EXPECT_LT(c.f[1], c.f[2]);
    EXPECT_GT(c.f[1], 2e6 * (1 - 3e-12));
    EXPECT_EQ(c.v[3], 4);
}

TEST(Module, FailuresNameTheirFileAndLeaveNoResult) {
    const std::string sre = "0 0 0\n1e6 1 1\n2e6 1 1\n";
    const std::string rad = "1e9\n1000\n0.00025\n1\n";
    const std::string ref = "3 0 0\n1e6 1e-3 1\n2e6 1e-3 1\n";
    const std::string skal = "Skalskydd:\n";
    const std::string rx = "Skalskydd för radio:\nBandbreddskorrektion\n0\nStörande objekt:\n";
    const std::string obj = "\n1\nSkalskydd för störande objekt:\nSlut";
    const struct {
        const char* name;
        // An @ marks where the path of the environment file goes, because that path is known only
        // once the case has its own folder.
        std::string frad;
        std::string file, text; // one environment file
        std::vector<std::string> says;
    } cases[] = {
        {"unknown assessment", "ENG\nradiomottagning\n", "", "", {"frad.xxx, line 2"}},
        {"comma decimal", ReceptionFile("1e4 3,5 2e6", "40", rx + "@" + obj), "u.ref", ref,
         {"frad.xxx, line 4", "\"3,5\""}},
        {"grid too large", ReceptionFile("10 30e6 1e9", "40", rx + "@" + obj), "u.ref", ref,
         {"bandwidth 10 Hz", "fmin 3e+07 Hz", "fmax 1e+09 Hz", "grid points"}},
        {"objects without bandwidth-correction block",
         ReceptionFile("1e4 1e6 2e6", "40", "Skalskydd för radio:\nStörande objekt:\n@" + obj),
         "u.ref", ref, {"frad.xxx, line 10", "shielding block", "\"Störande objekt:\""}},
        {"bandwidth needed",
         ReceptionFile("1e4 1e6 2e6", "40",
                       "Skalskydd för radio:\nBandbreddskorrektion\n1\nStörande objekt:\n@" + obj),
         "u.ref", "3 0 0\n1e6 1e-3\n2e6 1e-3\n", {"u.ref, line 2", "measuring bandwidth"}},
        {"line budget", ImmunityFile("radar\n0\n@\n" + skal), "r.rad", rad,
         {"frad.xxx, line 6", "radar line budget"}},
        {"duty cycle", ImmunityFile("radar\n200\n@\n" + skal), "r.rad", "1e9\n1000\n0.002\n1\n",
         {"r.rad", "duty cycle"}},
        {"repetition frequency", ImmunityFile("radar\n200\n@\n" + skal), "r.rad",
         "* r\n1e9\n0\n1e-6\n1\n", {"r.rad", "repetition frequency"}},
        {"descending transmitter", ImmunityFile("@\nradar\n" + skal), "t.sre",
         "*\n0 0 0\n2e6 1 1\n1e6 1 1\n", {"t.sre, line 4", "ascend"}},
        {"missing transmitter", ImmunityFile("@\nradar\n" + skal), "", "", {"cannot be read"}},
        {"shield type", ImmunityFile("@\nradar\n" + skal + "3\n4 5\n1 1\n1 1\n"), "t.sre", sre,
         {"frad.xxx, line 9", "shield type 4"}},
        {"block beyond the file", ImmunityFile("@\nradar\n" + skal + "9\n3 0\n"), "t.sre", sre,
         {"frad.xxx, line 8", "9 rows"}},
        {"descending shield table", ImmunityFile("@\nradar\n" + skal + "3\n3 0\n1e7 20\n1e6 20\n"),
         "t.sre", sre, {"frad.xxx, line 11", "ascend"}},
        {"ends early", "ENG\nT\nMiljö i yttre zon:\nradio\n", "", "", {"frad.xxx", "ends"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        // The stale files make the last check meaningful: a refused definition must also remove
        // the results of an earlier run, or a later reader could take them for new ones.
        for (const char* r : kResults)
            dir.Write(r, "stale");
        std::string frad = c.frad;
        // With a file, @ becomes the path of the copy just written. Without one, it becomes
        // none.sre, which is never created, and this gives the missing transmitter case.
        // Definitions without an @ stay as they are.
        if (!c.file.empty())
            frad.replace(frad.find('@'), 1, dir.Write(c.file, c.text));
        else if (frad.find('@') != std::string::npos)
            frad.replace(frad.find('@'), 1, (dir.Path() / "none.sre").string());
        dir.Write("frad.xxx", frad);
        const std::string error = RunModule(dir);
        ASSERT_NE(error, "");
        for (const std::string& s : c.says)
            EXPECT_NE(error.find(s), std::string::npos) << error;
        for (const char* r : kResults)
            EXPECT_FALSE(dir.Has(r)) << r;
    }
}

} // namespace
