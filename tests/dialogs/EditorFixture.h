#pragma once
// A main window on a temporary per-user root with the file chooser and the
// pick-one list the object editors use, and a small model: the outer zone with
// function unit "Radio" (ports "P1", "P2"), junction "J1" and no cables yet.
#include "common/ListFEZonPort.h"
#include "common/ListFiles.h"
#include "platform/forms/Controls.h"
#include "tests/shell/ShellFixture.h"

#include <QListWidget>
#include <QTableWidget>

namespace edtest {

inline i3Darray Numbered(int x, int y, int z) {
    i3Darray t(x, y, z);
    int v = 1;
    for (int k = 1; k <= z; ++k)
        for (int j = 1; j <= y; ++j)
            for (int i = 1; i <= x; ++i)
                t(i, j, k) = v++;
    return t;
}

// A cable whose end 1 is on port `port` (1-based) of function unit 0 and whose
// end 2 is at junction `junction`.
inline senhet PortToJunction(const std::string& name, int wires, int port, int junction) {
    senhet s;
    s.Name = name;
    s.WireCount = wires;
    s.Owner1 = 0;
    s.Port1 = port;
    s.Owner2 = 0;
    s.OnZone2 = true;
    s.AtJunction2 = true;
    s.Junction2 = junction;
    s.RoutePoints = {xypoint(100, 100), xypoint(200, 200)};
    return s;
}

class EditorTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Make();
        form->CanvasRedraw = [this] { ++redraws; };
        ListFiles = forms::Create<TListFiles>();
        ListFEZonPort = forms::Create<TListFEZonPort>();
        lib = root / "lib";
        fs::create_directories(lib);
        form->PathPorts = form->PathCircuit = form->PathCablePara = lib.string() + "/";
        form->DefaultEquivalentFile = form->DefaultCableFile = base::LoadStr(0);

        Project& p = Model();
        zon outer(p, 0, 0, 1000, 1000, 1000, -1);
        outer.Name = "Outer zone";
        fenhet unit(p, 0, 100, 200, 800, 200, 0);
        unit.Name = "Radio";
        for (const char* name : {"P1", "P2"}) {
            eport e;
            e.Name = name;
            unit.Ports.push_back(e);
        }
        outer.FunctionUnits.push_back(unit);
        knut j;
        j.Name = "J1";
        outer.Junctions.push_back(j);
        p.ZoneList.push_back(outer);
    }
    void TearDown() override {
        delete ListFiles;
        ListFiles = nullptr;
        delete ListFEZonPort;
        ListFEZonPort = nullptr;
        ShellTest::TearDown();
    }

    Project& Model() { return form->Model; }
    zon& Zone() { return Model().ZoneList[0]; }

    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = lib / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Answers the file chooser by picking `name` from its list (or cancelling).
    void ExpectChooser(const std::string& name, bool ok = true) {
        Script().ExpectForm<TListFiles>([name, ok](TListFiles& c) {
            for (int r = 0; r < c.fillista->rowCount(); ++r)
                if (c.RowFile(r) == c.Folder + name)
                    c.fillista->selectRow(r);
            forms::Click(c, ok ? "OKBtn" : "CancelBtn");
        });
    }
    // Answers the pick-one list with entry `row`, checking its caption and entries.
    void ExpectPick(const std::string& caption, const QStringList& entries, int row) {
        Script().ExpectForm<TListFEZonPort>([=](TListFEZonPort& l) {
            EXPECT_EQ(l.Caption().toStdString(), caption);
            QStringList seen;
            for (int i = 0; i < l.ListBox1->count(); ++i)
                seen << l.ListBox1->item(i)->text();
            EXPECT_EQ(seen, entries);
            l.ListBox1->setCurrentRow(row);
            forms::Click(l, "OkBtn");
        });
    }

    fs::path lib;
    int redraws = 0;
};

} // namespace edtest
