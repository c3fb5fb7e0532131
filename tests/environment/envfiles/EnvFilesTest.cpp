// The seven environment file kinds: written, read back and written again to
// the same bytes; the readers' edge cases; the field module reads the same
// numbers from what the editors write.
#include "environment/envfiles/EnvFiles.h"
#include "environment/yrlarad/Definition.h"
#include "tests/environment/envfiles/fuzz/EnvCheck.h"
#include "tests/support/LastLineCases.h"
#include "tests/support/ReplayFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>

namespace {

using namespace envfiles;

// Each kind: its text, read, written again.
std::string Again(std::string_view ext, const std::string& text) {
    // Only the data is passed on, not whether the reader refused the text, so a refused text would
    // be rewritten from what was read before the stop. An unlisted extension ends up as
    // background.
    if (ext == ".sre")
        return TransmitterText(ParseTransmitter(text));
    if (ext == ".rae")
        return ReceiverText(ParseReceiver(text).data);
    if (ext == ".ref")
        return CurveText(ParseCurve(text, true).data, true);
    if (ext == ".rsf")
        return CurveText(ParseCurve(text, false).data, false);
    if (ext == ".ask")
        return LightningText(ParseLightning(text).data);
    if (ext == ".rad")
        return RadarText(ParseRadar(text).data);
    return BackgroundText(ParseBackground(text).data);
}

TEST(EnvFiles, EachKindWritesReadsAndWritesTheSameBytes) {
    // A note this long shows that the notes are neither cut nor wrapped on the way through.
    const std::string note300(300, 'n');
    // The writer puts one star before each note and the reader takes one off, so "*starred" is
    // stored as "**starred" and an empty note as a lone star.
    const Notes notes{"plain note", "*starred", "", note300};
    // 123456700 is written with six significant digits as 1.23457e+08. The number read back
    // therefore differs from this one, which is why the test compares texts and not data.
    TransmitterData sre{notes, {{123.4567 * 1e6, 2.5}, {1.5e8, 0.1}}};
    ReceiverData rae{notes, 1e6, 3e7, 1e4, 20};
    CurveData ref{notes, 3, {{3e7, LevelToField(120), 1.2e5}}};
    CurveData rsf{notes, 0, {{1e6, 10}, {1e8, 3}}};
    LightningData ask{notes, 5e4, 1.2e-6, 5e-5, 130, 1.2e-6, 5e-5};
    // Half a percent of the 1 ms period at 1000 Hz is 5e-6 s, the third number expected for .rad
    // below.
    RadarData rad{notes, 3e9, 1000, PulseSeconds(0.5, 1000), 200};
    BackgroundData itu{notes, 80, 30, 1e6, 1e8};
    struct Case {
        const char* ext;
        std::string text;
        const char* expectedData; // the lines after the notes
    };
    const Case cases[] = {
        {".sre", TransmitterText(sre), "0 0 0\n1.23457e+08 2.5 1\n1.5e+08 0.1 1\n"},
        {".rae", ReceiverText(rae), "1e+06\n3e+07\n10000\n20\n"},
        {".ref", CurveText(ref, true), "3 0 0\n3e+07 1 120000\n"},
        {".rsf", CurveText(rsf, false), "1e+06 10\n1e+08 3\n"},
        {".ask", LightningText(ask), "50000\n1.2e-06\n5e-05\n130\n1.2e-06\n5e-05\n"},
        {".rad", RadarText(rad), "3e+09\n1000\n5e-06\n200\n"},
        {".itu", BackgroundText(itu), "80\n30\n1e+06\n1e+08\n"},
    };
    const std::string noteLines = "*plain note\n**starred\n*\n*" + note300 + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        EXPECT_EQ(c.text, noteLines + c.expectedData);
        // The first writing may round; from then on reading and writing must change nothing.
        EXPECT_EQ(Again(c.ext, c.text), c.text);
        // CR LF reads as LF.
        std::string crlf;
        for (char ch : c.text)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(Again(c.ext, crlf), c.text);
    }
    // The stars and the empty note must also come back as they were given, which equal texts alone
    // would not prove.
    EXPECT_EQ(ParseTransmitter(TransmitterText(sre)).notes, notes);
    EXPECT_EQ(ParseRadar(RadarText(rad)).data.tau, 5e-6);
}

