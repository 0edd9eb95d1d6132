/*
 * Computes the tour, then draws it with its length as text.
 */
#include "orvelo-disegna.hpp"

#include <utility>

#include "disegno.hpp"
#include "orvelo-sol.hpp"
#include "percorso.hpp"

namespace disegna {

using namespace orvelo;

std::string DisegnaPercorso(Punti punti, unsigned fili) {
  const Giro giro = CalcolaGiro(std::move(punti), fili);
  // `punti` has been moved from by now, so the points come from `giro`.
  return Disegna(giro.punti, giro.ordine, DistanzaPercorsa(giro.lunghezza));
}

}  // namespace disegna
