// The checker's command line: the two programs, the folder where the failed
// cases' files stay, and the time limit; and the limit that each run of the
// exercise build gets as the check goes on.
#pragma once

#include <chrono>
#include <filesystem>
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
  // Where each failed case's files are left, named as the report shows them.
  std::filesystem::path cartella;
  // Per case, for the exercise build.
  std::chrono::milliseconds limite = LIMITE_PREDEFINITO;
};

// `verifica-mirtalo soluzione esercizio cartella [limite]`, the folder named
// by a name that is not empty, the limit in whole milliseconds from 1 to
// LIMITE_MASSIMO. Anything else fails with status ESITO_IMPOSSIBILE: a
// wrong number of arguments with the usage text.
Richiesta LeggiRichiesta(std::span<const char* const> argv);

// A routine that never returns would cost the whole limit on every case.
// Once one run has been stopped at the limit, each later run gets a tenth of
// it, never less than a tenth of a second: a sound routine needs milliseconds
// on the small cases and well under a second on the large one even in a
// debug build, and with the usual limit a routine that hangs on every case
// has its verdict in about half a minute.
class Limite {
 public:
  explicit Limite(std::chrono::milliseconds chiesto) : chiesto_(chiesto) {}
  [[nodiscard]] std::chrono::milliseconds Corrente() const;
  // A run was stopped at the current limit.
  void Scaduto() { scaduto_ = true; }

 private:
  std::chrono::milliseconds chiesto_;
  bool scaduto_ = false;
};

}  // namespace verifica
