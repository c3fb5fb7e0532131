/*
 * Reduces a network to the nodes and component rows that matter and numbers the nodes from 1,
 * ordinary ones first and internal ones after them. Ground is resolved first, then two contact
 * searches cut off what reaches no computation point or no source, and direct connections are
 * merged. The steps share one node map, `kortis`: cuts and merges are recorded there while the
 * component tables keep the old numbers, and these are rewritten once the map is complete. The
 * order of the steps is therefore fixed. The caller's records are changed in place.
 */
#include "core/yrlapro/Nodes.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace yrlapro {

namespace {

// Union-find over node numbers of any size and sign.
class Groups {
public:
    // An unseen node is entered as its own root, so a lookup also registers it. The second loop
    // points the nodes on the path straight at the root, which keeps later lookups short.
    Node Find(Node x) {
        auto it = parent_.find(x);
        if (it == parent_.end()) {
            parent_[x] = x;
            return x;
        }
        Node root = x;
        while (parent_[root] != root)
            root = parent_[root];
        while (parent_[x] != root) {
            const Node next = parent_[x];
            parent_[x] = root;
            x = next;
        }
        return root;
    }
    void Join(Node a, Node b) {
        const Node ra = Find(a), rb = Find(b);
        if (ra != rb)
            parent_[ra] = rb;
    }
    const std::unordered_map<Node, Node>& Members() const { return parent_; }

private:
    std::unordered_map<Node, Node> parent_;
};

// The node map `kortis`: identity up to the largest node of the first pass,
// written entries override, anything else beyond maps to 0. Closing the gaps
// renumbers its values afterwards without a table sized by the largest node.
class NodeMap {
public:
    explicit NodeMap(Node largest) : largest_(largest) {}
    // Two stages: first the written entry or the identity, then the closed numbering. After
    // closing {2, 5, 9}, a node mapped to 5 gives 2, one mapped to 7 gives 0, and one mapped to 12
    // stays 12, which ApplyMap rejects for a computation point as above nmax.
    Node operator()(Node x) const {
        Node v;
        auto it = map_.find(x);
        if (it != map_.end())
            v = it->second;
        else
            v = x <= largest_ ? x : 0;
        if (!renumber_.empty() && v >= 1 && v <= top_) {
            auto r = renumber_.find(v);
            v = r == renumber_.end() ? 0 : r->second;
        }
        return v;
    }
    void Set(Node x, Node v) { map_[x] = v; }
    bool IsIdentity() const {
        if (!renumber_.empty())
            return false;
        for (const auto& [k, v] : map_)
            if (k != v)
                return false;
        return true;
    }
    // Positive entries through the map.
    Node Pos(Node x) const { return x > 0 ? (*this)(x) : x; }
    // `nodolika` must not be empty. Entries written by Set stay in the old numbers and are
    // translated on reading, so closing comes after the last Set.
    void CloseGaps(const std::set<Node>& nodolika) {
        Node k = 0;
        for (Node x : nodolika)
            renumber_[x] = ++k;
        top_ = *nodolika.rbegin();
    }

private:
    Node largest_;
    std::map<Node, Node> map_;
    std::map<Node, Node> renumber_;
    Node top_ = 0;
};

template <class Pairs> void ForEachNode(Pairs& pairs, const auto& f) {
    for (auto& p : pairs)
        for (auto& x : p)
            f(x);
}

} // namespace

// Ground spreads through chains: {0, 3}, {3, 5}, {7, 8} gives the grounded nodes 3 and 5,
// ascending, and leaves only {7, 8}. Rows from ground to ground are dropped as well.
GroundResult hittajordade(const std::vector<NodePair>& anslutna) {
    Groups g;
    g.Find(0);
    for (const NodePair& p : anslutna)
        g.Join(p[0], p[1]);
    GroundResult r;
    const Node ground = g.Find(0);
    std::set<Node> grounded;
    for (const NodePair& p : anslutna)
        for (Node x : p)
            if (x != 0 && g.Find(x) == ground)
                grounded.insert(x);
    r.jordade.assign(grounded.begin(), grounded.end());
    for (const NodePair& p : anslutna)
        if (!(p[0] == 0 && p[1] == 0) && !grounded.count(p[0]) && !grounded.count(p[1]))
            r.anslutna.push_back(p);
    return r;
}

