#pragma once
// Signal routines shared by the simulation core and the plot window: the
// scaled one-sided FFT pair and resampling by moving average.
//
// A time signal is L real samples over a window of tmax seconds, paired by the
// callers with the L equally spaced times 0 … tmax (both included); its
// one-sided spectrum holds the frequencies 0, 1/tmax, 2/tmax, … Hz.
#include "platform/matrix/Numerics.h"

#include <Eigen/Dense>

#include <array>

namespace dsp {

// One-sided spectrum of real time samples: DFT(yt)·tmax/N, rows 1 …
// round(N/2 + 0.6) kept (N/2 + 1 for even N, (N + 1)/2 for odd N). A row is
// one signal and gives a row; otherwise every column is one signal.
Eigen::MatrixXcd ffft(const Eigen::MatrixXd& yt, double tmax);

// Real time samples of a one-sided spectrum of K values: 2·(K − 1) samples
// (K = 2 gives 2, K = 1 a single 0), IDFT·2·(K − 1)/tmax of the spectrum made
// hermitian; the imaginary part of the last value is ignored. A row is one
// spectrum; a matrix of fewer than 10 rows and more than 100 columns holds one
// spectrum per row; any other input one spectrum per column. The result has
// the orientation of the input.
Eigen::MatrixXd fifft(const Eigen::MatrixXcd& yf, double tmax);

// Brings the signal y(x) (piecewise linear, samples in any order and
// orientation) onto the positions xi as cell means, so that a short pulse
// between coarse output points keeps its area.
//   tf == 2: xi are frequencies in Hz, rising from 0 or above; the result is
//            the signal's spectrum at each of them (complex, shape of xi). A
//            list 0, df, 2·df, … takes the FFT of the signal resampled onto
//            one period of 1/df (samples m/(N·df), N = 2·(size − 1)); any
//            other list the exact transform of the piecewise-linear signal.
//   else:    xi are time points; the result holds the values at xi (shape of
//            xi, imaginary parts zero).
// Fewer than 3 output positions throw "Antalet tidpunkter måste var minst 3".
Eigen::MatrixXcd movaver(const Eigen::MatrixXd& x, const Eigen::MatrixXd& y,
                         const Eigen::MatrixXd& xi, double tf);

// Last step of movaver. tf == 2: ffft of the row yi over tmax, transposed when
// both of its dimensions differ from sxi. Otherwise yi holds the values of the
// ascending output positions, and ind the sorting permutation (0-based,
// sorted[m] == xi[ind[m]]): value m goes back to position ind[m], so the
// result follows the caller's order of xi; sxi is not used.
Eigen::MatrixXcd movaverut(const Eigen::MatrixXd& yi, double tmax, double tf,
                           std::array<Eigen::Index, 2> sxi, const matrix::IndexVector& ind);

} // namespace dsp
