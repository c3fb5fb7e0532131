#pragma once
// What must hold for any file given as a tower: the reader returns a tower or
// ends in the module's error with a text; a tower has sections of 3 or 4 legs,
// every conductor of every section in its place, with a positive radius and
// the points its kind has, and nothing below the ground.
#include "core/yrlapro/Tower.h"
#include "tests/core/yrlapro/fuzz/ModuleErrorsOnly.h"
#include "tests/support/FuzzScratch.h"

#include <string>
#include <string_view>

namespace towercheck {

inline std::string Check(std::string_view bytes) {
    const std::filesystem::path file = fuzzscratch::File("tower.txt", bytes);
    return fuzzcheck::ModuleErrorsOnly([&]() -> std::string {
        const yrlapro::Tower t = yrlapro::lasTorndata(file);
        if (t.sections.empty() || (t.Nb != 3 && t.Nb != 4))
            return "a tower without sections or of other than 3 or 4 legs";
        for (const yrlapro::TowerSection& s : t.sections) {
            if (int(s.conductors.size()) != t.N() || s.m < 2 || !(s.built > 0))
                return "a section of the wrong conductor count or built nothing high";
            for (int c = 0; c < t.N(); ++c) {
                const yrlapro::TowerConductor& k = s.conductors[size_t(c)];
                const size_t want = c < t.Nb ? size_t(s.m / 2 * 2 + 1) : 2;
                if (k.points.size() != want || !(k.radius > 0))
                    return "a conductor with the wrong points or no radius";
                for (const Eigen::Vector3d& p : k.points)
                    if (!p.allFinite() || p.z() < -1e-9 * t.masthojd)
                        return "a point not finite or below the ground";
            }
        }
        return {};
    });
}

} // namespace towercheck