// Tells which rows connect with a node of `genrader` without going through ground. For rows {1,
// 2}, {2, 0}, {0, 3} and target 1 the flags are true, true, false, and node 3 is scrapped. If all
// rows have contact, or there are none, both results stay empty, so callers must test for that
// before they read flags.
ContactResult ojordkontakt(const std::vector<NodePair>& noder, const std::vector<Node>& genrader) {
    Groups g;
    for (const NodePair& p : noder) {
        if (p[0] != 0)
            g.Find(p[0]);
        if (p[1] != 0)
            g.Find(p[1]);
        if (p[0] != 0 && p[1] != 0)
            g.Join(p[0], p[1]);
    }
    std::set<Node> live;
    // A target that lies on no row is skipped; looking it up would add a group of its own.
    for (Node t : genrader)
        if (t != 0 && g.Members().count(t))
            live.insert(g.Find(t));
    ContactResult r;
    std::vector<bool> contact(noder.size(), false);
    bool all = true;
    for (size_t i = 0; i < noder.size(); ++i) {
        for (Node x : noder[i])
            if (x != 0 && live.count(g.Find(x)))
                contact[i] = true;
        all = all && contact[i];
    }
    if (all)
        return r;
    r.kvarrader = contact;
    // Goes column by column and may repeat a node. A row with both ends on ground is flagged as
    // without contact but adds no node.
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < noder.size(); ++i)
            if (!contact[i] && noder[i][c] != 0)
                r.skrotnoder.push_back(noder[i][c]);
    return r;
}

namespace {

// The contact flags follow this order of parts, so the callers' offsets must match the order they
// pass here.
std::vector<NodePair> Joined(const std::vector<const std::vector<NodePair>*>& parts) {
    std::vector<NodePair> rows;
    for (const auto* p : parts)
        rows.insert(rows.end(), p->begin(), p->end());
    return rows;
}

// Keeps the rows of `v` whose flags, from position `from` of `k`, are set.
void KeepPart(std::vector<NodePair>& v, const std::vector<bool>& k, size_t from) {
    std::vector<NodePair> kept;
    for (size_t i = 0; i < v.size(); ++i)
        if (k[from + i])
            kept.push_back(v[i]);
    v = std::move(kept);
}

// The steps of `nodbehandg`, in the order they run, over the records it numbers.
class NodeNumbering {
public:
    // Holds references to the caller's records; only the points are copied, since error texts
    // quote their numbers as read.
    NodeNumbering(Ystrct& Y, std::vector<NodePair>& kabelnoder, const std::vector<NodePair>& fnods,
                  std::vector<PointRow>& bernoder, const std::vector<bool>& logIber,
                  std::vector<kabeldata>& ktrad, std::vector<MeasuredFilter>& PFdata)
        : Y(Y), kabelnoder(kabelnoder), fnods(fnods), bernoder(bernoder), logIber(logIber),
          ktrad(ktrad), PFdata(PFdata), pointsAsRead(bernoder) {}

