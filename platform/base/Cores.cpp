/*
 * Takes the smallest of three counts: the machine's cores, the cores in the process's affinity
 * mask and the cores its control group's quota pays for. The quota is found by reading the mount
 * table first, then the process's group list, and walking from its group up to the mount's top. A
 * source that is missing or unreadable counts as 0, meaning no limit, so it never lowers the
 * result. Nothing is kept between calls: each one reads the files again.
 */
#include "platform/base/Cores.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

namespace base {

namespace {

// Runs of separators count as one, so no empty word comes back. The default blank also takes in
// tabs and line ends, which drops the newline ending a file's text; a comma separates alone. The
// words are views, so the text must outlive them.
std::vector<std::string_view> FieldsOf(std::string_view text, char separator = ' ') {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        const auto blank = [&](char c) {
            return c == separator || (separator == ' ' && (c == '\t' || c == '\n' || c == '\r'));
        };
        while (at < text.size() && blank(text[at]))
            ++at;
        size_t end = at;
        while (end < text.size() && !blank(text[end]))
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A whole word as a number; false for anything else.
bool WholeNumber(std::string_view word, long long& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Both tests are needed: "max" fails to parse at all, while "100x" parses as 100 but stops
    // before the word's end.
    return error == std::errc() && end == word.data() + word.size();
}

int CoresOfQuota(long long quota, long long period) {
    if (quota <= 0 || period <= 0)
        return 0;
    // Rounded up: 1.5 cores' worth of time keeps two threads busy half the time.
    const long long cores = quota / period + (quota % period != 0 ? 1 : 0);
    return int(std::min<long long>(cores, INT_MAX));
}

std::string TextOfFile(const std::string& path) {
    // A file that cannot be opened gives an empty text, which the quota parsers turn into 0.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tightest CPU quota of the process's control group and those above it,
// in cores; 0 when none is set (or the groups cannot be read).
int ControlGroupCores() {
    // Where the groups are mounted: the unified hierarchy, and the older one
    // that carries the cpu controller.
    struct Mount {
        std::string root, point;
    };
    Mount unified, cpu;
    {
        std::istringstream lines(TextOfFile("/proc/self/mountinfo"));
        for (std::string line; std::getline(lines, line);) {
            const std::vector<std::string_view> w = FieldsOf(line);
            const auto dash = std::find(w.begin(), w.end(), "-");
            // The number of fields before the dash varies, so the type and options are found from
            // it. Four entries must remain from the dash on, as dash[3] is read below; with no
            // dash the difference is 0 and the line is skipped.
            if (w.size() < 5 || w.end() - dash < 4)
                continue;
            const std::string_view type = dash[1];
            const std::vector<std::string_view> options = FieldsOf(dash[3], ',');
            if (type == "cgroup2")
                unified = {std::string(w[3]), std::string(w[4])};
            else if (type == "cgroup" &&
                     std::find(options.begin(), options.end(), "cpu") != options.end())
                cpu = {std::string(w[3]), std::string(w[4])};
        }
    }
    int tightest = 0;
    const auto take = [&](int cores) {
        if (cores > 0 && (tightest == 0 || cores < tightest))
            tightest = cores;
    };
    // From the process's own group up to the mount's top.
    const auto walk = [&](const Mount& m, std::string_view group, bool v2) {
        if (m.point.empty())
            return;
        // Group paths count from the hierarchy's top, but the mount may show only a part of it.
        // With root "/a" and group "/a/b", "/b" is left to add to the mount point.
        if (m.root != "/" && group.substr(0, m.root.size()) == m.root)
            group.remove_prefix(m.root.size());
        std::string dir = m.point + std::string(group);
        for (;;) {
            if (v2)
                take(CoresOfCpuMax(TextOfFile(dir + "/cpu.max")));
            else
                take(CoresOfCfsQuota(TextOfFile(dir + "/cpu.cfs_quota_us"),
                                     TextOfFile(dir + "/cpu.cfs_period_us")));
            const size_t slash = dir.find_last_of('/');
            // Tested after the read, so the mount's top is read too: "/b/c" under the mount point
            // reads c, then b, then the top, and stops.
            if (dir.size() <= m.point.size() || slash == std::string::npos ||
                slash < m.point.size())
                break;
            dir.resize(slash);
        }
    };
    std::istringstream lines(TextOfFile("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        // hierarchy:controllers:path
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string_view controllers =
            std::string_view(line).substr(first + 1, second - first - 1);
        const std::string_view group = std::string_view(line).substr(second + 1);
        const std::vector<std::string_view> names = FieldsOf(controllers, ',');
        // The unified hierarchy's line has the form "0::/path"; the older ones name their
        // controllers.
        if (line.compare(0, first, "0") == 0 && controllers.empty())
            walk(unified, group, true);
        else if (std::find(names.begin(), names.end(), "cpu") != names.end())
            walk(cpu, group, false);
    }
    return tightest;
}

} // namespace

int CoresOfCpuMax(std::string_view cpuMax) {
    const std::vector<std::string_view> w = FieldsOf(cpuMax);
    long long quota = 0, period = 0;
    // "max" is no number, so an unlimited group ends here with 0; "150000 100000" goes on and
    // gives 2.
    if (w.size() != 2 || !WholeNumber(w[0], quota) || !WholeNumber(w[1], period))
        return 0;
    return CoresOfQuota(quota, period);
}

int CoresOfCfsQuota(std::string_view quota, std::string_view period) {
    const std::vector<std::string_view> q = FieldsOf(quota), p = FieldsOf(period);
    long long qv = 0, pv = 0;
    if (q.size() != 1 || p.size() != 1 || !WholeNumber(q[0], qv) || !WholeNumber(p[0], pv))
        return 0;
    return CoresOfQuota(qv, pv);
}

int UsableCores() {
    // May be 0 when the count is unknown, hence the tests for cores <= 0 below: any positive count
    // then replaces it.
    int cores = int(std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    // On failure the mask is ignored and the machine's count stands.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0 && (cores <= 0 || allowed < cores))
            cores = allowed;
    }
    const int quota = ControlGroupCores();
    if (quota > 0 && (cores <= 0 || quota < cores))
        cores = quota;
    return std::max(cores, 1);
}

} // namespace base
