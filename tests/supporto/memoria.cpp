#include "memoria.hpp"

#include <atomic>

#include "operatori_memoria.hpp"

namespace {

// Allocations left before the one that fails; negative when none is to fail.
// Shared by every thread, so that the work a routine hands to threads of its
// own fails too. Test-only state: the product itself has no global state.
std::atomic<long> rimanenti{-1};

}  // namespace

namespace prova {
void FallisciAllocazione(long k) { rimanenti.store(k); }
bool AllocazioneFallita() { return rimanenti.load() < 0; }

// Counts the allocation down when one is due to fail.
bool AllocazioneDaFallire() {
  long r = rimanenti.load();
  while (r >= 0 && !rimanenti.compare_exchange_weak(r, r - 1)) {
  }
  return r == 0;
}
}  // namespace prova
