/*
 * Replaces the global new and delete with malloc and free, asking prova::AllocazioneDaFallire()
 * before each allocation whether it must fail.
 */
#include "operatori_memoria.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

void* Alloca(std::size_t n) {
  if (prova::AllocazioneDaFallire()) throw std::bad_alloc();
  // malloc(0) may return null, which would pass for exhausted memory; new must not.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Alloca(n); }
void* operator new[](std::size_t n) { return Alloca(n); }
void* operator new(std::size_t n, const std::nothrow_t& /*t*/) noexcept {
  // An exception leaving this noexcept function would end the program.
  try {
    return Alloca(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*n*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*n*/) noexcept { std::free(p); }
