// Generator lines of a port circuit in words.
#include "model/SourceText.h"

#include <gtest/gtest.h>

namespace {

// The waveform code is the sixth field, followed by the amplitude, three parameters, a 0, the
// repetition frequency and a file path. The decimal comma in 3,5e-9 is there to show that it comes
// out as a point, and the folders in the path to show that the file name alone is kept.
std::string Line(const std::string& code) {
    return "V 1 1 1 2 " + code + " 5 1e-9 2e-9 3,5e-9 0 1000 'C:\\data\\pulse.tdt";
}

TEST(SourceText, DescriptionOfEveryWaveformCode) {
    struct Case {
        const char* code;
        const char* text;
    } const cases[] = {
        {"0", "Trapezoid, 5 V, ta=1e-9, tb=2e-9, tc=3.5e-9, frep=1000 Hz"},
        {"1", "DEXP, 5 V, tr=1e-9, tw=2e-9, frep=1000 Hz"},
        {"2", "QEXP, 5 V, tr=1e-9, tw=2e-9, frep=1000 Hz"},
        {"3", "DSIN, 5 V, f=1e-9, Q=2e-9, frep=1000 Hz"},
        {"4", "DCOS, 5 V, f=1e-9, Q=2e-9, frep=1000 Hz"},
        {"5", "Gauss, 5 V, tw=1e-9, frep=1000 Hz"},
        {"6", "DGausss, 5 V, tw=1e-9, frep=1000 Hz"},
        {"7", "Dirac, 5 V, frep=1000 Hz"},
        {"8", "Step, 5 V"},
        {"9", "COS, 5 V, f=1e-9 Hz"},
        {"10", "PM"},
        {"11", "AM"},
        {"12", "FM"},
        {"13", "DC, 5 V"},
        {"14", "SSIN, 5 V, f=1e-9 - 2e-9 Hz"},
        {"15", "TDAT, pulse.tdt"},
        {"16", "FDAT, pulse.tdt"},
        {"17", "-"},
        {"-1", "-"},
        {"03", "-"}, // compared as text
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeSource({Line(c.code)}, 'V', 1), c.text) << c.code;
}

TEST(SourceText, SsinExampleAndCurrentUnit) {
    const TextList lines{"V 1 1 1 2 14 2 1e6 2e6", "i 3 1 3 2 13 0,5"};
    EXPECT_EQ(DescribeSource(lines, 'V', 1), "SSIN, 2 V, f=1e6 - 2e6 Hz");
    EXPECT_EQ(DescribeSource(lines, 'I', 1), "DC, 0.5 A");
    // The last argument counts the generators of the asked kind from 1 and is not the number in
    // the line: the line "i 3" is current source 1, and there is no second.
    EXPECT_EQ(DescribeSource(lines, 'I', 2), "");
    // A short line reads its missing fields as empty.
    EXPECT_EQ(DescribeSource({"V 1 1 1 2 13"}, 'V', 1), "DC,  V");
}

TEST(SourceText, CountsGeneratorsOfEitherCase) {
    // The lower-case v after a blank counts; the R line, the empty line and the A line do not.
    const TextList lines{"V 1 1 1 2 13 1", "R 1 1 2 1 50", " v 2 1 2 2 8 1", "I 4 1 4 2 13 1", "",
                         "A 1 1"};
    int v = -1, i = -1;
    EXPECT_TRUE(CountSources(lines, v, i));
    EXPECT_EQ(v, 2);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(DescribeSource(lines, 'V', 2), "Step, 1 V");
    EXPECT_FALSE(CountSources({"R 1 1 2 1 50"}, v, i));
    // The counts 2 and 1 from the call before must be reset even when nothing is found.
    EXPECT_EQ(v + i, 0);
}

} // namespace