TEST(EnvFiles, EmissionLevelsAndDistance) {
    // 120 dBµV/m is 1 V/m: 10^(120/20) µV/m.
    EXPECT_NEAR(LevelToField(120), 1, 1e-15);
    EXPECT_NEAR(FieldToLevel(1), 120, 1e-12);
    // A new page: distance 0 and no points.
    EXPECT_EQ(CurveText(CurveData{}, true), "0 0 0\n");
    // The last argument is the distance the page already has. The explicit line "0 0 0" replaces
    // the 7 with 0, whereas the text without such a line below leaves it at 7.
    const CurveRead back = ParseCurve("0 0 0\n", true, 7);
    EXPECT_EQ(back.outcome, CurveOutcome::Ok);
    EXPECT_EQ(back.data.distance, 0);
    // A first line whose second number is not 0 is a point; the page keeps its distance.
    const CurveRead noDistance = ParseCurve("*n\n30000000 1 120000\n", true, 7);
    ASSERT_EQ(noDistance.data.points.size(), 1u);
    EXPECT_EQ(noDistance.data.distance, 7);
    EXPECT_EQ(noDistance.data.points[0].f, 3e7);
    // Both decimal marks, blank lines skipped.
    const CurveRead comma = ParseCurve("1e6 2,5\n\n2e6 0.5\n", false);
    ASSERT_EQ(comma.outcome, CurveOutcome::Ok);
    ASSERT_EQ(comma.data.points.size(), 2u);
    EXPECT_EQ(comma.data.points[0].E, 2.5);
}

// A wrong column layout refuses the whole text with no points. A field that is no number stops the
// reading there but keeps the points before it: with "abc" on the third line two remain, and 4e6
// after it is not read. A star line after the first point counts as data, not as a note.
TEST(EnvFiles, CurveReaderRefusals) {
    struct Case {
        const char* text;
        bool emission;
        CurveOutcome outcome;
        size_t points;
    };
    const Case cases[] = {
        {"1e6 2 3\n", false, CurveOutcome::WrongFormat, 0}, // 3 columns where 2 belong
        {"1e6 2\n", true, CurveOutcome::WrongFormat, 0},
        {"*only notes\n", false, CurveOutcome::WrongFormat, 0},
        {"1e6 2\n1e6 2 3\n", false, CurveOutcome::WrongFormat, 0}, // rows unlike
        {"1e6 2\n2e6 3\nabc\n4e6 5\n", false, CurveOutcome::NotANumber, 2},
        {"1e6 2\n*mid 3\n", false, CurveOutcome::NotANumber, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CurveRead r = ParseCurve(c.text, c.emission);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.data.points.size(), c.points);
    }
    EXPECT_EQ(ParseCurve("1e6 2\nabc\n", false).stop, "'abc' is not a valid floating point value");
}

// Every kind without its last line end, as hand-made files end: whole, it
// reads as the ended file does; a number short or a field that is no number
// in its last line, it is refused at that line.
TEST(EnvFiles, LastLineWithoutItsLineEnd) {
    // The readers report refusals in different ways; this common form lets one loop test them all.
    struct Outcome {
        bool read = false;
        size_t line = 0; // where a refusal stops
    };
    const auto numbers = [](const auto& r) { return Outcome{r.ok, r.line}; };
    const auto curve = [](const CurveRead& r) {
        // Only the Cut outcome carries a line. Any other refusal gives 0 here, so it cannot pass
        // for a stop at the last line.
        return Outcome{r.outcome == CurveOutcome::Ok, r.outcome == CurveOutcome::Cut ? r.cut : 0};
    };
    // Each text is already in the form the writers produce, so that rewriting a readable variant
    // can be compared with it directly.
    const struct {
        const char* ext;
        std::string whole;
        std::function<Outcome(const std::string&)> read;
    } kinds[] = {
        {".sre", "*tx\n0 0 0\n1e+06 10 1\n1e+07 5 1\n",
         [](const std::string& t) {
             const TransmitterRead r = ReadTransmitter(t);
             return Outcome{!r.cut, r.cut.value_or(0)};
         }},
        {".ref", "*e\n10 0 0\n1e+06 4e-05 9000\n1e+07 3e-05 9000\n",
         [&](const std::string& t) { return curve(ParseCurve(t, true)); }},
        {".rsf", "*s\n1e+06 10\n1e+07 3\n",
         [&](const std::string& t) { return curve(ParseCurve(t, false)); }},
        {".ask", "*Lightning at 10m distance\n50000\n1.2e-06\n5e-05\n130\n1.2e-06\n5e-05\n",
         [&](const std::string& t) { return numbers(ParseLightning(t)); }},
        {".rae", "*rx\n1e+08\n2e+08\n120000\n30\n",
         [&](const std::string& t) { return numbers(ParseReceiver(t)); }},
        {".rad", "*radar\n3e+09\n1000\n1e-06\n200\n",
         [&](const std::string& t) { return numbers(ParseRadar(t)); }},
        {".itu", "*city\n76.8\n27.7\n300000\n2.5e+08\n",
         [&](const std::string& t) { return numbers(ParseBackground(t)); }},
    };
    for (const auto& k : kinds) {
        // The unshortened text must be readable first, otherwise a refusal below would say nothing
        // about the last line.
        ASSERT_TRUE(k.read(k.whole).read) << k.ext;
        for (const lastline::Case& c : lastline::Cases(k.whole)) {
            SCOPED_TRACE(std::string(k.ext) + " " + c.kind + ": " + c.text);
            const Outcome o = k.read(c.text);
            EXPECT_EQ(o.read, c.expect == lastline::Expect::Reads);
            // A text that reads must lose no number, so writing it again gives the whole file back
            // with its line end restored. One that is refused must name the last line.
            if (o.read)
                EXPECT_EQ(Again(k.ext, c.text), k.whole);
            else
                EXPECT_EQ(o.line, lastline::LastLine(k.whole));
        }
    }
}

