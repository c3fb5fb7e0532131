#pragma once
// The 1-based, column-major, bounds-checked arrays of the model and the dialogs.
// Every access outside the bounds and every invalid size throws base::Exception
// with a text naming the class.
#include "platform/base/Exception.h"

#include <algorithm>
#include <array>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace arrays_detail {

// Array of `Rank` int dimensions over one contiguous store, first index fastest.
template <typename T, int Rank, const char* Name>
class NdArray {
public:
    NdArray() = default;

    template <typename... Sizes>
        requires(sizeof...(Sizes) == Rank)
    explicit NdArray(Sizes... sizes) {
        SetSize({int(sizes)...}, "constructor");
    }

    template <typename... Indexes>
        requires(sizeof...(Indexes) == Rank)
    T& operator()(Indexes... indexes) {
        return store_[Position({int(indexes)...})];
    }
    template <typename... Indexes>
        requires(sizeof...(Indexes) == Rank)
    const T& operator()(Indexes... indexes) const {
        return store_[Position({int(indexes)...})];
    }

    // New dimensions, every element zero; a negative size throws and changes nothing.
    template <typename... Sizes>
        requires(sizeof...(Sizes) == Rank)
    void resize(Sizes... sizes) {
        SetSize({int(sizes)...}, "resize");
    }

    bool operator==(const NdArray&) const = default;

protected:
    void ClearAll() {
        dims_ = {};
        store_.clear();
    }
    int Dim(int d) const { return dims_[size_t(d)]; }
    size_t Count() const { return store_.size(); }
    std::vector<T>& Store() { return store_; }

    [[noreturn]] static void ThrowSize(const char* operation) {
        throw base::Exception(std::string("Error: Invalid size in call to ") + Name +
                              "::" + operation);
    }

    // The element count of these dimensions, or -1 when a size is negative or
    // the count does not fit an int, the type every index and size is held in.
    static int64_t CheckedCount(const std::array<int, Rank>& dims) {
        int64_t count = 1;
        for (int d : dims) {
            if (d < 0)
                return -1;
            count *= d;
            if (count > std::numeric_limits<int>::max())
                return -1;
        }
        return count;
    }

    void SetSize(const std::array<int, Rank>& dims, const char* operation) {
        const int64_t count = CheckedCount(dims);
        if (count < 0)
            ThrowSize(operation);
        std::vector<T> fresh(size_t(count), T{});
        dims_ = dims;
        store_.swap(fresh);
    }

    size_t Position(const std::array<int, Rank>& idx) const {
        int64_t pos = 0;
        int64_t stride = 1;
        for (int d = 0; d < Rank; ++d) {
            if (idx[size_t(d)] < 1 || idx[size_t(d)] > dims_[size_t(d)])
                throw base::Exception(std::string("Error: ") + Name + " index out of range");
            pos += int64_t(idx[size_t(d)] - 1) * stride;
            stride *= dims_[size_t(d)];
        }
        return size_t(pos);
    }

    std::array<int, Rank> dims_{};
    std::vector<T> store_;
};

inline constexpr char kI1Name[] = "i1Darray";
inline constexpr char kD1Name[] = "d1Darray";
inline constexpr char kI2Name[] = "i2Darray";
inline constexpr char kD2Name[] = "d2Darray";
inline constexpr char kCd2Name[] = "cd2Darray";
inline constexpr char kI3Name[] = "i3Darray";

} // namespace arrays_detail

class i1Darray : public arrays_detail::NdArray<int, 1, arrays_detail::kI1Name> {
public:
    using NdArray::NdArray;
    int size() const { return int(Count()); }
    void clear() { ClearAll(); }
};

class d1Darray : public arrays_detail::NdArray<double, 1, arrays_detail::kD1Name> {
public:
    using NdArray::NdArray;
    int size() const { return int(Count()); }
    void clear() { ClearAll(); }
};

class i2Darray : public arrays_detail::NdArray<int, 2, arrays_detail::kI2Name> {
public:
    using NdArray::NdArray;
    int sizeX() const { return Dim(0); }
    int sizeY() const { return Dim(1); }
    void clear() { ClearAll(); }
    void zero() { std::fill(store_.begin(), store_.end(), 0); }
};

class d2Darray : public arrays_detail::NdArray<double, 2, arrays_detail::kD2Name> {
public:
    using NdArray::NdArray;
    int sizeX() const { return Dim(0); }
    int sizeY() const { return Dim(1); }
    void clear() { ClearAll(); }
};

class cd2Darray
    : public arrays_detail::NdArray<std::complex<double>, 2, arrays_detail::kCd2Name> {
public:
    using NdArray::NdArray;
};

class i3Darray : public arrays_detail::NdArray<int, 3, arrays_detail::kI3Name> {
public:
    using NdArray::NdArray;
    int sizeX() const { return Dim(0); }
    int sizeY() const { return Dim(1); }
    int sizeZ() const { return Dim(2); }
    void clear() { ClearAll(); }

    // Sets every element of layer k to 0.
    void zeroZlayer(int k);
    // Appends a zero layer; every existing element keeps its indexes and value.
    void addZlayer();
};