    // Serves one run per object, as the members carry state from step to step. The result is the
    // number of nodes, internal ones included, or nothing when no network is left; the points are
    // then all set to ground.
    std::optional<long> Run(const std::vector<NodePair>& anslut) {
        StarRows();
        Ground(anslut);
        ControlledSourceRows();
        FirstContactPass();
        if (Y.nods.empty() && fnods.empty())
            return Empty();
        SecondContactPass();
        DropAuxiliaryRows();
        MergeDirectConnections();
        if (!DistinctNodes())
            return Empty();
        ApplyMap();
        NumberInternalNodes();
        UnpairGroundedCouplings();
        DropShortCircuits();
        return nmax;
    }

private:
    [[noreturn]] void NotANode(size_t i, size_t c) const {
        Fail("Computation point " + std::to_string(i + 1) + ": node " +
             std::to_string(pointsAsRead[i][c]) + " is not a node of the network");
    }
    Node Jord(Node x) const { return x > 0 && grounded.count(x) ? Node(0) : x; }
    Node Internal(Node x) const {
        if (x >= 0)
            return x;
        auto it = knega.find(-x);
        return it == knega.end() ? 0 : it->second;
    }
    std::optional<long> Empty() {
        for (PointRow& p : bernoder)
            p = {0, 0, 0};
        return std::nullopt;
    }

    // 1. Star rows tie the nodes of one cable, or of one filter, together.
    void StarRows() {
        if (kabelnoder.empty())
            return;
        for (const kabeldata& k : ktrad)
            Star(k.tradnr);
        for (const MeasuredFilter& pf : PFdata)
            Star(pf.nodes);
    }
    // The star's centre is the first end off ground: the contact search never
    // passes through ground, so a centre there would cut the other ends apart.
    void Star(const std::vector<Node>& ends) {
        // Ends {0, 4, 6} take 4 as centre and give {4, 0} and {4, 6}. If all ends are on ground,
        // the first one serves.
        auto centre = std::find_if(ends.begin(), ends.end(), [](Node x) { return x != 0; });
        if (centre == ends.end())
            centre = ends.begin();
        for (auto it = ends.begin(); it != ends.end(); ++it)
            if (it != centre)
                star.push_back({*centre, *it});
    }

    // 2–3. Ground.
    void Ground(const std::vector<NodePair>& anslut) {
        GroundResult ground = hittajordade(anslut);
        // Only connections clear of ground are left from here on. Nodes tied to ground become 0 in
        // the two row tables and the points at once, while vnods and the cable records wait for
        // the map.
        anslutonoll = std::move(ground.anslutna);
        grounded = std::set<Node>(ground.jordade.begin(), ground.jordade.end());
        const auto jord = [&](Node& x) { x = Jord(x); };
        ForEachNode(Y.inods, jord);
        ForEachNode(Y.nods, jord);
        ForEachNode(bernoder, jord);
    }

    // 4. Computation nodes. 5. Controlled sources get an auxiliary row joining
    // output and control.
    void ControlledSourceRows() {
        for (int c = 0; c < 3; ++c)
            for (const PointRow& p : bernoder)
                berNodes.push_back(p[c]);
        // Runs parallel to Ydata, which therefore keeps its length until MapControlledSources.
        marked.assign(Y.Ydata.size(), false);
        for (size_t i = 0; i < Y.Ydata.size(); ++i) {
            Ysource& s = Y.Ydata[i];
            for (Node& x : s.styrnod)
                x = Jord(x);
            for (Node& x : s.utnod)
                x = Jord(x);
            std::vector<Node> a, b;
            for (Node x : s.utnod)
                if (x != 0)
                    a.push_back(x);
            for (Node x : s.styrnod)
                if (x != 0)
                    b.push_back(x);
            // With one side wholly on ground there is nothing to tie together, and the source is
            // marked to leave.
            if (a.empty() || b.empty()) {
                marked[i] = true;
                continue;
            }
            // Ties both sides into one contact group, so neither is cut off alone: output {0, 4}
            // and control {6, 7} give a row from 4 to 6. Added at the end, it leaves the numbers
            // of the control rows as they were.
            Y.AddRow('K', {a[0], b[0]}, {0, 0});
        }
    }

