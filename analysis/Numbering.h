#pragma once
// Node numbering of a drawn model and the look-ups from port, junction and
// cable terminals to node numbers. The numbers live here, beside the model, and
// are valid for the network file written right after a numbering.
#include "model/Project.h"

#include <functional>
#include <string>
#include <vector>

namespace analysis {

struct PortNumbers {
    int FirstNode = -1;
    int InnerCount = 0;
    int OuterCount = 0;
};

struct ZoneNumbers {
    int NodeId = -1;
    std::vector<PortNumbers> Ports;
    std::vector<int> UnitNodeId;
    std::vector<std::vector<PortNumbers>> UnitPorts;
    std::vector<int> JunctionFirst;
    std::vector<int> CableFirst;
};

// Terminal rules (terminals 1-based): the last terminal of each port side is
// the port's reference f.
int UnitPortTerminalNode(const PortNumbers& p, int terminal);
int ZonePortInsideNode(const PortNumbers& p, int terminal);
int ZonePortOutsideNode(const PortNumbers& p, int terminal);
inline int JunctionTerminalNode(int first, int terminal) {
    return first + terminal - 1;
}
inline int CableEnd1Node(int first, int conductor) {
    return first + conductor - 1;
}
inline int CableEnd2Node(int first, int conductorCount, int conductor) {
    return first + conductorCount + conductor - 2;
}

// Trimmed lines that are neither empty nor comments ("*").
int CountCircuitLines(const TextList& lines);
// The last blank-separated word of a line.
std::string LastWord(std::string_view line);

class NetworkNumbering {
public:
    explicit NetworkNumbering(Project& project);

    // The next free node number, or -1 (messages in ErrorMemo).
    int NumberNetwork();
    // The variant of a test-generator run: only the generator's zone, its child
    // zones and units, every zone port and the chosen unit's ports are numbered.
    // The next free node number (the generator's first node), or -1.
    int NumberTestGenNetwork(int pointZone, int pointUnit, int pointPort);

    bool ZonePortInsideNodes(int zone, int port, int terminal, std::vector<int>& nodes);
    bool ZonePortOutsideNodes(int zone, int port, int terminal, std::vector<int>& nodes);
    bool UnitPortNodes(int zone, int unit, int port, int terminal, std::vector<int>& nodes);
    bool JunctionNodes(int zone, int junction, int terminal, std::vector<int>& nodes);
    bool CableWireEndNodes(int zone, int cable, int conductor, std::vector<int>& end1,
                           std::vector<int>& end2);

    void SortZoneGroundingLines(int zone);
    void SortUnitGroundingLines(int zone, int unit);

    // Whether a measured filter file exists; tests replace it.
    std::function<bool(const std::string&)> FileExists;

    Project& Model;
    std::vector<int> ZoneOrder; // ZoneList indexes, breadth first
    std::vector<ZoneNumbers> Zones;
    std::vector<std::string> ErrorMemo;

private:
    bool BuildZoneOrder();
    void Reset();
    void Error(int message, const std::string& name = {});
    struct EndRef {
        int Cable;
        int End; // 1 or 2
    };
    // The k-th (1-based) cable end of `cables` that satisfies `belongs`.
    template <class Pred>
    static bool FindLayer(const std::vector<senhet>& cables, int layer, Pred belongs, EndRef& out);
    template <class Pred>
    static int LayerOf(const std::vector<senhet>& cables, int cable, int end, Pred belongs);
    bool AppendConductorNodes(const i3Darray& table, int terminal,
                              const std::vector<senhet>& cables, const std::vector<int>& cableFirst,
                              const std::function<bool(const senhet&, int)>& belongs,
                              std::vector<int>& nodes);
    bool EndNodes(int zone, int cable, int conductor, int end, std::vector<int>& out);
    void SortGrounding(TextList& lines,
                       const std::vector<std::pair<int, std::vector<int>>>& passes);
};

} // namespace analysis
