// The table of the search's paths: which processors run each one, and its
// loops, each path's in a file of its own.
#include "scansione.hpp"

#include <algorithm>
#include <array>

#include "vie.hpp"

namespace orvelo {

namespace {

struct Via {
  Istruzioni istruzioni;
  bool (*disponibile)();
  // cppcheck-suppress unusedStructMember ; read by ScansioniDi, through Vie()
  Scansioni scansioni;
};

// Every path, narrowest first.
const std::array<Via, 3>& Vie() {
  static const std::array<Via, 3> vie{{
      {Istruzioni::Portabili, [] { return true; }, vie::Portabili()},
#if defined(__x86_64__)
      {Istruzioni::Avx2,
       [] {
         __builtin_cpu_init();
         return static_cast<bool>(__builtin_cpu_supports("avx2"));
       },
       vie::Avx2()},
      {Istruzioni::Avx512,
       [] {
         __builtin_cpu_init();
         return static_cast<bool>(__builtin_cpu_supports("avx512f")) &&
                static_cast<bool>(__builtin_cpu_supports("avx512vl")) &&
                static_cast<bool>(__builtin_cpu_supports("avx512dq")) &&
                static_cast<bool>(__builtin_cpu_supports("bmi2"));
       },
       vie::Avx512()},
#else
      {Istruzioni::Avx2, [] { return false; }, vie::Portabili()},
      {Istruzioni::Avx512, [] { return false; }, vie::Portabili()},
#endif
  }};
  return vie;
}

}  // namespace

bool Disponibile(Istruzioni istruzioni) { return Vie()[static_cast<std::size_t>(istruzioni)].disponibile(); }

Istruzioni IstruzioniMigliori() {
  const auto& tutte = Vie();
  return std::find_if(tutte.rbegin(), tutte.rend(), [](const Via& v) { return v.disponibile(); })->istruzioni;
}

std::vector<Istruzioni> IstruzioniDisponibili() {
  std::vector<Istruzioni> tutte;
  for (const Via& v : Vie()) {
    if (v.disponibile()) tutte.push_back(v.istruzioni);
  }
  return tutte;
}

const Scansioni& ScansioniDi(Istruzioni istruzioni) { return Vie()[static_cast<std::size_t>(istruzioni)].scansioni; }

}  // namespace orvelo
