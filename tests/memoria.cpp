#include "memoria.hpp"

#include <atomic>
#include <cstdlib>

namespace {

// Allocations left before the one that fails; negative when none is to fail.
// Shared by every thread, so that the work a routine hands to threads of its
// own fails too. Test-only state: the product itself has no global state.
std::atomic<long> rimanenti{-1};

// Whether this allocation is the one to fail: counts it down when one is due.
bool Fallisce() {
  long r = rimanenti.load();
  while (r >= 0 && !rimanenti.compare_exchange_weak(r, r - 1)) {
  }
  return r == 0;
}

void* Alloca(std::size_t n) {
  if (Fallisce()) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace prova {
void FallisciAllocazione(long k) { rimanenti.store(k); }
bool AllocazioneFallita() { return rimanenti.load() < 0; }
}  // namespace prova

void* operator new(std::size_t n) { return Alloca(n); }
void* operator new[](std::size_t n) { return Alloca(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Alloca(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
