#pragma once
// Generator excitations: the waveform (time domain) and spectrum (frequency
// domain) of a generator row, and the line spectrum of a repeated pulse. The
// system simulation and the circuit module share every closed form; they
// differ only in the data-file codes and in their messages (`Variant`).
#include "core/kinds/GeneratorKinds.h"
#include "core/pulses/Pulses.h"

#include <Eigen/Core>

#include <complex>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pulses {

using kinds::GenRow;

enum class Variant {
    Core,    // the system simulation: code 16 waveforms, its own messages
    Circuit, // the circuit module
};

// Frequencies and values of a frequency-data file, as its reader gives them:
// `f` ascending in hertz, `V` one column per stored quantity.
struct FdatData {
    Eigen::VectorXd f;
    Eigen::MatrixXcd V;
};

// Context of a generator evaluation: the data-file names, where relative names
// resolve, and (circuit module) the reader of frequency-data files.
struct GeneratorFiles {
    const std::vector<std::string>* filnamn = nullptr;
    std::filesystem::path folder;
    std::function<FdatData(const std::filesystem::path& path, const std::string& name)> readFdat = {};
    // A data-file name as written (either slash) resolved against `folder`.
    std::filesystem::path Path(const std::string& name) const;
};

// The lines of a data file's text that are not notes, as rows of numbers of
// one length; a line that is none stops the read naming the file and the line.
// With `leadingNotesOnly` only the notes before the first data line are
// skipped, and a later line without numbers adds no row, unless it is the
// last, has no line end after it and holds a number: then the file was cut
// inside it.
Eigen::MatrixXd DataRows(std::string_view text, const std::string& name, bool leadingNotesOnly);

// The data file named by element 6 of the row, resolved against the folder.
std::filesystem::path DataFilePath(const GenRow& pdata, const GeneratorFiles& files,
                                   std::string* name = nullptr);

// The generator row's time function at the points of `t` (t(0) = 0, equally
// spaced). A non-zero element 7 repeats the pulse, tails of earlier pulses
// folded in.
Eigen::VectorXd tgenerator(const Eigen::VectorXd& t, const GenRow& pdata,
                           const GeneratorFiles& files, Variant variant);

struct Spectrum {
    Eigen::RowVectorXcd z;
    Eigen::VectorXd fekv; // data frequencies of an impedance-carrying FDAT port (core)
};
// The generator row's spectrum at the angular frequencies `jw` (j·ω). Element
// 7 is not read: a repeated pulse's lines come from reppulsgenerator.
Spectrum fgenerator(const Eigen::RowVectorXcd& jw, const GenRow& pdata,
                    const GeneratorFiles& files, Variant variant);

// Code 16 on a frequency table already read (fd ascending in hertz, U0 one
// column per stored quantity); `name` names the data in messages. Analysis
// frequencies below the data stop with a message; above the data the values
// fall linearly to 0 at the highest analysis frequency.
Spectrum FdatSpectrum(const Eigen::RowVectorXcd& jw, const GenRow& pdata, Eigen::VectorXd fd,
                      Eigen::MatrixXcd U0, const std::string& name, Variant variant);

// Complex amplitudes of the harmonics 0, fr, 2·fr, … of a pulse repeated at
// fr: one period sampled at m/(fr·nt), m = 0 … nt − 1 (nt rounded), the tails
// of earlier pulses folded in, transformed (DFT·T/nt) and scaled by element 2.
// round(nt/2 + 0.6) values; value k belongs to k·fr.
Eigen::RowVectorXcd reppulsgenerator(double fr, double nt, const GenRow& pdata,
                                     const GeneratorFiles& files);

} // namespace pulses
