#pragma once
// Inductance [H] of N equal paths sharing the current through a grid of wires
// (or contacts) of radius rw [m] at spacing mask [m]: the grid's sheet
// inductance (the zone shields' mesh formula) divided by N.
namespace rutind {

double rutind(double N, double rw, double mask);

} // namespace rutind
