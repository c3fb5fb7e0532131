#pragma once
// The cross-section editor's arrangement commands on marked conductors or on
// whole lists: selection, delete, align, distribute, radius, centre, copy and
// paste, order of shields, merging and grouping of strips. The window shows
// the dialogs and repaints; these do the work. No Qt.
#include "cable/section/CrossSection.h"

#include <string>
#include <vector>

namespace section {

// Which Edit-menu items the current marks allow (named as the menu items).
struct EditMenuState {
    bool moveinfront = false, moveback = false;
    bool Centreraledareinutiskrm1 = false;
    bool Justerahorisontellt1 = false, Justeravertikalt1 = false;
    bool Sttradie1 = false;
    bool Frdelavgrtt1 = false, Frdelalodrtt1 = false, Frdelacirkulrt1 = false;
    bool Kopiera1 = false, Sttcentrumfrmarkeradeledare1 = false;
    bool Markeraalla1 = false, Klistrain1 = false;
    // Delete-all and select-by-kind, per kind: circular, shield, horizontal, vertical.
    bool circular = false, shield = false, horizontal = false, vertical = false;
};
EditMenuState EnableEditMenu(const CrossSection& cs);

// Marks everything; MarkedCount is recounted.
void SelectAll(CrossSection& cs);
// The names the pick-one list shows for a kind ("?" for an empty name).
std::vector<std::string> PickNames(const CrossSection& cs, KindCode kind);
// Marks the conductor of `kind` at `index` when there is one.
void MarkOne(CrossSection& cs, KindCode kind, int index);
// The status-bar text of one conductor: "xc=…, yc=…" and ", d=" diameter
// (circle 2·r, shield 2·ri), ", b=" width or ", h=" height, 4 digits.
std::string DataText(const CrossSection& cs, KindCode kind, int index);

void DeleteAll(CrossSection& cs, KindCode kind); // also unmarks everything

// The marked conductors' reference points to the same y (x): that of the
// first marked conductor of the last kind, in the order circular, shield,
// horizontal, vertical, that has a mark.
void AlignSameY(CrossSection& cs);
void AlignSameX(CrossSection& cs);
// Equal steps between the outermost reference points (needs 3 marks).
void DistributeHorizontally(CrossSection& cs);
void DistributeVertically(CrossSection& cs);
// On the circle about the marks' mean through the first marked conductor,
// which stays; when it lies at the mean, the centre moves 100 pixels right.
void DistributeCircularly(CrossSection& cs);

struct RadiusRange {
    double smallest = 1e99, largest = -1e99;
};
// Over the marked circular conductors (r) and shields (ri).
RadiusRange MarkedRadiusRange(const CrossSection& cs);
void SetMarkedRadius(CrossSection& cs, double radius);

// Moves the marked circular conductors so that their mean centre is the
// centre of the one marked shield.
void CentreInsideShield(CrossSection& cs);

// Copy: the marked conductors, and with each marked shield the unmarked
// circular conductors within its inner radius (each once), into the
// clipboard lists; strips lose their group.
void Copy(CrossSection& cs);
// Paste: unmarks everything, then appends the clipboard's conductors marked,
// with new names, shifted by 50 pixels right and down per paste since the copy.
void Paste(CrossSection& cs);

// The last marked shield to the end (front) or the start (back) of the list.
void BringToFront(CrossSection& cs);
void MoveToBack(CrossSection& cs);

// Joins overlapping or touching strips on one line until none are left.
void MergeOverlappingHor(CrossSection& cs);
void MergeOverlappingVert(CrossSection& cs);
// Strips that cross or touch become one group each connected set, numbered
// from max(MaxGroup + 1, 1) up in the order of each set's lowest horizontal
// strip; old groups follow the crossing strip that belonged to them. The
// crossing strips and those groups' members stay marked.
void GroupCrossing(CrossSection& cs);
// The marked strips one group: the smallest marked group number, or a new one.
void GroupMarked(CrossSection& cs);
void Ungroup(CrossSection& cs);

// Groups numbered 1…n in the order of their old numbers; ungrouped strips
// stay as they are. Crossing sets take numbers above the highest group, so
// without this every save could raise them.
void RenumberGroups(CrossSection& cs);

// The tidy-up that Save, OK and the computation run first: unmark, merge
// horizontal, merge vertical, group crossing, renumber groups, unmark.
void TidyUp(CrossSection& cs);

} // namespace section
