// The checker's command line: the two programs and the time limit.
#pragma once

#include <chrono>
#include <span>
#include <string>

namespace verifica {

// Long enough for any sound routine on the largest case, even built
// without optimisation; short enough that a routine that never ends is
// reported in seconds.
inline constexpr std::chrono::milliseconds LIMITE_PREDEFINITO{10000};
// The largest limit accepted: an hour per case is already no limit.
inline constexpr std::chrono::milliseconds LIMITE_MASSIMO{3600000};

struct Richiesta {
  // The solution build, which gives the expected counts.
  std::string soluzione;
  // The exercise build under test.
  std::string esercizio;
  // Per case, for the exercise build.
  std::chrono::milliseconds limite = LIMITE_PREDEFINITO;
};

// `verifica-mirtalo soluzione esercizio [limite]`, the limit in whole
// milliseconds from 1 to LIMITE_MASSIMO. Anything else fails with status
// ESITO_IMPOSSIBILE: a wrong number of arguments with the usage text.
Richiesta LeggiRichiesta(std::span<const char* const> argv);

}  // namespace verifica
