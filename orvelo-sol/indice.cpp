// The index's search from a place, the removal of the points visited, and
// where a point sits.
#include <algorithm>
#include <bit>

#include "common.hpp"
#include "giro.hpp"
#include "indice.hpp"

namespace orvelo {

// Turns coordinates, positions and point numbers into one another and drives the search and
// removal built on them. A query first reads the cells around its starting place and widens only
// when they cannot decide. Localizza gives the cell for a coordinate, and PostoDi and Raccogli
// both build on it. Removals pass through Togli and then Spegni.
void Indice::Rimuovi(const Posto& p) {
  Togli(p);
  Spegni(p);
}

Posto Indice::Cerca(Punto q, const Posto& da) const {
  // n_ counts the points taken over, live or not, so this catches only an index built from none;
  // the Posto returned then looks like position 0.
  if (n_ == 0) return {};
  Posto trovato;
  Ricerca ricerca;
  Cella cella;
  if (!NelBlocco<false>(q, da, trovato, ricerca, cella, scansioni_.blocco)) trovato = CercaOvunque(q, da, ricerca);
  Anticipa(trovato);
  return trovato;
}

double Indice::Percorri(std::vector<std::uint32_t>* ordine) { return scansioni_.giro(*this, ordine); }

// The cell that holds q in region k, or where the region's grid comes
// nearest to q; `dentro` says which.
Posto Indice::Localizza(Punto q, std::uint32_t k, bool& dentro) const {
  const Regione& r = regioni_[k];
  const auto Su = [](std::int64_t v, std::int64_t v0, std::int64_t lato, std::uint32_t celle,
                     const Reciproco& reciproco, bool& dentro_qui) {
    // `celle` includes both borders: with v0 = 100, lato = 10 and 7 columns, 3 hold points and
    // ultimo is 129, so v = 135 gives column 4.
    const std::int64_t ultimo = v0 + std::int64_t{celle - 2 * BORDO} * lato - 1;
    dentro_qui = v >= v0 && v <= ultimo;
    if (v < v0) return BORDO;
    if (v > ultimo) return celle - BORDO - 1;
    return BORDO + reciproco(static_cast<std::uint32_t>(v - v0));
  };
  bool dentro_x = false, dentro_y = false;
  const std::uint32_t cx = Su(q.x, r.x0, r.w, r.larga, r.rx, dentro_x);
  const std::uint32_t cy = Su(q.y, r.y0, r.h, r.alta, r.ry, dentro_y);
  dentro = dentro_x && dentro_y;
  return {k, cx, cy, 0};
}

Posto Indice::PostoDi(std::size_t pos) const {
  // The last region whose first position is not past pos: with starts 0, 40 and 90, position 40
  // gives region 1. Starting from the second region keeps the result from going below 0.
  const auto regione = static_cast<std::uint32_t>(
      std::upper_bound(regioni_.begin() + 1, regioni_.end(), pos,
                       [&](std::size_t p, const Regione& r) { return p < celle_[r.prima]; }) -
      regioni_.begin() - 1);
  bool dentro = false;
  Posto p = Localizza(At(pos), regione, dentro);
  p.pos = static_cast<std::uint32_t>(pos);
  return p;
}

Posto Indice::Trova(std::uint32_t numero) const {
  if (numero == 1) return PostoDi(uno_);
  // A linear scan; `numero` must be in the index, or the position is one past the end.
  return PostoDi(static_cast<std::size_t>(std::find(numeri_.begin(), numeri_.end(), numero) - numeri_.begin()));
}

void Indice::Raccogli(Punto q, std::vector<std::uint32_t>& numeri) {
  if (n_ == 0) return;
  const std::uint32_t k = RegioneDi(q.x, q.y);
  if (k == NESSUNA) return;
  bool dentro = false;
  Posto p = Localizza(q, k, dentro);
  // Outside the grid the cell is merely the nearest, so no point in it can equal q.
  if (!dentro) return;
  const Regione& r = regioni_[k];
  const std::size_t cella = CellaIn(r, p.cx, p.cy);
  bool tolto = false;
  for (std::size_t i = celle_[cella]; i < celle_[cella + 1]; ++i) {
    if (Vivo(vivi_.data(), i) && x_[i] == q.x && y_[i] == q.y) {
      comune::Alloca(ETICHETTA, [&] { numeri.push_back(numeri_[i]); });
      p.pos = static_cast<std::uint32_t>(i);
      Togli(p);
      tolto = true;
    }
  }
  // Points with equal coordinates share a cell, so one call serves them all.
  if (tolto) Spegni(p);
}

Punti Indice::Restituisci() && {
  // The grid keeps the coordinates in cell order: each point goes back to
  // its number.
  Punti punti{comune::vint::DaScrivere(n_), comune::vint::DaScrivere(n_)};
  for (std::size_t pos = 0; pos < n_; ++pos) {
    punti.x[numeri_[pos]] = x_[pos];
    punti.y[numeri_[pos]] = y_[pos];
  }
  return punti;
}

}  // namespace orvelo
