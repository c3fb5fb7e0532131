// Connection lines, names and counts of a port's description, the cable ends
// on a port or junction, and fitting a connection table.
#include "model/PortConnections.h"

#include "Fixture.h"

#include <gtest/gtest.h>

namespace {

senhet CableWith(int wires) {
    senhet s;
    s.WireCount = wires;
    return s;
}

// A cable from unit port (unit, port 1-based) to junction j.
senhet PortToJunction(const char* name, int wires, int unit, int port, int j) {
    senhet s = CableWith(wires);
    s.Name = name;
    s.Owner1 = unit;
    s.Port1 = port;
    s.OnZone2 = true;
    s.AtJunction2 = true;
    s.Junction2 = j;
    return s;
}

TEST(PortDescription, ConnectionLinesAndNames) {
    const TextList circuit{"* note A", "R 1 1 2 1 50 R1", "a 3 1 In", "   B 4 1 Out",
                           "Bx",       "C 1 1 2 2 1n A"};
    EXPECT_EQ(CircuitConnectionNames(circuit),
              (std::vector<std::string>{"In", "Out", "Bx", "Ref."}));
    EXPECT_EQ(PortConnectionCount(circuit, -1), 4);
    EXPECT_EQ(PortConnectionCount({}, -1), 1);
    EXPECT_FALSE(IsConnectionLine(""));
    EXPECT_FALSE(IsConnectionLine("   "));
    EXPECT_EQ(ConnectionName("  A 1 2  Node_7  "), "Node_7");
}

TEST(PortDescription, EquivalentReference) {
    struct Case {
        TextList lines;
        bool equivalent;
    };
    const Case cases[] = {
        {{"E", "/lib/eq.mat"}, true},  {{"E ", "/lib/eq.mat"}, false}, // compared untrimmed
        {{"e", "/lib/eq.mat"}, false}, {{"E", "/lib/eq.mat", ""}, false}, {{"E"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEquivalentPort(c.lines), c.equivalent) << c.lines[0];
    // N of an equivalent is its node count, at least 1.
    EXPECT_EQ(PortConnectionCount({"E", "x.mat"}, 3), 3);
    EXPECT_EQ(PortConnectionCount({"E", "x.mat"}, -1), 1);
    for (const char* p : {"a.mat", "/w/X.MAT", "C:/lib/y.Mat"})
        EXPECT_TRUE(HasMatExtension(p)) << p;
    for (const char* p : {"a.ckt", "mat", "a.mat.txt", "a.matx", ""})
        EXPECT_FALSE(HasMatExtension(p)) << p;
}

TEST(PortCables, EndsInCableListOrderAndTheWidestCable) {
    zon z;
    z.Cables.push_back(PortToJunction("c0", 3, 0, 1, 0));
    senhet both = PortToJunction("both", 5, 0, 1, 0);
    both.OnZone2 = false;
    both.AtJunction2 = false;
    both.Owner2 = 0;
    both.Port2 = 1;
    z.Cables.push_back(both);
    z.Cables.push_back(PortToJunction("other port", 9, 0, 2, 1));
    senhet zonePort = PortToJunction("zone port", 9, 0, 1, 1);
    zonePort.OnZone1 = true; // a zone's port 1, not the unit's
    z.Cables.push_back(zonePort);

    const auto ends = CableEndsOnPort(z, 0, 0);
    ASSERT_EQ(ends.size(), 3u); // both ends of "both" count
    EXPECT_EQ(ends[1].Cable, 1);
    EXPECT_EQ(ends[1].End, 1);
    EXPECT_EQ(ends[2].End, 2);
    EXPECT_EQ(WidestCable(z, ends), 4); // 3 and 5 stored wires

    CableConnectionRequest r;
    FillCableEnds(r, z, 7, ends);
    EXPECT_EQ(r.SelCable, (std::vector<std::string>{"c0", "both", "both"}));
    EXPECT_EQ(r.CableEnd, (std::vector<std::string>{"End1", "End1", "End2"}));
    EXPECT_EQ(r.CableId, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(r.CableZonId, (std::vector<int>{7, 7, 7}));

    EXPECT_EQ(CableEndsAtJunction(z, 0).size(), 1u);
    EXPECT_EQ(CableEndsAtJunction(z, 1).size(), 2u);
    EXPECT_EQ(WidestCable(z, {}), -1);
}

TEST(PortCables, JunctionCableCountIgnoresTheFlags) {
    zon z;
    senhet loop = PortToJunction("loop", 2, 0, 1, 0);
    loop.Junction1 = 0; // both ends name junction 0: counted once
    loop.AtJunction1 = true;
    z.Cables.push_back(loop);
    senhet stale = PortToJunction("stale", 2, 0, 1, -1);
    stale.Junction1 = 0; // the index alone decides here
    z.Cables.push_back(stale);
    EXPECT_EQ(CablesNamingJunction(z, 0), 2);
    EXPECT_EQ(CableEndsAtJunction(z, 0).size(), 2u); // loop's two ends
    EXPECT_EQ(CablesNamingJunction(z, 3), 0);
}

TEST(ConnectionTable, FitKeepsEntriesWhoseIndexesFit) {
    // (4,3,2) gets a third cable end: layers 1 and 2 kept, layer 3 zero.
    i3Darray t = modeltest::Table(4, 3, 2, 1);
    const i3Darray old = t;
    FitTable(t, 4, 3, 3);
    ASSERT_EQ(t.sizeZ(), 3);
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(t(i, j, k), k <= 2 ? old(i, j, k) : 0);
    // Terminals 3 -> 2 -> 3: the third column comes back as zeros.
    FitTable(t, 4, 2, 3);
    FitTable(t, 4, 3, 3);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(t(i, 2, k), old(i, 2, k));
            EXPECT_EQ(t(i, 3, k), 0);
        }
    FitTable(t, -1, 2, 0);
    EXPECT_EQ(t.sizeX(), 0);
    EXPECT_EQ(t.sizeY(), 2);
}

// A port's description changed: every connection stays on its terminal,
// the reference's on the reference, wherever the terminals now stand.
TEST(ConnectionTable, TerminalsFollowTheirNames) {
    const TextList two = {"R 1 1 1 2 50 R1", "A 1 2 A1", "A 2 2 A2"};
    // One conductor of the cable on each terminal of `two`: conductor n on
    // terminal n (n = 3: the reference), in both layers.
    i3Darray wired(3, 3, 2);
    for (int k = 1; k <= 2; ++k)
        for (int n = 1; n <= 3; ++n)
            wired(n, n, k) = 10 * k + n;
    const struct {
        const char* what;
        PortTerminals was, now;
        const char* on; // the conductor on each new terminal, "-" none
    } cases[] = {
        {"a terminal added at the end", TerminalsOf(two, -1),
         TerminalsOf({"A 1 2 A1", "A 2 2 A2", "A 3 2 A3"}, -1), "12-3"},
        {"a terminal added first", TerminalsOf(two, -1),
         TerminalsOf({"A 3 2 A0", "A 1 2 A1", "A 2 2 A2"}, -1), "-123"},
        {"the terminals in another order", TerminalsOf(two, -1),
         TerminalsOf({"A 2 2 A2", "A 1 2 A1"}, -1), "213"},
        {"a terminal gone", TerminalsOf(two, -1), TerminalsOf({"A 2 2 A2"}, -1), "23"},
        {"no terminal left", TerminalsOf(two, -1), TerminalsOf({"R 1 1 1 2 50 R1"}, -1), "3"},
        {"a terminal renamed", TerminalsOf(two, -1), TerminalsOf({"A 1 2 A1", "A 2 2 In"}, -1),
         "1-3"},
        // Which of two of one name is which cannot be told: each stays where
        // the name is the same.
        {"a name twice", TerminalsOf({"A 1 2 A1", "A 2 2 A1"}, -1),
         TerminalsOf({"A 1 2 A1", "A 2 2 A1", "A 3 2 A3"}, -1), "12-3"},
        {"an equivalent of four nodes in its place", TerminalsOf(two, -1),
         TerminalsOf({"E", "x.mat"}, 4), "12--"},
        {"a circuit in place of an equivalent", TerminalsOf({"E", "x.mat"}, 3),
         TerminalsOf({"A 1 2 A1", "A 2 2 A2", "A 3 2 A3"}, -1), "123-"},
        // A table that does not match the description: its last is the
        // reference.
        {"a table of other terminals", TerminalsOf({"A 1 2 A1"}, -1),
         TerminalsOf({"A 1 2 A1", "A 2 2 A2", "A 3 2 A3"}, -1), "12-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        i3Darray t = wired;
        FitTerminals(t, c.was, c.now);
        const std::string on = c.on;
        ASSERT_EQ(t.sizeY(), int(on.size()));
        ASSERT_EQ(t.sizeX(), 3);
        ASSERT_EQ(t.sizeZ(), 2);
        for (int k = 1; k <= 2; ++k)
            for (int j = 1; j <= t.sizeY(); ++j)
                for (int n = 1; n <= 3; ++n)
                    EXPECT_EQ(t(n, j, k), on[size_t(j - 1)] == '0' + n ? 10 * k + n : 0)
                        << "terminal " << j << ", conductor " << n << ", layer " << k;
    }
    i3Darray empty;
    FitTerminals(empty, {}, TerminalsOf(two, -1));
    EXPECT_EQ(empty.sizeY(), 3);
}

TEST(PortDescription, FileReadAsATextReaderMeetsIt) {
    modeltest::TempDir dir;
    struct Case {
        const char* bytes;
        TextList lines;
    };
    const std::string longLine(400, 'R');
    const Case cases[] = {
        {"A 1 1 In\nB 2 1 Out\n", {"A 1 1 In", "B 2 1 Out", ""}},
        {"A 1 1 In\r\nR x", {"A 1 1 In", "R x"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        modeltest::WriteBytes(dir / "c.ckt", c.bytes);
        TextList lines{"old"};
        ASSERT_TRUE(ReadDescriptionFile(dir / "c.ckt", lines));
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    modeltest::WriteBytes(dir / "long.ckt", longLine);
    TextList lines;
    ASSERT_TRUE(ReadDescriptionFile(dir / "long.ckt", lines));
    EXPECT_EQ(lines, TextList{longLine}); // no 255-character limit
    TextList kept{"kept"};
    EXPECT_FALSE(ReadDescriptionFile(dir / "missing.ckt", kept));
    EXPECT_EQ(kept, TextList{"kept"});
}

} // namespace
