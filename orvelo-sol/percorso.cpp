#include "percorso.hpp"

#include <algorithm>
#include <utility>

#include "distanza.hpp"
#include "indice.hpp"

namespace {

// Calls visita(numero, punto) for every point after point 1, which sits at
// `posto`, in tour order, removing them from the index.
template <class Visita>
void Percorri(Indice& indice, Posto posto, Visita visita) {
  Punto q = indice.At(posto.pos);
  indice.Rimuovi(posto);
  std::vector<std::uint32_t> qui;  // the numbers of the live points at q
  for (std::size_t cont = 1; cont < indice.Dimensione();) {
    posto = indice.Cerca(q, posto);
    const Punto r = indice.At(posto.pos);
    if (r.x == q.x && r.y == q.y) {
      // Nothing is nearer than the points at q itself, and among them the
      // lowest number comes first: the tour takes every one of them now, in
      // number order, and goes on from q. The search starts again in the
      // cell of the first of them, which holds q.
      qui.clear();
      indice.Raccogli(q, qui);
      std::sort(qui.begin(), qui.end());
      for (const std::uint32_t numero : qui) visita(numero, q);
      cont += qui.size();
      continue;
    }
    q = r;
    visita(indice.Numero(posto.pos), q);
    indice.Rimuovi(posto);
    ++cont;
  }
}

}  // namespace

std::vector<std::uint32_t> OrdinePercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  std::vector<std::uint32_t> ordine{1};
  Percorri(indice, indice.Trova(1), [&](std::uint32_t numero, Punto) { ordine.push_back(numero); });
  return ordine;
}

double CalcolaPercorso(Indice indice) {
  if (indice.Dimensione() == 0) return 0;
  const Posto partenza = indice.Trova(1);
  const Punto primo = indice.At(partenza.pos);
  Punto p = primo;
  double distTot = 0;
  Percorri(indice, partenza, [&](std::uint32_t, Punto q) {
    distTot += Distanza(p.x, p.y, q.x, q.y);
    p = q;
  });
  return distTot + Distanza(p.x, p.y, primo.x, primo.y);
}

double CalcolaPercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return 0;
  return CalcolaPercorso(Indice(std::move(punti), fili, istruzioni));
}
