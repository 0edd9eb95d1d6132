#include "orvelo-disegna.hpp"

#include <vector>

#include "disegno.hpp"
#include "distanza.hpp"
#include "orvelo-sol.hpp"
#include "percorso.hpp"

double LunghezzaPercorso(const Punti& punti, std::span<const std::uint32_t> ordine) {
  if (ordine.empty()) return 0;
  const auto tratto = [&](std::uint32_t a, std::uint32_t b) {
    return Distanza(punti.x[a], punti.y[a], punti.x[b], punti.y[b]);
  };
  double distTot = 0;
  for (std::size_t i = 1; i < ordine.size(); ++i) distTot += tratto(ordine[i - 1], ordine[i]);
  return distTot + tratto(ordine.back(), ordine.front());
}

std::string DisegnaPercorso(const Punti& punti, unsigned fili) {
  // The tour takes over the points it is given: it gets a copy, and the
  // picture is drawn from these.
  const std::vector<std::uint32_t> ordine = OrdinePercorso(Punti(punti), fili);
  std::string resoconto = Resoconto(LunghezzaPercorso(punti, ordine));
  resoconto.pop_back();
  return Disegna(punti, ordine, resoconto);
}
