#pragma once
// The state of the cable cross-section editor without its window: the four
// conductor lists and their clipboard copies, the reference (plane or soil),
// the view, the topology of the last geometry check, and the operations on
// the lists that the commands, the file reader and writer and the parameter
// computation share. Lengths in millimetres. No Qt.
#include "cable/ParListing.h"
#include "cable/section/Conductors.h"
#include "cable/section/View.h"

#include <Eigen/Core>

#include <string>
#include <utility>
#include <vector>

namespace section {

struct CrossSection {
    std::vector<cledare> CircList;
    std::vector<skarmledare> ShieldList;
    std::vector<horledare> HorList;
    std::vector<vertledare> VertList;
    std::vector<cledare> ClipCircList;
    std::vector<skarmledare> ClipShieldList;
    std::vector<horledare> ClipHorList;
    std::vector<vertledare> ClipVertList;

    std::string ParFileName = kNotDefined;
    std::vector<std::string> Notes; // the notes memo, one entry per line

    double RefPlaneY = 0;      // mm
    bool GroundIsSoil = false; // false: perfectly conducting plane
    double SoilEps = 1, SoilMy = 1, SoilSigma = 0.001;

    View view;
    double OriginX = 0, OriginY = 0;

    Eigen::MatrixXd TopologyMatrix;     // rows of the geometry check, 5 columns
    cable::CableParResults Results;     // of the last parameter computation
    std::vector<std::string> MemoNames; // one name per topology row with a kind code
    int MarkedCount = 0;
    int PasteCount = 0;
    std::string StatusText; // what the last merge shows in the status bar

    std::pair<double, double> ScreenToWorld(double px, double py) const {
        return view.ScreenToWorld(px, py);
    }
    std::pair<int, int> WorldToScreen(double x, double y) const { return view.WorldToScreen(x, y); }

    bool Empty() const;
    void ClearLists(); // the four conductor lists
    void ClearClipboard();

    void MarkAll(bool value); // false also sets MarkedCount to 0
    int CountMarked() const;
    void MoveMarked(double dx, double dy);
    std::pair<double, double> MarkedCentre() const; // needs a marked conductor
    int SingleMarkedCirc() const;
    int SingleMarkedShield() const;
    int SingleMarkedHor() const;
    int SingleMarkedVert() const;

    std::string NewCircName() const;
    std::string NewShieldName() const;
    std::string NewHorName() const;
    std::string NewVertName() const;

    // Merges strip i into the first other strip (never the last one) on the
    // same line whose extent overlaps or touches it; that strip takes the
    // union, is marked and keeps its own data; strip i is removed.
    bool MergeHor(int i);
    bool MergeVert(int i);
    int MaxGroup() const;             // -1 when no strip is grouped
    std::vector<int> Groups() const;  // the group numbers in use, ascending, once each
    bool Crosses(int h, int v) const; // bounds inclusive
    // Ascending grupp, stable: the order of the plan rows and the topology.
    void SortFlatByGroup();

    // Marks every flat strip of group g (g >= 0): a click on one member
    // takes the whole group.
    void MarkGroup(int g);
    // Moves the marked conductors as a drag or an arrow key does: a marked
    // shield carries the unmarked circular conductors within its inner radius
    // and the smaller unmarked shields centred there.
    void MoveMarkedCarrying(double dx, double dy);
    // Marks (adds to the marks) every conductor wholly inside the world
    // rectangle, borders included; returns the new number of marks.
    int MarkInside(double x1, double y1, double x2, double y2);
    // Removes every marked conductor and all marks.
    void DeleteMarked();

    // The geometry rules in their fixed order: 0 when they hold, otherwise
    // the string-table number of the first one broken.
    int CheckGeometry() const;

    // Fills MemoNames from TopologyMatrix: the name of the conductor each row
    // with a kind code stands for.
    void ShowTopologyNames();
    // One name per row of TopologyMatrix, empty for rows without a kind code.
    std::vector<std::string> TopologyRowNames() const;
    // The name of the conductor of `kind` at 0-based list index `index`;
    // empty when there is none.
    std::string NameOf(int kind, int index) const;
};

} // namespace section
