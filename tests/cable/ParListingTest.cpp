// The listing of computed cable parameters: number format, section layout
// and the conductor names of each row.
#include "cable/ParListing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParListing, ExponentForm) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {299792458, 4, "2.998E+08"}, {1.234e-10, 2, "1.2E-10"}, {-1.5e-7, 2, "-1.5E-07"},
        {0, 3, "0.00E+00"},          {1e100, 2, "1.0E+100"},    {50, 1, "5E+01"},
        {1.0 / 3, 18, "3.33333333333333315E-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cable::ExponentNumber(c.value, c.digits), c.text) << c.value;
}

cable::CableParResults OneByOne() {
    cable::CableParResults r;
    r.Ct = Eigen::MatrixXd::Constant(1, 1, 5e-11);
    r.Lt = Eigen::MatrixXd::Constant(1, 1, 2.5e-7);
    r.Z = Eigen::MatrixXd::Constant(1, 1, 50);
    r.v = Eigen::VectorXd::Constant(1, 299792458);
    r.Cdel = r.Ct;
    r.Zdel = r.Z;
    return r;
}

TEST(ParListing, OneConductorGivesOneRowInEachSection) {
    const std::vector<std::string> lines = cable::CableParListing(OneByOne(), {"L1"}, 3);
    const std::vector<std::string> expected{
        "Capacitance per unit length [F/m]:",
        " 5.000E-11  (L1)",
        "",
        "Inductance per unit length [H/m]:",
        " 2.500E-07   (L1)",
        "",
        "Characteristic impedance (without losses) [ohm]:",
        " 5.000E+01   (L1)",
        "",
        "Mode velocity [m/s]:",
        " 2.998E+08",
        "",
        "Partial capacitance per unit length [F/m]:",
        " 5.000E-11   (L1)",
        "",
        "Partial impedance (without losses) [ohm]:",
        " 5.000E+01   (L1)",
    };
    EXPECT_EQ(lines, expected);
}

// Capacitance values keep one width: a blank stands where a sign would.
TEST(ParListing, CapacitanceColumnsAlignOverSigns) {
    cable::CableParResults r = OneByOne();
    r.Ct.resize(2, 2);
    r.Ct << 5e-11, -1e-11, -1e-11, 6e-11;
    r.Lt = r.Z = r.Cdel = r.Zdel = Eigen::MatrixXd::Zero(2, 2);
    r.v = Eigen::VectorXd::Zero(2);
    const std::vector<std::string> lines = cable::CableParListing(r, {"a", "b"}, 1);
    EXPECT_EQ(lines[1], " 5.0E-11 -1.0E-11  (a)");
    EXPECT_EQ(lines[2], "-1.0E-11  6.0E-11  (b)");
}

TEST(ParListing, RowsAreNamedByTheTopologyRowThatClaimsThem) {
    // Column 3 of each topology row is that conductor's row in the results.
    Eigen::MatrixXd topology(3, 5);
    topology << 0, 0, 2, 3, 1, //
        0, 0, 3, 1, 1,         //
        0, 0, 1, 2, 1;
    EXPECT_EQ(cable::ResultRowNames(topology, {"W1", "S1", "SK1"}, 3),
              (std::vector<std::string>{"SK1", "W1", "S1"}));
    // A result row no topology row claims, and a claim beyond the results.
    topology(2, 2) = 7;
    EXPECT_EQ(cable::ResultRowNames(topology, {"W1", "S1", "SK1"}, 3),
              (std::vector<std::string>{"?", "W1", "S1"}));
}

} // namespace
