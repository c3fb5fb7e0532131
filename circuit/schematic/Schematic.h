#pragma once
// The circuit being edited: its lines and notes, the selection, the one undo
// snapshot, the view mapping and the pointer's drag state. The editor window
// forwards its events here and repaints; every rule of placing, moving,
// undoing and deleting lives here.
#include "circuit/schematic/CircuitFile.h"
#include "circuit/schematic/Lines.h"

#include <array>
#include <string>
#include <vector>

namespace schematic {

// The editor's defaults for new lines (settings section "Circuit").
struct Defaults {
    double res = 100, ind = 1e-6, cap = 1e-11, mutual = 0.8;
    double vf = 0.7, vz = -5.6, rf = 1.1, rr = 1e7, rz = 2;
    // The index of the default-settings dialog's type list (see GenTypeCode).
    int genType = 0;
    std::array<double, 6> genP{};
};

// The waveform code of a type-list index: 0-9 the codes 0-9, 10 TDAT (15),
// 11 DC (13), 12 SSIN (14); -1 for another index.
int GenTypeCode(int index);
// The index of a code, -1 for a code the list does not hold.
int GenTypeIndex(int code);

enum class Tool { Pointer, R, L, C, M, Lead, V, I, D, S, Y, A, B };
// The type letter a placing tool writes; 0 for the pointer and the lead.
char ToolLetter(Tool t);

// Grid point (x, y) is pixel (m + p x - Sx, H - m + Sy - p y).
struct View {
    int pitch = 60;
    int width = 0, height = 0;
    int scrollX = 0, scrollY = 0;
    int Unit() const { return pitch / 10; }
    int Margin() const { return 4 * Unit(); }
    double PixelX(double x) const { return Margin() + pitch * x - scrollX; }
    double PixelY(double y) const { return height - Margin() + scrollY - pitch * y; }
    double GridX(double px) const { return (px - Margin() + scrollX) / pitch; }
    double GridY(double py) const { return (height - Margin() + scrollY - py) / pitch; }
    // The nearest grid column and row of a pixel.
    int Column(double px) const;
    int Row(double py) const;
};

// What a placing tool would place under the pointer: two ends, or for the
// lead and the node tools one point (x1, y1) = (x2, y2).
struct Candidate {
    bool exists = false;
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool operator==(const Candidate&) const = default;
};
Candidate HoverCandidate(const View& view, Tool tool, int px, int py);

class Schematic {
public:
    CircuitText text;                  // lines in list order, notes
    std::vector<bool> selected;        // one flag per line
    std::vector<std::string> snapshot; // the undo copy; empty: none
    Defaults defaults;
    View view;
    int leadGroup = 0;
    bool editable = true;

    const std::vector<std::string>& Lines() const { return text.lines; }
    size_t Size() const { return text.lines.size(); }

    // Replaces everything edited (a load, New, a hand-over): no selection, no
    // snapshot, lead group 0.
    void Reset(CircuitText circuit = {});
    void Append(std::string line);
    void Erase(size_t i);
    void Replace(std::vector<std::string> lines); // selection cleared

    void ClearSelection();
    void SelectAll();
    void Select(size_t i);
    int SelectedCount() const;
    // The only selected line, -1 when none or several.
    int SingleSelected() const;

    std::string UniqueName(std::string_view prefix) const;
    void RemoveOrphanMutuals();

    // The first line with exactly these ends in this order; else -2 when the
    // place is invalid (both y <= 0 or an x < 0), else -1.
    int FindSegment(int x1, int y1, int x2, int y2) const;
    // The one-point line at (x, y); -2 for x < 0 or y <= 0, else -1.
    int FindPoint(int x, int y) const;
    // The line under a pixel: its index, -1 for nothing, -2 for an invalid place.
    int HitTest(int px, int py) const;

    // The new line a placing tool makes at a candidate.
    std::string NewLine(Tool tool, const Candidate& c) const;
    // Places the tool's element at the candidate when the place is free: the
    // new line is appended and alone selected, the snapshot emptied. False
    // when nothing was placed.
    bool Place(Tool tool, const Candidate& c);
    // The mutual-inductance tool's press: an inductor under the pointer joins
    // the selection; two selected inductors are coupled (list order) unless
    // an M line joins them already. True when a line was added.
    bool MutualPress(int px, int py);
    // Appends unit (or, oblique, grid-exact) X segments from one point to
    // another that do not exist yet, all of group leadGroup, then raises it.
    void AddLead(int x1, int y1, int x2, int y2);

    // One undo: without a snapshot the last element goes (a whole lead, never
    // a ground connection); with one, circuit and snapshot swap.
    void Undo();
    // Delete key. With a selection: every selected line but J lines, after a
    // snapshot; returns 753 when a J line was the last selected one reached.
    // Without: the last element as undo takes it. 0 otherwise.
    int DeleteKey();

    // The mouse in the drawing area, as the window forwards it.
    // A left press: the active tool places at its candidate, starts or ends a
    // lead, couples inductors, or (pointer) selects, Shift adding. True when
    // a line was added (the tool then returns to the pointer unless locked).
    bool LeftPress(Tool tool, int px, int py, bool shift);
    // A move: the candidate under the pointer, or with the pointer held a
    // drag step (pan, or move the selection). True when the circuit or the
    // view changed.
    bool MouseMove(Tool tool, int px, int py);
    // A release: a lead drawn by a drag ends here (true: a lead was added);
    // a move is checked and taken back whole when a place is invalid.
    bool Release(Tool tool);
    // Every repaint forgets the candidate and a started lead.
    void Repainted();
    bool MouseHeld() const { return mouseHeld_; }

    Candidate candidate;
    int leadStartX = -1, leadStartY = -1, leadEndX = -1, leadEndY = -1;

    // Scroll so that the middle of the circuit is at the middle of the view.
    void Centre();

    // Selects the next oblique lead segment ('X') or mutual inductance ('M').
    void SelectNext(char kind);
    void Sort();

private:
    bool Valid(size_t i) const;
    bool IsOblique(size_t i) const;
    bool TakeSnapshot();
    bool PointerDrag(int px, int py);
    void CheckMove();
    bool MoveSelection(int px, int py);
    bool Turned(const Ends& e, int px, int py, Ends& out) const;
    void Rewrite(const std::vector<std::pair<size_t, Ends>>& moves);

    int dragX_ = 0, dragY_ = 0;
    bool mouseHeld_ = false;
    bool moveSnapshotTaken_ = false;
};

} // namespace schematic
