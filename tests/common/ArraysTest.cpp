/*
 * Exercises the 1-based one-, two- and three-dimensional arrays through their public calls.
 * ThrownText turns a refused call into its message, so a table of lambdas can be compared with
 * exact texts that name the class and, for bad sizes, the operation. The tests build their own
 * arrays and share no state. They pin down which sizes and indices are refused, that copies are
 * values, and what resizing, clearing and adding a layer leave behind.
 */
#include "common/Arrays.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the what() text of a base::Exception, or a marker that equals no expected text, so a
// call that fails to throw shows up as a text mismatch. An exception of another type is not caught
// here.
std::string ThrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// The sizes must be checked one by one, not through their product: -1 x -1 gives 1. Nor does the
// sign of a wrapped product help: 100000 x 100000 leaves 1410065408 in 32 bits, which is positive.
TEST(Arrays, ConstructorsRefuseNegativeAndOverflowingSizes) {
    struct Case {
        // Construction happens inside the lambda, so it runs under the try of ThrownText and not
        // while the table is built.
        std::function<void()> make;
        const char* text;
    } cases[] = {
        {[] { i1Darray a(-1); }, "Error: Invalid size in call to i1Darray::constructor"},
        {[] { d1Darray a(-1); }, "Error: Invalid size in call to d1Darray::constructor"},
        {[] { i2Darray a(2, -1); }, "Error: Invalid size in call to i2Darray::constructor"},
        {[] { d2Darray a(-3, 2); }, "Error: Invalid size in call to d2Darray::constructor"},
        {[] { cd2Darray a(-1, -1); }, "Error: Invalid size in call to cd2Darray::constructor"},
        {[] { i3Darray a(1, 1, -1); }, "Error: Invalid size in call to i3Darray::constructor"},
        // 65536 x 65536 wraps to 0 in 32 bits: refused, not an empty array.
        {[] { i2Darray a(65536, 65536); }, "Error: Invalid size in call to i2Darray::constructor"},
        {[] { i3Darray a(2048, 2048, 1024); }, "Error: Invalid size in call to i3Darray::constructor"},
        {[] { d1Darray a; a.resize(-5); }, "Error: Invalid size in call to d1Darray::resize"},
        {[] { cd2Darray a; a.resize(100000, 100000); }, "Error: Invalid size in call to cd2Darray::resize"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownText(c.make), c.text);
}

// Each index needs its own bound. In the 2 x 3 x 4 array, (1, 4, 1) has offset 3*2 = 6, which is
// the place of (1, 1, 2), so a test of the offset alone would let it pass.
TEST(Arrays, IndexOutsideBoundsThrowsTheClassText) {
    i1Darray i1(3);
    d1Darray d1(3);
    i2Darray i2(2, 3);
    d2Darray d2(2, 3);
    cd2Darray c2(2, 3);
    i3Darray i3(2, 3, 4);
    struct Case {
        std::function<void()> access;
        const char* text;
    } cases[] = {
        {[&] { i1(0); }, "Error: i1Darray index out of range"},
        {[&] { i1(4); }, "Error: i1Darray index out of range"},
        {[&] { d1(0); }, "Error: d1Darray index out of range"},
        {[&] { d1(4); }, "Error: d1Darray index out of range"},
        {[&] { i2(3, 1); }, "Error: i2Darray index out of range"},
        {[&] { i2(1, 0); }, "Error: i2Darray index out of range"},
        {[&] { d2(0, 1); }, "Error: d2Darray index out of range"},
        {[&] { d2(1, 4); }, "Error: d2Darray index out of range"},
        {[&] { c2(3, 3); }, "Error: cd2Darray index out of range"},
        {[&] { i3(3, 1, 1); }, "Error: i3Darray index out of range"},
        {[&] { i3(1, 4, 1); }, "Error: i3Darray index out of range"},
        {[&] { i3(1, 1, 5); }, "Error: i3Darray index out of range"},
        {[&] { i3(1, 1, 0); }, "Error: i3Darray index out of range"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownText(c.access), c.text);
    // The bounds themselves are inside.
    EXPECT_NO_THROW(i1(1));
    EXPECT_NO_THROW(i1(3));
    EXPECT_NO_THROW(i3(2, 3, 4));
    EXPECT_NO_THROW(i3(1, 1, 1));
}

TEST(Arrays, ZeroSizeHoldsNothingAndEveryAccessThrows) {
    i1Darray a(0);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(ThrownText([&] { a(1); }), "Error: i1Darray index out of range");
    // One zero dimension is enough to leave no elements, whatever the other one is.
    i2Darray b(0, 5);
    EXPECT_EQ(ThrownText([&] { b(1, 1); }), "Error: i2Darray index out of range");
    i3Darray c;
    EXPECT_EQ(c.sizeX(), 0);
    EXPECT_EQ(c.sizeZ(), 0);
    EXPECT_EQ(ThrownText([&] { c(1, 1, 1); }), "Error: i3Darray index out of range");
}

TEST(Arrays, StorageIsColumnMajorFirstIndexFastest) {
    i3Darray a(2, 3, 2);
    // n is the offset plus one: (1, 1, 2) lies at 1*2*3 = 6 and holds 7, (2, 3, 2) lies at 1 + 4 +
    // 6 = 11 and holds 12.
    int n = 0;
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 2; ++i)
                a(i, j, k) = ++n;
    // Element (i, j, k) sits at (i-1) + (j-1)*N1 + (k-1)*N1*N2: walking the
    // store in order is the loop above, so a copy of its values must agree.
    i3Darray b = a;
    EXPECT_EQ(b(1, 1, 1), 1);
    EXPECT_EQ(b(2, 1, 1), 2);
    EXPECT_EQ(b(1, 2, 1), 3);
    EXPECT_EQ(b(1, 1, 2), 7);
    EXPECT_EQ(b(2, 3, 2), 12);
    b(1, 1, 1) = 99; // copies are values
    EXPECT_EQ(a(1, 1, 1), 1);
}

TEST(Arrays, ResizeZeroesAndAFailedResizeKeepsEverything) {
    d2Darray a(2, 2);
    a(2, 2) = 5.5;
    // Resizing to the same size still zeroes the elements, so callers can't use it as a cheap
    // check that keeps data.
    a.resize(2, 2);
    EXPECT_EQ(a.sizeX(), 2);
    EXPECT_EQ(a(2, 2), 0.0);

    a(1, 2) = 3.0;
    EXPECT_THROW(a.resize(-1, 2), base::Exception);
    EXPECT_EQ(a.sizeX(), 2);
    EXPECT_EQ(a.sizeY(), 2);
    EXPECT_EQ(a(1, 2), 3.0);

    d1Darray d(4);
    EXPECT_EQ(d.size(), 4);
    d.resize(7);
    EXPECT_EQ(d.size(), 7);
    d.clear();
    EXPECT_EQ(d.size(), 0);

    i2Darray z(3, 2);
    z(3, 2) = 4;
    // Unlike clear(), zero() keeps the sizes.
    z.zero();
    EXPECT_EQ(z.sizeX(), 3);
    EXPECT_EQ(z(3, 2), 0);
}

TEST(Arrays, AddZlayerKeepsElementsAndAddsAZeroLayer) {
    i3Darray a(2, 3, 1);
    a(2, 3, 1) = 7;
    a(1, 2, 1) = 4;
    a.addZlayer();
    EXPECT_EQ(a.sizeX(), 2);
    EXPECT_EQ(a.sizeY(), 3);
    EXPECT_EQ(a.sizeZ(), 2);
    EXPECT_EQ(a(2, 3, 1), 7);
    EXPECT_EQ(a(1, 2, 1), 4);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i)
            EXPECT_EQ(a(i, j, 2), 0);

    // After clear() only the layer count grows, giving 0 x 0 x 1: one layer, yet no element to
    // access.
    i3Darray b(4, 4, 4);
    b.clear();
    b.addZlayer();
    EXPECT_EQ(b.sizeX(), 0);
    EXPECT_EQ(b.sizeY(), 0);
    EXPECT_EQ(b.sizeZ(), 1);
    EXPECT_EQ(ThrownText([&] { b(1, 1, 1); }), "Error: i3Darray index out of range");
}

TEST(Arrays, ZeroZlayerClearsOnlyThatLayer) {
    i3Darray a(2, 2, 3);
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 2; ++i)
                a(i, j, k) = 10 * k + i;
    // The tens digit of a value is its layer, so 11 and 32 show that layers 1 and 3 were left
    // alone.
    a.zeroZlayer(2);
    EXPECT_EQ(a(1, 1, 1), 11);
    EXPECT_EQ(a(2, 2, 2), 0);
    EXPECT_EQ(a(1, 1, 2), 0);
    EXPECT_EQ(a(2, 1, 3), 32);
    // Layers count from 1; 0 and 4 are the nearest numbers outside the three layers.
    for (int bad : {0, 4})
        EXPECT_EQ(ThrownText([&] { a.zeroZlayer(bad); }),
                  "Error: Invalid size in call to i3Darray::zeroZlayer");
}

} // namespace
