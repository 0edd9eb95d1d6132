// A learner's routine that crashes: on any file with something in it, it
// stops on an assertion of its own, a message on standard error and then
// SIGABRT, before the frame prints anything.
#include <cstdio>
#include <cstdlib>

#include "cornice.hpp"

namespace mirtalo {

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& NomeFile) {
  std::FILE* pf = std::fopen(NomeFile.c_str(), "r");
  if (pf == nullptr) return 0;
  const int primo = std::fgetc(pf);
  (void)std::fclose(pf);
  if (primo == EOF) return 0;
  (void)std::fputs("mossa illeggibile!\n", stderr);
  std::abort();
}

}  // namespace mirtalo
