// The processor's vector instructions, for the files of the paths that use
// them, x86-64 only. g++ 12 takes the undefined vectors that its own vector
// headers start many operations from for variables read before they are
// set, and says so where the headers are: in a file that includes this,
// those warnings are off from here on.
#pragma once

#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif
