#pragma once
// What must hold for any bytes read as an environment data file: the reader
// returns; what it read, once written, reads back to the same text and is not
// taken for a file cut short; the notes survive the writing. One check per kind, named by its
// extension.
#include "environment/envfiles/EnvFiles.h"

#include <string>
#include <string_view>

namespace envcheck {

// Read and written once in the kind's format.
inline std::string Rewrite(std::string_view ext, std::string_view text, size_t& notes) {
    using namespace envfiles;
    if (ext == "sre") {
        const TransmitterData d = ParseTransmitter(text);
        notes = d.notes.size();
        return TransmitterText(d);
    }
    if (ext == "rae") {
        const auto d = ParseReceiver(text).data;
        notes = d.notes.size();
        return ReceiverText(d);
    }
    if (ext == "ref" || ext == "rsf") {
        const bool emission = ext == "ref";
        const auto d = ParseCurve(text, emission).data;
        notes = d.notes.size();
        return CurveText(d, emission);
    }
    if (ext == "ask") {
        const auto d = ParseLightning(text).data;
        notes = d.notes.size();
        return LightningText(d);
    }
    if (ext == "rad") {
        const auto d = ParseRadar(text).data;
        notes = d.notes.size();
        return RadarText(d);
    }
    const auto d = ParseBackground(text).data;
    notes = d.notes.size();
    return BackgroundText(d);
}

inline std::string Check(std::string_view ext, std::string_view bytes) {
    size_t notes0 = 0, notes1 = 0, notes2 = 0;
    const std::string once = Rewrite(ext, bytes, notes0);
    const std::string twice = Rewrite(ext, once, notes1);
    const std::string thrice = Rewrite(ext, twice, notes2);
    // Notes alone are no emission or susceptibility file: a read stopped before
    // the first point leaves nothing the editor would save.
    const bool curveWithoutPoints = (ext == "rsf" || ext == "ref") &&
                                    envfiles::ParseCurve(once, ext == "ref").data.points.empty();
    if (notes1 != notes0 && !curveWithoutPoints)
        return "notes were lost";
    if (thrice != twice)
        return "the written text does not settle";
    // What the writer writes is never taken for a file cut short.
    if (ext == "sre" && envfiles::ReadTransmitter(once).cut)
        return "a written transmitter file reads as cut";
    if ((ext == "ref" || ext == "rsf") &&
        envfiles::ParseCurve(once, ext == "ref").outcome == envfiles::CurveOutcome::Cut)
        return "a written curve file reads as cut";
    // A refusal of a one-number-a-line file names a line of it, or the one after.
    if (ext == "ask") {
        const auto r = envfiles::ParseLightning(bytes);
        size_t lines = 0;
        for (char c : bytes)
            lines += c == '\n';
        if (!r.ok && (r.line == 0 || r.line > lines + 2))
            return "a refused lightning file names no line of it";
    }
    return {};
}

} // namespace envcheck