    // 6. First contact pass, towards the computation points. 7. Rows without
    // contact leave.
    void FirstContactPass() {
        const std::vector<NodePair> rows1 = Joined({&anslutonoll, &star, &Y.nods, &Y.inods});
        Node largest = 0;
        for (const NodePair& p : rows1)
            largest = std::max({largest, p[0], p[1]});
        // Points count too: a node beyond the largest maps to 0, which would turn a point on no
        // row into ground.
        for (Node x : berNodes)
            largest = std::max(largest, x);
        kortis.emplace(largest);
        const ContactResult pass1 = ojordkontakt(rows1, berNodes);
        if (!pass1.kvarrader.empty() &&
            std::none_of(pass1.kvarrader.begin(), pass1.kvarrader.end(), [](bool b) { return b; }))
            Fail("No contact between any generator and selected points for computation");
        // Rows from ground to ground name no node, so if they alone lack contact nothing is cut
        // here; DropShortCircuits removes such component rows.
        if (pass1.skrotnoder.empty())
            return;
        for (Node x : pass1.skrotnoder)
            if (x > 0)
                kortis->Set(x, 0);
        // Sizes before any cut, used as offsets into the flags: with 2 connections, 3 star rows
        // and 10 components, the component flags start at 5 and those of inods at 15.
        const size_t sa = anslutonoll.size(), sk = star.size(), sn = Y.nods.size();
        const std::vector<bool>& kv = pass1.kvarrader;
        std::vector<bool> keepRows(kv.begin() + long(sa + sk), kv.begin() + long(sa + sk + sn));
        std::vector<NodePair> inods2;
        std::vector<GenRow> idata2;
        for (size_t i = 0; i < Y.inods.size(); ++i)
            if (kv[sa + sk + sn + i]) {
                inods2.push_back(Y.inods[i]);
                idata2.push_back(Y.Idata[i]);
            }
        Y.inods = std::move(inods2);
        Y.Idata = std::move(idata2);
        Y.KeepRows(keepRows);
        KeepPart(anslutonoll, kv, 0);
        KeepPart(star, kv, sa);
    }

    // 9. Second contact pass, towards the sources.
    void SecondContactPass() {
        // Points act as rows here: the first and second node are joined, and with `logIber` set
        // also the third, so a point stays whole if one joined node reaches a source. They are
        // placed last because their flags are not read.
        std::vector<NodePair> pts;
        for (size_t i = 0; i < bernoder.size(); ++i)
            if (logIber[i])
                pts.push_back({bernoder[i][0], bernoder[i][2]});
        for (const PointRow& p : bernoder)
            pts.push_back({p[0], p[1]});
        const std::vector<NodePair> rows2 = Joined({&anslutonoll, &star, &Y.nods, &pts});
        std::vector<Node> targets;
        for (const std::vector<NodePair>* t :
             std::initializer_list<const std::vector<NodePair>*>{&Y.vnods, &Y.inods, &fnods})
            for (const NodePair& p : *t)
                targets.insert(targets.end(), p.begin(), p.end());
        // A "C" or "L" row with a non-zero second value, for an inductor its initial current,
        // counts as a source, so its surroundings stay even with no generator in contact.
        for (size_t r = 0; r < Y.Rows(); ++r)
            if ((Y.ctyp[r] == 'C' || Y.ctyp[r] == 'L') && Y.val[r][1] != 0)
                targets.insert(targets.end(), Y.nods[r].begin(), Y.nods[r].end());
        const ContactResult pass2 = ojordkontakt(rows2, targets);
        if (pass2.skrotnoder.empty())
            return;
        for (Node x : pass2.skrotnoder)
            if (x > 0)
                kortis->Set(x, 0);
        const size_t sa = anslutonoll.size(), sk = star.size(), sn = Y.nods.size();
        const std::vector<bool>& kv = pass2.kvarrader;
        // `star` is not cut: its positive nodes without contact now map to 0 and no longer count.
        // `inods` needs no cut, as its nodes are among the targets.
        Y.KeepRows(std::vector<bool>(kv.begin() + long(sa + sk), kv.begin() + long(sa + sk + sn)));
        KeepPart(anslutonoll, kv, 0);
    }

