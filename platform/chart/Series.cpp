/*
 * Keeps a curve's points and the ranges derived from them. The x values live in the curve's own
 * vector or in one shared between curves, and an edit of single points first makes a shared one
 * its own. A completed change ends in Changed(), which drops the cache and takes a new version;
 * the next range query rebuilds the cache in one pass.
 */
#include "platform/chart/Series.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace chart {

// One counter serves all series and is atomic, so numbers stay distinct even across threads.
std::uint64_t Series::NextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void Series::Changed() {
    cacheValid_ = false;
    version_ = NextVersion();
}

std::vector<double>& Series::OwnX() {
    if (sharedX_) {
        x_ = *sharedX_;
        sharedX_.reset();
    }
    return x_;
}

void Series::AddXY(double x, double y) {
    OwnX().push_back(x);
    y_.push_back(y);
    Changed();
}

// The counts are compared before anything is touched, so a throw leaves the curve as it was.
void Series::AddXY(std::span<const double> x, std::span<const double> y) {
    if (x.size() != y.size())
        throw std::invalid_argument("x and y counts differ");
    std::vector<double>& own = OwnX();
    own.insert(own.end(), x.begin(), x.end());
    y_.insert(y_.end(), y.begin(), y.end());
    Changed();
}

void Series::SetXY(std::vector<double> x, std::vector<double> y) {
    if (x.size() != y.size())
        throw std::invalid_argument("x and y counts differ");
    sharedX_.reset();
    x_ = std::move(x);
    y_ = std::move(y);
    Changed();
}

void Series::SetSharedXY(std::shared_ptr<const std::vector<double>> x, std::vector<double> y) {
    if (!x || x->size() != y.size())
        throw std::invalid_argument("x and y counts differ");
    sharedX_ = std::move(x);
    x_ = {};
    y_ = std::move(y);
    Changed();
}

// A negative index turns into a huge size_t, so at() throws for it too.
void Series::SetX(int index, double x) {
    OwnX().at(size_t(index)) = x;
    Changed();
}

void Series::SetY(int index, double y) {
    y_.at(size_t(index)) = y;
    Changed();
}

void Series::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    std::vector<double>& own = OwnX();
    own.erase(own.begin() + index);
    y_.erase(y_.begin() + index);
    Changed();
}

void Series::Clear() {
    sharedX_.reset();
    x_.clear();
    y_.clear();
    Changed();
}

namespace {

void Extend(Range& r, double v) {
    if (!std::isfinite(v))
        return;
    if (!r.valid) {
        r = {v, v, true};
        return;
    }
    r.min = std::min(r.min, v);
    r.max = std::max(r.max, v);
}

} // namespace

// Indexes y_ by x's positions, which relies on every change keeping both the same length. For x =
// -1, 0, 2 the full range is -1..2 and the positive one 2..2.
void Series::UpdateCache() const {
    if (cacheValid_)
        return;
    for (Range& r : cache_)
        r = Range();
    ascending_ = true;
    const std::vector<double>& x = XValues();
    for (size_t i = 0; i < x.size(); ++i) {
        // Negated so that a NaN, which fails every comparison, clears the flag; the first value is
        // compared with itself to catch a leading NaN.
        if (!(x[i] >= (i > 0 ? x[i - 1] : x[i])))
            ascending_ = false;
        Extend(cache_[0], x[i]);
        if (x[i] > 0)
            Extend(cache_[1], x[i]);
        Extend(cache_[2], y_[i]);
        if (y_[i] > 0)
            Extend(cache_[3], y_[i]);
    }
    cacheValid_ = true;
}

Range Series::XRange(bool positiveOnly) const {
    UpdateCache();
    return cache_[positiveOnly ? 1 : 0];
}

Range Series::YRange(bool positiveOnly) const {
    UpdateCache();
    return cache_[positiveOnly ? 3 : 2];
}

bool Series::XAscending() const {
    UpdateCache();
    return ascending_;
}

} // namespace chart
