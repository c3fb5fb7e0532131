#pragma once
// The generator lines of a port circuit in words: how many voltage and current
// generators it holds, and a one-line description of one of them.
#include "model/Objects.h"

#include <string>

// Counts lines beginning (after blanks, either case) with "V" and "I"; true
// when there is any.
bool CountSources(const TextList& lines, int& voltages, int& currents);

// The n-th (from 1) generator line of `letter` ('V' or 'I') described by its
// waveform code: "DC, 5 V", "SSIN, 1 V, f=1e6 - 2e6 Hz", …; "-" for an unknown
// code; empty when there is no such line.
std::string DescribeSource(const TextList& lines, char letter, int n);

