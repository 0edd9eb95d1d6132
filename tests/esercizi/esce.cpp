// A learner's routine that gives up on every file: it prints a word of its
// own without a line break and ends the program with status 3, so that the
// frame never prints its report.
#include <cstdio>
#include <cstdlib>

#include "cornice.hpp"

namespace mirtalo {

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& /*NomeFile*/) {
  (void)std::printf("nessuna mossa");
  std::exit(3);
}

}  // namespace mirtalo
