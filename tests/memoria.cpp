#include "memoria.hpp"

#include <cstdlib>

namespace {

// Allocations left before the one that fails; negative when none is to fail.
// Test-only state: the product itself has no global state.
thread_local long rimanenti = -1;

void* Alloca(std::size_t n) {
  if (rimanenti >= 0 && rimanenti-- == 0) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace prova {
void FallisciAllocazione(long k) { rimanenti = k; }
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
