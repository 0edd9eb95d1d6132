#include "percorso.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "distanza.hpp"
#include "indice.hpp"

namespace orvelo {

namespace {

// The tour from point 1, which sits at `posto`: calls visita(numero) for
// every later point in tour order, removing them from the index, and returns
// the tour's length, legs summed in tour order with the leg back to point 1
// last, so that every caller gets the same bytes in its report.
template <class Visita>
double Percorri(Indice& indice, Posto posto, Visita visita) {
  const Punto primo = indice.At(posto.pos);
  Punto q = primo;
  indice.Rimuovi(posto);
  double distTot = 0;
  std::vector<std::uint32_t> qui;  // the numbers of the live points at q
  for (std::size_t cont = 1; cont < indice.Dimensione();) {
    posto = indice.Avanza(q, posto);
    const Punto r = indice.At(posto.pos);
    if (r.x == q.x && r.y == q.y) {
      // Nothing is nearer than the points at q itself, and among them the
      // lowest number comes first: the tour takes every one of them now, in
      // number order, and goes on from q, with legs of length 0. The search
      // starts again in the cell of the first of them, which holds q.
      qui.clear();
      indice.Raccogli(q, qui);
      std::sort(qui.begin(), qui.end());
      for (const std::uint32_t numero : qui) visita(numero);
      cont += qui.size();
      continue;
    }
    // A key below SOGLIA is the exact square, whose root is the distance.
    const Chiave chiave = ChiaveDi(std::int64_t{r.x} - q.x, std::int64_t{r.y} - q.y);
    distTot += chiave < SOGLIA ? std::sqrt(static_cast<double>(chiave)) : Distanza(q.x, q.y, r.x, r.y);
    visita(indice.Numero(posto.pos));
    q = r;
    ++cont;
  }
  return distTot + Distanza(q.x, q.y, primo.x, primo.y);
}

}  // namespace

std::vector<std::uint32_t> OrdinePercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  std::vector<std::uint32_t> ordine{1};
  Percorri(indice, indice.Trova(1), [&](std::uint32_t numero) { ordine.push_back(numero); });
  return ordine;
}

double CalcolaPercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return 0;
  Indice indice(std::move(punti), fili, istruzioni);
  return LunghezzaPercorso(indice);
}

double LunghezzaPercorso(Indice& indice) {
  if (indice.Dimensione() == 0) return 0;
  return Percorri(indice, indice.Trova(1), [](std::uint32_t) {});
}

Giro CalcolaGiro(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  Giro giro;
  giro.ordine.reserve(indice.Dimensione());
  giro.ordine.push_back(1);
  giro.lunghezza = Percorri(indice, indice.Trova(1), [&](std::uint32_t numero) { giro.ordine.push_back(numero); });
  giro.punti = std::move(indice).Restituisci();
  return giro;
}

}  // namespace orvelo
