#pragma once
// Reading the computation file into the run's named values: header and axis,
// connections and computation points, zone/unit/port blocks, cable blocks, the
// computation points at cable ends and the measured filter files.
#include "core/yrlapro/Cable.h"
#include "core/yrlapro/Network.h"

#include <Eigen/Core>

#include <complex>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace yrlapro {

// A computation point: node, second node, and (column 3) the zone reference
// node while reading, afterwards the node where its current is computed.
using PointRow = std::array<Node, 3>;

// A measured filter: its nodes (first half pairs with second half while read)
// and, once read, one row of packed admittances per analysis frequency.
struct MeasuredFilter {
    std::vector<Node> nodes;
    std::string file;
    Eigen::MatrixXcd data; // at the analysis frequencies
    Eigen::VectorXd rawF;  // the file's own frequencies
    Eigen::MatrixXcd rawY; // and values
    // The packed admittances at any frequency inside the file's range.
    Eigen::RowVectorXcd At(double f, double sveng) const;
};

struct LineEndRow {
    Node node = 0;
    int record = 0;
    Node zon = 0;
    double length = 0;
};

// Everything the reader hands on to node handling and the analyses.
struct RunState {
    std::filesystem::path filin;
    std::filesystem::path folder; // relative names resolve here
    double sveng = 0;
    std::string keyword;
    bool tidsdom = false;
    Eigen::RowVectorXcd jw;
    Eigen::Index nf = 0;
    std::optional<double> df;
    std::optional<double> tmax;
    Eigen::VectorXd t;
    Eigen::Index nt = 0;
    Node nnodnr = 1;
    std::vector<NodePair> anslut;
    int Ekvber = 0;
    std::vector<PointRow> bernoder;
    std::vector<bool> logIber;
    std::optional<double> Svep;

    Ystrct Ystr;
    std::vector<NodePair> filterkortis;
    std::vector<std::string> filnamn;

    std::vector<kabeldata> cables; // `kabeldata`, one record per line cable
    std::vector<tK> tempKabelstrct;
    std::vector<NodePair> kabelnoder;
    std::vector<LineEndRow> allaKnoder;
    std::vector<NodePair> alla0noder; // node, zone
    std::vector<NodePair> nollkablar;
    std::vector<Node> pkn;
    std::vector<GenRow> kabelgen;
    std::vector<int> fknr; // 1-based record numbers
    std::vector<NodePair> fnods;
    bool FDTD = false;
    std::vector<std::string> lumpedCables; // too short for a line: lumped elements

    std::vector<MeasuredFilter> PFdata;

    double Dt() const { return t.size() > 1 ? t(1) : 0.0; }
    // A file name of the computation file, resolved against its folder.
    std::filesystem::path Resolve(const std::string& name) const;
};

// Reads the whole computation file and completes the cable ends and filters.
// Throws the module error naming file and line on any fault.
RunState ReadComputationFile(const std::filesystem::path& filin);

// Cable expansion into lumped elements.
struct LumpedRows {
    std::vector<NodePair> nods;
    std::vector<ValPair> val;
    std::vector<char> ctyp;
    std::vector<Kpair> Kdata;
};
LumpedRows fyllkabelLC(const std::vector<NodePair>& Knoder, const Eigen::MatrixXd& L,
                       const Eigen::MatrixXd& C, int mnummer, double Lgd, Node Zon);
LumpedRows Nelbel(NodePair ends, Node maxnod, double R, double L, double C, int N);
// Prepares a cable-end connection block; `nynods` holds 2m + 1 entries.
void pigtail(std::vector<Node>& nynods, std::vector<PointRow>& bernoder, Node Zon,
             std::vector<NodePair>& anslut, Node& nnodnr, std::vector<Node>& pkn);

} // namespace yrlapro
