#pragma once
// Edit sessions: an editor changes its object in place and, on Cancel, puts
// back every field the object had when the editor opened it. The snapshot is
// the whole value; restoring keeps the object's child lists (its ports, units,
// cables, junctions, route points, coupling units) as they are now, since
// those are other objects with editors of their own. A field added to an
// object kind is restored without any change here.
#include "model/Objects.h"

#include <optional>
#include <utility>
#include <vector>

namespace model_detail {
// Moves the child lists of `from` into `to`; one overload per object kind.
void MoveChildLists(zon& from, zon& to);
void MoveChildLists(fenhet& from, fenhet& to);
void MoveChildLists(senhet& from, senhet& to);
inline void MoveChildLists(eport&, eport&) {}
inline void MoveChildLists(knut&, knut&) {}
inline void MoveChildLists(kenhet&, kenhet&) {}
} // namespace model_detail

// The shield connection values of one cable (the loads at both ends and the
// conductor numbers of its shields). The cable connection editor writes them
// into the cable at once; they survive Cancel of that editor and of the port or
// junction editor that opened it, so such a Cancel still leaves the project
// changed.
struct ShieldConnectionValues {
    d1Darray LoadR1, LoadL1, LoadC1, LoadR2, LoadL2, LoadC2;
    i1Darray ConductorCodes;
    bool operator==(const ShieldConnectionValues&) const = default;
};
// Those of every cable of the zone, in cable order.
std::vector<ShieldConnectionValues> ShieldConnectionsOf(const zon& zone);

template <class T> class EditSnapshot {
public:
    EditSnapshot() = default;
    explicit EditSnapshot(const T& object) : saved_(object) {}

    // The object as it was when the snapshot was taken.
    const T& Saved() const { return saved_; }
    // Puts the snapshot's own fields back into `object`, keeping its child lists.
    void Restore(T& object) const {
        T restored = saved_;
        model_detail::MoveChildLists(object, restored);
        object = std::move(restored);
    }
    // Drops the copy (a zone's copy holds its whole subtree).
    void Clear() { saved_ = T(); }

private:
    T saved_;
};

// What a "Use default file" tick replaced: clearing the box gives back the
// value as it stood at the tick, with the edits made before it. A tick that
// found no default file replaced nothing, so it takes nothing away either.
template <class T> class DefaultFileChoice {
public:
    // Ticked, with the default file's value at hand.
    void Tick(T& value, T fromDefault) {
        before_ = std::move(value);
        value = std::move(fromDefault);
    }
    // Cleared: the value the tick replaced comes back.
    void Clear(T& value) {
        if (before_)
            value = std::move(*before_);
        before_.reset();
    }
    void Forget() { before_.reset(); }

private:
    std::optional<T> before_;
};