// This is the opposite of the curve reader, which accepts "2,5". Here the comma ends the number,
// and what follows it is not taken as a decimal part.
TEST(EnvFiles, NumberFilesTakeOnlyTheDecimalPoint) {
    // The radio transmitter, receiver and lightning readers take "." only.
    EXPECT_TRUE(ParseTransmitter("0 0 0\n1e6 1,5 1\n").points.empty());
    const auto rae = ParseReceiver("1e6\n1,5e7\n1e4\n20\n");
    EXPECT_FALSE(rae.ok);
    // The count tells how many numbers were read before the stop: the first line is good and the
    // second has the comma.
    EXPECT_EQ(rae.count, 1);
    EXPECT_FALSE(ParseLightning("1,5\n1\n1\n1\n1\n1\n").ok);
    // The rest of a number's line is skipped; a missing line fails.
    const auto rad = ParseRadar("*r\n3e9 carrier\n1000\t fp\n1e-6\n200\n");
    EXPECT_TRUE(rad.ok);
    EXPECT_EQ(rad.data.fp, 1000);
    const auto itu = ParseBackground("80\n30\n1e6\n");
    EXPECT_FALSE(itu.ok);
    EXPECT_EQ(itu.count, 3);
    // The values read before the missing line stay in the data even though ok is false, so a
    // caller has to look at ok first.
    EXPECT_EQ(itu.data.fmin, 1e6);
}

TEST(EnvFiles, TransmitterReaderTakesNumbersThreeAtATime) {
    // The data part's lines do not matter; a partial point or a word ends it.
    const TransmitterData d = ParseTransmitter("*a\n0 0 0 1e6\n2 1 2e6 3\n1 3e6 4 1 x 5\n");
    // After the three zeros the numbers group as 1e6 2 1, 2e6 3 1 and 3e6 4 1, whatever the line
    // breaks. The word x then ends the reading, and the 5 after it is ignored.
    ASSERT_EQ(d.points.size(), 3u);
    EXPECT_EQ(d.points[2], (TransmitterPoint{3e6, 4}));
    EXPECT_TRUE(ParseTransmitter("*notes only\n0 0 0\n").points.empty());
    // The line of zeros is written even without points, and reading such a text gives an empty
    // list.
    EXPECT_EQ(TransmitterText(TransmitterData{{"n"}, {}}), "*n\n0 0 0\n");
}

TEST(EnvFiles, CommaLocaleStillWritesPoints) {
    // The name is copied because setlocale returns a pointer to storage that a later call may
    // overwrite.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "sv_SE.UTF-8"))
        GTEST_SKIP() << "no sv_SE locale";
    const std::string sre = TransmitterText({{}, {{1.5e8, 2.5}}});
    const std::string rae = ReceiverText({{}, 1e6, 3e7, 1e4, 20.5});
    // The locale belongs to the whole process, so it is put back before the checks; both texts
    // have already been made under the comma locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(sre, "0 0 0\n1.5e+08 2.5 1\n");
    EXPECT_EQ(rae, "1e+06\n3e+07\n10000\n20.5\n");
}

