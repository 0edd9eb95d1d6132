// A learner's routine that leaves a line of its own on standard output
// before the report, and counts nothing.
#include <cstdio>

#include "cornice.hpp"

namespace mirtalo {

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& /*NomeFile*/) {
  (void)std::puts("conteggio in corso");
  return 0;
}

}  // namespace mirtalo
