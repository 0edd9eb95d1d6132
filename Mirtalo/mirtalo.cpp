// The exercise build's counting routine: it reads nothing, so it opens no
// file and leaves the move record alone.
#include "cornice.hpp"

namespace mirtalo {

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& /*NomeFile*/) {
  const std::int64_t MosseValide = 0;
  return MosseValide;
}

}  // namespace mirtalo