// The editors and the field module have separate readers for these files, so a change to a writer
// must suit both. This test ties the two together.
TEST(EnvFiles, TheFieldModuleReadsTheSameNumbers) {
    const TransmitterData sre{{"n"}, {{1e6, 1}, {1e8, 0.5}}};
    const yrlarad::Curve tx = yrlarad::ParseTransmitter(TransmitterText(sre), "t.sre");
    ASSERT_EQ(tx.size(), 2);
    EXPECT_EQ(tx.f[1], 1e8);
    EXPECT_EQ(tx.v[1], 0.5);

    const CurveData ref{{"n"}, 3, {{1e6, 0.01, 1e5}, {2e6, 0.02, 1e5}}};
    const yrlarad::Curve em = yrlarad::ParseEmission(CurveText(ref, true), "e.ref", 0);
    ASSERT_EQ(em.size(), 2);
    EXPECT_EQ(em.f[1], 2e6);
    // The module's curve does not hold the field as stored: 0.02 at the distance 3 becomes 0.06.
    EXPECT_DOUBLE_EQ(em.v[1], 0.02 * 3); // field times measuring distance

    const RadarData rad{{"n"}, 3e9, 1000, 1e-6, 200};
    const yrlarad::Radar r = yrlarad::ParseRadar(RadarText(rad), "r.rad");
    EXPECT_EQ(r.fB, 3e9);
    EXPECT_EQ(r.fP, 1000);
    EXPECT_EQ(r.tau, 1e-6);
    EXPECT_EQ(r.A, 200);

    const BackgroundData itu{{"n"}, 80, 30, 1e6, 1e8};
    const yrlarad::Background g = yrlarad::ParseBackground(BackgroundText(itu), "b.itu");
    EXPECT_EQ(g.c, 80);
    EXPECT_EQ(g.d, 30);
}

TEST(EnvFiles, WriteReadFileAndNames) {
    TempDir dir;
    const auto file = dir.path() / "a b.rae";
    // WriteText returns an empty string on success, so a failure shows its text in the test
    // output.
    ASSERT_EQ(WriteText(file, "1\n"), "");
    EXPECT_EQ(ReadText(file), "1\n");
    EXPECT_TRUE(FileOpens(file.string()));
    // "Not defined" is what the zones store for no file, and here it is treated as a path that
    // does not open.
    EXPECT_FALSE(FileOpens("Not defined"));
    EXPECT_FALSE(FileOpens(dir.path().string())); // a folder is no file
    EXPECT_FALSE(ReadText(dir.path() / "missing"));
    // The dot in the folder name y.d must not be taken for the start of the extension.
    EXPECT_EQ(BaseName("/x/y.d/Business.itu"), "Business");
    EXPECT_EQ(NamePart("/x/y.d/Business.itu"), "Business.itu");
}

TEST(EnvFiles, FuzzSeedsAndFoundInputsReplay) {
    const std::filesystem::path root =
        std::filesystem::path(YRLA_SOURCE_DIR) / "tests/environment/envfiles/fuzz/seeds";
    for (const char* ext : {"sre", "rae", "ref", "rsf", "ask", "rad", "itu"}) {
        const auto files = testsupport::FilesIn(root / ext);
        // A missing or misspelt seed folder would otherwise let the test pass without checking a
        // file.
        ASSERT_FALSE(files.empty()) << ext;
        for (const auto& file : files) {
            SCOPED_TRACE(file.string());
            const auto text = ReadText(file);
            ASSERT_TRUE(text);
            EXPECT_EQ(envcheck::Check(ext, *text), "");
            // rfind with position 0 tests whether the name starts with "example". Those files must
            // also survive rewriting byte for byte; the .rsf example is not in the writer's form,
            // so its expected text is spelt out.
            if (file.filename().string().rfind("example", 0) == 0) {
                size_t notes = 0;
                EXPECT_EQ(envcheck::Rewrite(ext, *text, notes),
                          std::string(ext) == "rsf" ? "*Susceptibility\n1e+06 10\n1e+08 3\n"
                                                    : *text);
            }
        }
    }
}

} // namespace
