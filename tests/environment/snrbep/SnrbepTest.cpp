// SNR (amplitude ratio, SNR² = Eb/N0) against bit-error probability, checked
// against the textbook closed forms.
#include "environment/snrbep/Snrbep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using snrbep::snrbep;

constexpr int kMsk = 1, kDpsk = 2, kBpsk = 3;
constexpr int kToBep = 1, kToSnr = 2;

double One(double x, int modtyp, int direction) {
    return snrbep(Eigen::MatrixXd::Constant(1, 1, x), modtyp, direction)(0, 0);
}

// Divided by 20, not 10, because the SNR is an amplitude ratio: 10 dB gives 3.162, whose square is
// Eb/N0 = 10.
double FromDb(double dB) { return std::pow(10.0, dB / 20); }
double ToDb(double snr) { return 20 * std::log10(snr); }

// erfc(x) for large x by its asymptotic series (Abramowitz & Stegun 7.1.23).
double ErfcTail(double x) {
    // Each term is the one before times −(2m−1)/(2x²); for x = 10 they start −0.005, +0.000075.
    // The series diverges in the end, so eight terms serve only for large x.
    double sum = 1, term = 1;
    for (int m = 1; m <= 8; ++m) {
        term *= -(2.0 * m - 1) / (2 * x * x);
        sum += term;
    }
    return std::exp(-x * x) / (x * std::sqrt(3.141592653589793)) * sum;
}

TEST(Snrbep, TextbookValuesAtTenDecibelsEbN0) {
    // Eb/N0 = 10 dB: BPSK ½erfc(√10), MSK (differential) 2P(1−P), DPSK ½e^−10.
    const struct {
        int modtyp;
        double bep, dbFor1e5;
    } table[] = {{kBpsk, 3.8721e-6, 9.5879}, {kMsk, 7.7442e-6, 9.8926}, {kDpsk, 2.2700e-5, 10.3422}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.modtyp);
        // Compared as a ratio, since an absolute tolerance would say little at 1e-6; 2e-4 allows
        // for the rounded table values.
        EXPECT_NEAR(One(FromDb(10), row.modtyp, kToBep) / row.bep, 1, 2e-4);
        EXPECT_NEAR(ToDb(One(1e-5, row.modtyp, kToSnr)), row.dbFor1e5, 1e-4);
    }
}

TEST(Snrbep, SnrOneAndTheDomainEnds) {
    // By hand at SNR 1: ½·erfc(1) = 0.0786, 2·0.0786·0.9214 = 0.1449 and ½·e^−1 = 0.1839.
    EXPECT_NEAR(One(1, kBpsk, kToBep), 0.0786, 1e-4);
    EXPECT_NEAR(One(1, kMsk, kToBep), 0.1449, 1e-4);
    EXPECT_NEAR(One(1, kDpsk, kToBep), 0.1839, 1e-4);
    for (int m : {kMsk, kDpsk, kBpsk}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(One(0, m, kToBep), 0.5);
        EXPECT_EQ(One(0.5, m, kToSnr), 0);
        EXPECT_EQ(One(0, m, kToSnr), 1e17); // infinite SNR
        // NaN equals nothing, itself included, so it needs isnan.
        EXPECT_TRUE(std::isnan(One(0.6, m, kToSnr)));
        EXPECT_TRUE(std::isnan(One(-0.1, m, kToSnr)));
    }
    // An unknown modulation passes the values through.
    EXPECT_EQ(One(0.25, 4, kToBep), 0.25);
    EXPECT_EQ(One(0.25, 0, kToSnr), 0.25);
}

TEST(Snrbep, TinyProbabilitiesWithoutCancellation) {
    // At SNR 10, erf rounds to exactly 1 in a double, so computing 1 − erf would give 0. The
    // series gives a reference that does not rely on erfc.
    const double p = ErfcTail(10) / 2;
    EXPECT_NEAR(p, 1.0442e-45, 1e-49);
    EXPECT_NEAR(One(10, kBpsk, kToBep) / p, 1, 1e-10);
    EXPECT_NEAR(One(10, kMsk, kToBep) / (2 * p * (1 - p)), 1, 1e-10);
    EXPECT_NEAR(One(p, kBpsk, kToSnr), 10, 1e-9);
    EXPECT_NEAR(One(2 * p * (1 - p), kMsk, kToSnr), 10, 1e-9);
}

TEST(Snrbep, RoundTripsAndKeepsTheShape) {
    // The SNR runs from 0.01 to 10 in equal ratios. Far below that the BEP flattens out towards
    // 0.5 and its digits no longer fix the SNR to 1e-10.
    Eigen::MatrixXd snr(1, 100);
    for (int i = 0; i < 100; ++i)
        snr(0, i) = 0.01 * std::pow(1000.0, i / 99.0);
    for (int m : {kMsk, kDpsk, kBpsk}) {
        SCOPED_TRACE(m);
        const Eigen::MatrixXd bep = snrbep(snr, m, kToBep);
        ASSERT_EQ(bep.rows(), 1);
        ASSERT_EQ(bep.cols(), 100);
        const Eigen::MatrixXd back = snrbep(bep, m, kToSnr);
        for (int i = 0; i < 100; ++i)
            EXPECT_NEAR(back(0, i) / snr(0, i), 1, 1e-10) << snr(0, i);
    }
    // Unequal sides reveal a result that is transposed or flattened.
    const Eigen::MatrixXd block = Eigen::MatrixXd::Constant(3, 2, 1);
    const Eigen::MatrixXd out = snrbep(block, kDpsk, kToBep);
    EXPECT_EQ(out.rows(), 3);
    EXPECT_EQ(out.cols(), 2);
}

} // namespace
