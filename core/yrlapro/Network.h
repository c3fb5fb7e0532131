#pragma once
// The network structure of one simulation run (`Ystrct`) and the small helpers
// every phase shares: message choice by `sveng`, node numbers, row tables.
#include "core/kinds/GeneratorKinds.h"

#include <Eigen/Core>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace yrlapro {

// Node numbers are whole numbers: 0 is ground, positive the file's nodes,
// negative the internal nodes of element blocks.
using Node = long long;
using NodePair = std::array<Node, 2>;
using ValPair = std::array<double, 2>;

using kinds::GenRow;

// Swedish when `sveng` is 0, English otherwise (most messages).
inline const std::string& SvEn(double sveng, const std::string& sv, const std::string& en) {
    return sveng == 0 ? sv : en;
}
// English when `sveng` is negative, Swedish otherwise (the other messages).
inline const std::string& EnNeg(double sveng, const std::string& sv, const std::string& en) {
    return sveng < 0 ? en : sv;
}

// One magnetically coupled pair of inductors.
struct Kpair {
    std::array<NodePair, 2> nodes{};  // row w: the nodes of winding w
    std::array<ValPair, 2> vals{};    // row w: inductance, initial current
    double M = 0;                     // mutual inductance
    std::array<int, 2> num{};         // network-wide inductor numbers
    std::array<std::string, 2> names; // the two inductor names
};

// One controlled source.
struct Ysource {
    int Typ = 0;
    double A = 0;
    NodePair utnod{};
    NodePair styrnod{};
    std::array<double, 4> styrpunkt{}; // the two control points while a block is read
    std::string utnamn;
    std::string styrnamn;
    bool hasControl = false; // controlled through a component (else between two points)
    char ctyp = 0;
    double val = NAN;
    int nodsrad = 0;    // 1-based row of the control component; 0 when none
    int sensorRow = -1; // while reading: the wire row that senses the current
};

struct Ystrct {
    std::vector<char> ctyp;
    std::vector<NodePair> nods;
    std::vector<ValPair> val;
    std::vector<NodePair> vnods;
    std::vector<GenRow> Vdata;
    std::vector<NodePair> inods;
    std::vector<GenRow> Idata;
    std::vector<std::array<double, 5>> Sdata;
    std::vector<Eigen::MatrixXd> Ddata;
    std::vector<Kpair> Kdata;
    int lkn = 0;
    std::vector<Ysource> Ydata;
    // The generators left out for starting after the time run's end, each as
    // the message that no generator acts gives it.
    std::vector<std::string> afterRun;

    size_t Rows() const { return ctyp.size(); }
    void AddRow(char type, NodePair nodes, ValPair value) {
        ctyp.push_back(type);
        nods.push_back(nodes);
        val.push_back(value);
    }
    // Keeps the component rows where `keep` is true, with the "V", "D" and "S"
    // tables in step and the control rows of the controlled sources renumbered.
    // A removed "M" row counts as a short-circuited coupled inductor.
    void KeepRows(const std::vector<bool>& keep);
};

// Splits a line into words at runs of blanks (the blank only; a tab is no separator).
std::vector<std::string> lasrad(const std::string& a);
// The words as numbers; a word that is not a number gives NaN.
std::vector<double> lasradNum(const std::string& a);

// Ends the run with `text` (the module error).
[[noreturn]] void Fail(const std::string& text);

// A whole node number from a value read from a file; `what` names it in the error.
Node ToNode(double value, const std::string& what);

// A code or count read from a file, truncated to an int; `outside` when it is
// NaN or beyond what any code means (converting it would be undefined).
int CodeOf(double value, int outside = -1);

} // namespace yrlapro
