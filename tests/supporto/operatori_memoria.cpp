/*
 * Replaces the global operator new and delete so that a test can choose an allocation to fail.
 * Each form of new defined here reaches DaMalloc, which asks AllocazioneDaFallire before it takes
 * memory from the C library; the answer comes from whichever definition is linked in.
 */
#include "operatori_memoria.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

void* DaMalloc(std::size_t n) {
  if (prova::AllocazioneDaFallire()) throw std::bad_alloc();
  // malloc(0) may return null, which would pass for exhausted memory, so at least one byte is
  // requested.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

// For a type aligned past what malloc gives: aligned_alloc wants a size that
// is a multiple of the alignment.
void* DaMalloc(std::size_t n, std::align_val_t a) {
  if (prova::AllocazioneDaFallire()) throw std::bad_alloc();
  const auto allineamento = static_cast<std::size_t>(a);
  // 100 bytes aligned to 64 become (100 + 63) / 64 * 64 = 128; 0 bytes count as 1 and become 64.
  const std::size_t arrotondato = (std::max<std::size_t>(n, 1) + allineamento - 1) / allineamento * allineamento;
  if (void* p = std::aligned_alloc(allineamento, arrotondato)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return DaMalloc(n); }
void* operator new[](std::size_t n) { return DaMalloc(n); }
// The exception must be caught here, since leaving a noexcept function would end the program.
void* operator new(std::size_t n, const std::nothrow_t& /*t*/) noexcept {
  try {
    return DaMalloc(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Forwards without asking AllocazioneDaFallire itself, so one allocation is counted once.
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*n*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*n*/) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t a) { return DaMalloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return DaMalloc(n, a); }
// Memory from aligned_alloc is released with free, like malloc's.
void operator delete(void* p, std::align_val_t /*a*/) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t /*a*/) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*n*/, std::align_val_t /*a*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*n*/, std::align_val_t /*a*/) noexcept { std::free(p); }
