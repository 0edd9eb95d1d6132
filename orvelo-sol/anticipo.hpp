// A prefetch that the compiler keeps. GCC takes a function made only of
// __builtin_prefetch for one without effects and drops its calls; a
// volatile asm statement is never dropped. Inlined even without
// optimisation, so that the instructions stand where the search asks for
// them (tests/anticipi.sh looks for them there).
#pragma once

namespace orvelo {

// Asks the caches for the line that holds *p, ahead of its use. p need not
// be read for the program to be correct, only to be a place the program may
// read.
[[gnu::always_inline]] inline void Anticipo(const void* p) {
#if defined(ORVELO_SENZA_ANTICIPI)
  // The benchmark's build that tells what the prefetches are worth.
  (void)p;
#elif defined(__x86_64__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

}  // namespace orvelo
