#include "percorso.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "distanza.hpp"
#include "indice.hpp"

namespace orvelo {

namespace {

// Calls visita(numero, punto, chiave) for every point after point 1, which
// sits at `posto`, in tour order, with the key of its leg, removing them from
// the index.
template <class Visita>
void Percorri(Indice& indice, Posto posto, Visita visita) {
  Punto q = indice.At(posto.pos);
  indice.Rimuovi(posto);
  std::vector<std::uint32_t> qui;  // the numbers of the live points at q
  for (std::size_t cont = 1; cont < indice.Dimensione();) {
    posto = indice.Avanza(q, posto);
    const Punto r = indice.At(posto.pos);
    if (r.x == q.x && r.y == q.y) {
      // Nothing is nearer than the points at q itself, and among them the
      // lowest number comes first: the tour takes every one of them now, in
      // number order, and goes on from q. The search starts again in the
      // cell of the first of them, which holds q.
      qui.clear();
      indice.Raccogli(q, qui);
      std::sort(qui.begin(), qui.end());
      for (const std::uint32_t numero : qui) visita(numero, q, Chiave{0});
      cont += qui.size();
      continue;
    }
    visita(indice.Numero(posto.pos), r, ChiaveDi(std::int64_t{r.x} - q.x, std::int64_t{r.y} - q.y));
    q = r;
    ++cont;
  }
}

// The tour's length as it grows: legs summed in tour order, the leg back to
// point 1 last, so that every caller gets the same bytes in its report. A
// leg's key below SOGLIA is its exact square, whose root is the distance.
class Lunghezza {
 public:
  explicit Lunghezza(Punto primo) : primo_(primo), ultimo_(primo) {}
  void Tappa(Punto q, Chiave chiave) {
    distTot_ += chiave < SOGLIA ? std::sqrt(static_cast<double>(chiave)) : Distanza(ultimo_.x, ultimo_.y, q.x, q.y);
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
  Percorri(indice, indice.Trova(1), [&](std::uint32_t numero, Punto, Chiave) { ordine.push_back(numero); });
  return ordine;
}

double CalcolaPercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return 0;
  Indice indice(std::move(punti), fili, istruzioni);
  return LunghezzaPercorso(indice);
}

double LunghezzaPercorso(Indice& indice) {
  if (indice.Dimensione() == 0) return 0;
  const Posto partenza = indice.Trova(1);
  Lunghezza lunghezza(indice.At(partenza.pos));
  Percorri(indice, partenza, [&](std::uint32_t, Punto q, Chiave chiave) { lunghezza.Tappa(q, chiave); });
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
  Percorri(indice, partenza, [&](std::uint32_t numero, Punto q, Chiave chiave) {
    giro.ordine.push_back(numero);
    lunghezza.Tappa(q, chiave);
  });
  giro.lunghezza = lunghezza.Totale();
  giro.punti = std::move(indice).Restituisci();
  return giro;
}

}  // namespace orvelo
