#pragma once
// Scalar integration kernels of the wire fill. None carries 1/(4*pi); the
// fill applies it. They read the wave number of the engine state.
#include "solver/engine/EngineState.h"

namespace engine {

class Wire;

// exp(-jkR)/R.
Complex FreeSpaceKernel(double r);
// x * exp(-jkR)/R.
Complex ScaledFreeSpaceKernel(double r, double x);
// Antiderivative in z of the first four terms of the kernel's expansion at
// distance a from the axis.
Complex KernelPrimitive(double z, double a);
Complex KernelSegmentIntegral(double z1, double z2, double a);
// Segment kernel between positions s and t of one wire (segments of length
// delta, radius a): the closed-form self integral where they coincide.
Complex SameWireKernel(double s, double t, double delta, double a);
// x * exp(-jkR')/R' from position t to the mirror image of position s.
Complex SameWireImageKernel(const Wire& wire, double s, double t, double x);

} // namespace engine