    // 10. Auxiliary rows have served.
    void DropAuxiliaryRows() {
        // Left in, these rows would pass for components and their nodes would be counted in
        // DistinctNodes.
        std::vector<bool> keep(Y.Rows());
        for (size_t r = 0; r < Y.Rows(); ++r)
            keep[r] = Y.ctyp[r] != 'K';
        Y.KeepRows(keep);
    }

    // 11. Merge nodes joined by direct connections.
    void MergeDirectConnections() {
        // So far the map holds only zeros over the identity, so this just grounds points that were
        // cut off; merged numbers follow in ApplyMap.
        ForEachNode(bernoder, [&](Node& x) { x = kortis->Pos(x); });
        Groups g;
        for (Node x : grounded)
            g.Join(x, 0);
        for (const NodePair& p : anslutonoll)
            g.Join(p[0], p[1]);
        std::unordered_map<Node, Node> smallest;
        // Looking up registered nodes adds none, so the loop over Members stays valid.
        for (const auto& [x, parent] : g.Members()) {
            (void)parent;
            const Node root = g.Find(x);
            auto it = smallest.find(root);
            if (it == smallest.end() || x < it->second)
                smallest[root] = x;
        }
        // The smallest member stands for its group: {4, 7} becomes 4, {0, 4} becomes ground, and
        // {-3, 4} becomes the internal node -3.
        for (const auto& [x, parent] : g.Members()) {
            (void)parent;
            if (x > 0)
                kortis->Set(x, smallest[g.Find(x)]);
        }
    }

    // 12. Distinct nodes; 13. false when the network has none.
    bool DistinctNodes() {
        std::vector<Node> list;
        for (const auto* part : {&star, &Y.nods, &Y.inods})
            for (const NodePair& p : *part)
                for (Node x : p)
                    list.push_back(kortis->Pos(x));
        for (const PointRow& p : bernoder) {
            list.push_back(kortis->Pos(p[0]));
            list.push_back(kortis->Pos(p[2]));
        }
        std::set<Node> positives;
        bool anyInternal = false;
        for (Node x : list) {
            if (x > 0)
                positives.insert(x);
            anyInternal = anyInternal || x < 0;
        }
        if (positives.empty() && !anyInternal && fnods.empty())
            return false;
        nmax = long(positives.size());
        // Distinct positive numbers whose largest equals their count are 1 to nmax already; {2, 5,
        // 9} with nmax 3 has gaps and becomes 1, 2, 3.
        if (!positives.empty() && *positives.rbegin() > nmax)
            kortis->CloseGaps(positives);
        return true;
    }

    // 14. Apply the map everywhere (an identity map changes nothing).
    void ApplyMap() {
        // Must come first: it compares the source nodes with the rows of nods while both hold the
        // old numbers.
        MapControlledSources();
        for (auto* part : {&Y.nods, &Y.vnods, &Y.inods})
            ForEachNode(*part, [&](Node& x) { x = kortis->Pos(x); });
        ForEachNode(bernoder, [&](Node& x) { x = kortis->Pos(x); });
        // Only the first and third node of a point are numbered: a second node
        // that lies on nothing in the network has no number and would index
        // past the solution.
        for (size_t i = 0; i < bernoder.size(); ++i)
            for (size_t c = 0; c < 3; ++c)
                if (bernoder[i][c] > nmax)
                    NotANode(i, c);
        for (MeasuredFilter& pf : PFdata)
            for (Node& x : pf.nodes)
                x = (*kortis)(x);
        for (kabeldata& k : ktrad) {
            for (Node& x : k.tradnr)
                x = (*kortis)(x);
            k.zon = kortis->Pos(k.zon);
            // A zone node that lies on nothing numbered would index past the
            // network equations.
            if (k.zon < 0 || k.zon > nmax)
                Fail("Cable " + k.name + ": its zone node is not a node of the network");
        }
        ForEachNode(kabelnoder, [&](Node& x) { x = kortis->Pos(x); });
        for (Kpair& k : Y.Kdata)
            ForEachNode(k.nodes, [&](Node& x) { x = kortis->Pos(x); });
    }

