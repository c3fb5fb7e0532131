#pragma once
// Bessel functions of the first kind, orders 0 and 1, element-wise on real or
// complex numbers and arrays of any shape.
//
// besj0, besj1: to about 1e-15 relative to the size of J near x,
// e^|Im x|/sqrt(|x|), over the whole plane: Miller's backward recurrence up
// to |x| = 25, Hankel's asymptotic expansion beyond, both to double precision
// where they meet. They overflow for |Im x| above about 710.
//
// besj0j1: the ratio J0(x)/J1(x) to the same accuracy, finite for any
// imaginary part (the scaled expansion beyond |x| = 25).
//
// besj0asy, besj1asy: the leading large-argument term times exp(−|Im x|),
// sqrt(2/(πx))·cos(x − π/4 or 3π/4)·exp(−|Im x|), which never overflows; the
// ratio besj0asy/besj1asy is J0/J1 for large |x| whatever the imaginary part.
//
// A real argument gives a real result: arguments with a negative real part are
// folded by J0(−x) = J0(x) and J1(−x) = −J1(x) where the expansions need it.
#include <Eigen/Core>

#include <complex>

namespace bessel {

double besj0(double x);
double besj1(double x);
double besj0asy(double x);
double besj1asy(double x);
std::complex<double> besj0(std::complex<double> x);
std::complex<double> besj1(std::complex<double> x);
std::complex<double> besj0j1(std::complex<double> x);
std::complex<double> besj0asy(std::complex<double> x);
std::complex<double> besj1asy(std::complex<double> x);

// Element-wise on an Eigen array or matrix: same shape, same scalar type.
template <typename Derived>
typename Derived::PlainObject besj0(const Eigen::DenseBase<Derived>& x) {
    return x.derived().unaryExpr([](const typename Derived::Scalar& v) { return besj0(v); });
}
template <typename Derived>
typename Derived::PlainObject besj1(const Eigen::DenseBase<Derived>& x) {
    return x.derived().unaryExpr([](const typename Derived::Scalar& v) { return besj1(v); });
}
template <typename Derived>
typename Derived::PlainObject besj0asy(const Eigen::DenseBase<Derived>& x) {
    return x.derived().unaryExpr([](const typename Derived::Scalar& v) { return besj0asy(v); });
}
template <typename Derived>
typename Derived::PlainObject besj1asy(const Eigen::DenseBase<Derived>& x) {
    return x.derived().unaryExpr([](const typename Derived::Scalar& v) { return besj1asy(v); });
}

} // namespace bessel
