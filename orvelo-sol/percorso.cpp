#include "percorso.hpp"

#include <algorithm>
#include <utility>

#include "distanza.hpp"
#include "indice.hpp"

namespace orvelo {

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

// The tour's length as it grows: legs summed in tour order, the leg back to
// point 1 last, so that every caller gets the same bytes in its report.
class Lunghezza {
 public:
  explicit Lunghezza(Punto primo) : primo_(primo), ultimo_(primo) {}
  void Tappa(Punto q) {
    distTot_ += Distanza(ultimo_.x, ultimo_.y, q.x, q.y);
    ultimo_ = q;
  }
  [[nodiscard]] double Totale() const { return distTot_ + Distanza(ultimo_.x, ultimo_.y, primo_.x, primo_.y); }

 private:
  Punto primo_, ultimo_;
  double distTot_ = 0;
};

}  // namespace

std::vector<std::uint32_t> OrdinePercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  std::vector<std::uint32_t> ordine{1};
  Percorri(indice, indice.Trova(1), [&](std::uint32_t numero, Punto) { ordine.push_back(numero); });
  return ordine;
}

double CalcolaPercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return 0;
  Indice indice(std::move(punti), fili, istruzioni);
  const Posto partenza = indice.Trova(1);
  Lunghezza lunghezza(indice.At(partenza.pos));
  Percorri(indice, partenza, [&](std::uint32_t, Punto q) { lunghezza.Tappa(q); });
  return lunghezza.Totale();
}

Giro CalcolaGiro(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  const Posto partenza = indice.Trova(1);
  Lunghezza lunghezza(indice.At(partenza.pos));
  Giro giro;
  giro.ordine.reserve(indice.Dimensione());
  giro.ordine.push_back(1);
  Percorri(indice, partenza, [&](std::uint32_t numero, Punto q) {
    giro.ordine.push_back(numero);
    lunghezza.Tappa(q);
  });
  giro.lunghezza = lunghezza.Totale();
  giro.punti = std::move(indice).Restituisci();
  return giro;
}

}  // namespace orvelo