    // A controlled source keeps its nodes only where each lies on a row.
    void MapControlledSources() {
        // If the map changes nothing, no row check is made and only the sources marked earlier
        // leave.
        if (!kortis->IsIdentity()) {
            std::multiset<Node> inNods;
            for (const NodePair& p : Y.nods)
                inNods.insert(p.begin(), p.end());
            for (size_t i = 0; i < Y.Ydata.size(); ++i) {
                if (marked[i])
                    continue;
                Ysource& s = Y.Ydata[i];
                for (Node x : {s.styrnod[0], s.styrnod[1], s.utnod[0], s.utnod[1]})
                    if (!inNods.count(x))
                        marked[i] = true;
                if (!marked[i]) {
                    for (Node& x : s.styrnod)
                        x = kortis->Pos(x);
                    for (Node& x : s.utnod)
                        x = kortis->Pos(x);
                }
            }
        }
        std::vector<Ysource> kept;
        for (size_t i = 0; i < Y.Ydata.size(); ++i)
            if (!marked[i])
                kept.push_back(Y.Ydata[i]);
        Y.Ydata = std::move(kept);
    }

    // 15. Internal nodes come last, the one of smallest size first.
    void NumberInternalNodes() {
        std::set<Node> negatives;
        for (const auto* part : {&star, &Y.nods, &Y.inods})
            for (const NodePair& p : *part)
                for (Node x : p)
                    if (kortis->Pos(x) < 0)
                        negatives.insert(kortis->Pos(x));
        // The ascending set is read backwards: with nmax 5 and nodes -7 and -2, -2 gets 6 and -7
        // gets 7. `knega` is keyed by 2 and 7, so its last key is the largest internal size.
        for (auto it = negatives.rbegin(); it != negatives.rend(); ++it)
            knega[-*it] = ++nmax;
        largestInternal = knega.empty() ? 0 : knega.rbegin()->first;
        for (auto* part : {&Y.nods, &Y.vnods, &Y.inods})
            ForEachNode(*part, [&](Node& x) { x = Internal(x); });
        // A point merged with an internal node takes its number; any other
        // negative node is none of the network's.
        for (size_t i = 0; i < bernoder.size(); ++i)
            for (size_t c = 0; c < 3; ++c) {
                Node& x = bernoder[i][c];
                if (x < 0 && knega.count(-x))
                    x = knega[-x];
                else if (x < 0)
                    NotANode(i, c);
            }
    }

    // The winding opposite a grounded one, with the inductor number, nodes and values its pair
    // held.
    struct Partner {
        int num;
        NodePair nodes;
        ValPair val;
    };

    // 16. Coupled inductors between ground and ground leave their pair.
    void UnpairGroundedCouplings() {
        if (Y.Kdata.empty())
            return;
        std::vector<Partner> partners;
        std::vector<Kpair> remaining;
        for (Kpair& k : Y.Kdata) {
            for (NodePair& np : k.nodes)
                for (Node& x : np)
                    if (x < 0)
                        x = -x > largestInternal ? 0 : Internal(x);
            bool dropped = false;
            // No node is negative by now, so a zero sum means both ends on ground. If both
            // windings are grounded, each is listed as the other's partner.
            for (int r = 0; r < 2; ++r)
                if (k.nodes[r][0] + k.nodes[r][1] == 0) {
                    dropped = true;
                    partners.push_back({k.num[1 - r], k.nodes[1 - r], k.vals[1 - r]});
                }
            if (!dropped)
                remaining.push_back(k);
        }
        if (!partners.empty())
            RestorePlainInductors(partners, std::move(remaining));
    }

