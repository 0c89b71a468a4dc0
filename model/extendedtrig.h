#pragma once
// Sine and cosine with a 64-bit significand, the same bits on every system.
//
// The C libraries' long double routines differ in their last bits: MinGW's
// use the x87 fsin and fcos, whose reduction by a 66-bit pi leaves only a
// few correct digits near multiples of pi (sin of the double nearest pi
// comes out as 1.2246063538223773e-16 instead of 1.2246467991473532e-16),
// and even for small arguments the instructions and glibc's own polynomial
// disagree in about one value in twenty. GCC's quad-precision library is
// plain software with a 113-bit significand: its values, rounded once to
// extended, are the same wherever the program runs.

#include "extended.h"

namespace kaleido {

Extended extendedSin(Extended x);
Extended extendedCos(Extended x);
Extended extendedAsin(Extended x);
Extended extendedAtan2(Extended y, Extended x);

} // namespace kaleido
