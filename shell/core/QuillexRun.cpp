/*
 * Turns a frequency or time specification into a sweep and builds the texts, arguments and file
 * names for one run of the wire solver. FrequencySweep and TimeSweep both fill a MomSweep;
 * LambdaMin and MomProjectText read its frequencies but not its excitation text. The rest is text
 * and path building, except RemoveFiles, the one function that touches the disk.
 */
#include "shell/core/QuillexRun.h"

#include "platform/base/Fields.h"
#include "platform/base/Numbers.h"
#include "solver/project/ProjectFile.h"

#include <algorithm>

MomSweep FrequencySweep(double start, double stop, int count, const std::string& startText,
                        const std::string& stopText, const std::string& countText) {
    return {start, stop, count, "14 1 " + startText + " " + stopText + " " + countText + " 0 0"};
}

MomSweep TimeSweep(double T, int N, int waveformType, const std::array<double, 6>& params) {
    MomSweep s;
    // For T = 1e-6 and N = 1000 the sweep ends at 5e8 Hz with 501 frequencies, a step of 1e6 Hz.
    // It starts at a ten-thousandth of a step, here 100 Hz, rather than at zero. N must be at
    // least 2, since a count of 1 would divide by zero.
    s.StopFrequency = N * 0.5 / T;
    s.FrequencyCount = N / 2 + 1;
    s.StartFrequency = s.StopFrequency / (s.FrequencyCount - 1) * 0.0001;
    s.ExcitationText = std::to_string(waveformType);
    for (double p : params)
        s.ExcitationText += " " + base::FloatToStr(p);
    return s;
}

double LambdaMin(const MomSweep& sweep) {
    return 3e8 / std::max(sweep.StartFrequency, sweep.StopFrequency);
}

std::string MomProjectText(const MomSweep& sweep, const PlaneWave& wave) {
    quill::ProjectOptions o;
    // The sweep is in Hz and the factor 1e-6 writes it in MHz: 1e8 becomes 100.
    o.startfreq = base::FormatShortest(sweep.StartFrequency * 1e-6);
    o.stopfreq = base::FormatShortest(sweep.StopFrequency * 1e-6);
    o.nofreq = std::to_string(sweep.FrequencyCount);
    o.linfreq = true;
    o.excplanewave = wave.on;
    for (std::string* zero :
         {&o.thetastart, &o.thetastop, &o.thetainc, &o.phistart, &o.phistop, &o.phiinc, &o.xstart,
          &o.xstop, &o.xstep, &o.ystart, &o.ystop, &o.ystep, &o.zstart, &o.zstop, &o.zstep})
        *zero = "0";
    // With the wave off, the angles passed in are ignored and the defaults 45, 0 and 0 are
    // written.
    const PlaneWave angles = wave.on ? wave : PlaneWave{};
    o.planetheta = base::FormatShortest(angles.theta);
    o.planephi = base::FormatShortest(angles.phi);
    o.planegamma = base::FormatShortest(angles.gamma);
    o.nearUnit = 1;
    o.nearfieldpointfile = "nearfieldpointfile";
    quill::SaveProblem problem;
    // Every text above is a number, so the project text always comes.
    return quill::ProjectText(o, "Made by YRLA", quill::PlainFieldReader('.'), problem).value();
}

std::string MomLoadText(const std::string& wireNumber, const std::string& resistance) {
    return wireNumber + " 0.5 " + resistance + " 0 0\r\n";
}

std::string MomWireListText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

std::string MomLoadCode(int n, int k) {
    if (n == 0)
        return "0";
    std::string code;
    // A k outside 1 to n sets no flag: n = 3 with k = 0 gives "0 0 0".
    for (int i = 1; i <= n; ++i)
        code += std::string(i > 1 ? " " : "") + (i == k ? "1" : "0");
    return code;
}

std::string PortWireNumber(const std::string& portWireNumbers, int k) {
    return base::Field(portWireNumbers, k);
}

std::vector<std::string> MomSolverArguments(const std::filesystem::path& wip, bool minimized,
                                            int wireCount) {
    return {"YRLAisCalling", wip.string(), minimized ? "wsMinimized" : "wsNormal", "CloseApp",
            std::to_string(wireCount)};
}

std::filesystem::path MomFiles::With(const char* extension) const {
    // Works on a copy, so geo itself keeps its extension.
    std::filesystem::path p = geo;
    return p.replace_extension(extension);
}

std::vector<std::filesystem::path> MomFiles::BeforeComputation() const {
    std::vector<std::filesystem::path> files = OnClose();
    for (const char* e : {".current.dat", ".farfield.dat", ".nearfield.dat", ".sparam.dat"})
        files.push_back(With(e));
    return files;
}

std::vector<std::filesystem::path> MomFiles::OnClose() const {
    return {geo, Wip(), With(".exc"), With(".cxc"), Imp(), With(".txt")};
}

void RemoveFiles(const std::vector<std::filesystem::path>& files) {
    // The error code keeps remove from throwing; it is not looked at, so one file that cannot be
    // deleted does not stop the rest.
    std::error_code ec;
    for (const auto& f : files)
        std::filesystem::remove(f, ec);
}