    // The pairs that remain are numbered anew; a partner left alone becomes a
    // plain inductor again, with the values its pair held.
    void RestorePlainInductors(const std::vector<Partner>& partners, std::vector<Kpair> remaining) {
        // An inductor still coupled in another pair stays "M"; only one left in no pair is
        // restored. With pairs (1, 2) and (3, 4) and winding 2 on ground, 1 becomes "L" while 3
        // and 4 are numbered 1 and 2.
        std::set<int> inRemaining;
        for (const Kpair& k : remaining)
            inRemaining.insert(k.num.begin(), k.num.end());
        std::map<int, Partner> unique;
        for (const Partner& p : partners)
            if (!inRemaining.count(p.num))
                unique.emplace(p.num, p);
        std::map<int, int> renumber;
        int next = 0;
        for (int n : inRemaining)
            renumber[n] = ++next;
        for (Kpair& k : remaining)
            for (int& n : k.num)
                n = renumber[n];
        Y.Kdata = std::move(remaining);
        for (const auto& [num, p] : unique) {
            (void)num;
            // Rows and pairs both hold final node numbers here, so they can be matched by their
            // nodes. This has to precede DropShortCircuits, because KeepRows counts a removed "M"
            // row in lkn but not an "L" row.
            for (size_t r = 0; r < Y.Rows(); ++r)
                if (Y.ctyp[r] == 'M' && Y.nods[r] == p.nodes) {
                    Y.ctyp[r] = 'L';
                    Y.val[r] = p.val;
                }
        }
    }

    // 17. Short circuits leave.
    void DropShortCircuits() {
        // Controlled sources were passed over when the internal nodes were numbered; they take
        // those numbers here.
        for (Ysource& s : Y.Ydata) {
            for (Node& x : s.styrnod)
                x = Internal(x);
            for (Node& x : s.utnod)
                x = Internal(x);
        }
        // Merging and grounding can put both ends on one node, as for a row {4, 7} once 7 has
        // become 4. KeepRows also drops the data of removed sources and renumbers the control
        // rows.
        std::vector<bool> keep(Y.Rows());
        for (size_t r = 0; r < Y.Rows(); ++r)
            keep[r] = Y.nods[r][0] != Y.nods[r][1];
        Y.KeepRows(keep);
        std::vector<NodePair> in2;
        std::vector<GenRow> id2;
        for (size_t i = 0; i < Y.inods.size(); ++i)
            if (Y.inods[i][0] != Y.inods[i][1]) {
                in2.push_back(Y.inods[i]);
                id2.push_back(Y.Idata[i]);
            }
        Y.inods = std::move(in2);
        Y.Idata = std::move(id2);
    }

    Ystrct& Y;
    std::vector<NodePair>& kabelnoder;
    const std::vector<NodePair>& fnods;
    std::vector<PointRow>& bernoder;
    const std::vector<bool>& logIber;
    std::vector<kabeldata>& ktrad;
    std::vector<MeasuredFilter>& PFdata;
    const std::vector<PointRow> pointsAsRead;

    std::vector<NodePair> star, anslutonoll;
    std::set<Node> grounded;
    std::vector<Node> berNodes;
    std::vector<bool> marked; // controlled sources that leave
    // Created in FirstContactPass, where the largest node is known, so no earlier step may use it.
    std::optional<NodeMap> kortis;
    long nmax = 0;
    std::map<Node, Node> knega; // internal nodes by absolute value
    Node largestInternal = 0;
};

} // namespace

std::optional<long> nodbehandg(std::vector<NodePair> anslut, Ystrct& Y,
                               std::vector<NodePair>& kabelnoder,
                               const std::vector<NodePair>& fnods, std::vector<PointRow>& bernoder,
                               const std::vector<bool>& logIber, std::vector<kabeldata>& ktrad,
                               std::vector<MeasuredFilter>& PFdata, double sveng) {
    (void)sveng;
    return NodeNumbering(Y, kabelnoder, fnods, bernoder, logIber, ktrad, PFdata).Run(anslut);
}

} // namespace yrlapro
