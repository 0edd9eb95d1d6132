// The tour over the index, written once for every instruction path: each
// path's file makes it with its own loop over a block inlined in it (see
// scansione.hpp), and Indice::Percorri runs the one of the path asked for.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "anticipo.hpp"
#include "common.hpp"
#include "distanza.hpp"
#include "indice.hpp"

namespace orvelo {

// The bits below n, for n up to 64.
constexpr std::uint64_t Bassi(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// Asks the memory ahead for what the next steps from the cell of p will
// read: the rows two below and two above it, five cells wide, whose points
// the next block reads when the tour moves on by a cell, and the starts of
// the rows three away. The step would otherwise wait on one miss after
// another.
[[gnu::always_inline]] inline void Indice::Anticipa(const Posto& p) const {
  const Regione& r = regioni_[p.regione];
  const std::uint32_t* basso = celle_.data() + r.prima + (p.cy - 2) * r.larga + p.cx - 2;
  const std::uint32_t* alto = basso + 4 * r.larga;
  for (const std::uint32_t pos : {basso[0], basso[5], alto[0], alto[5]}) {
    Anticipo(x_.data() + pos);
    Anticipo(y_.data() + pos);
  }
  Anticipo(vivi_.data() + basso[0] / 64);
  Anticipo(vivi_.data() + alto[0] / 64);
  const std::uint32_t sotto = p.cy > 2 ? p.cy - 3 : 0, sopra = std::min(p.cy + 3, r.alta - 1);
  for (const std::uint32_t riga : {sotto, sopra}) {
    const std::uint32_t* inizi = celle_.data() + r.prima + riga * r.larga + p.cx - 2;
    Anticipo(inizi);
    Anticipo(inizi + 5);
  }
}

// Whether no point of a cell is live.
[[gnu::always_inline]] inline bool Indice::Vuota(std::size_t cella) const {
  const std::size_t b = celle_[cella], e = celle_[cella + 1];
  std::uint64_t vivi = BitDa(vivi_.data(), b) & Bassi(e - b);
  for (std::size_t i = b + 64; i < e; i += 64) vivi |= BitDa(vivi_.data(), i) & Bassi(e - i);
  return vivi == 0;
}

// One point fewer in region r and in every node above it.
[[gnu::always_inline]] inline void Indice::Conta(const Regione& r) {
  for (std::uint32_t k = r.ramo; k != NESSUN_NODO; k = rami_[k].padre) --rami_[k].vivi;
}

[[gnu::always_inline]] inline void Indice::Togli(const Posto& p) {
  vivi_[p.pos / 64] &= ~(std::uint64_t{1} << (p.pos % 64));
  Conta(regioni_[p.regione]);
}

// Clears the bits of p's cell once none of its points is live; the words
// are written either way, which costs less than a branch that the processor
// could not foresee.
[[gnu::always_inline]] inline void Indice::Spegni(const Posto& p) {
  const Regione& r = regioni_[p.regione];
  const auto vuota = static_cast<std::uint64_t>(Vuota(r.prima + std::size_t{p.cy} * r.larga + p.cx));
  occupate_[r.righe + std::size_t{p.cy} * r.parole_riga + p.cx / 64] &= ~(vuota << (p.cx % 64));
  occupate_[r.colonne + std::size_t{p.cy / 64} * r.larga + p.cx] &= ~(vuota << (p.cy % 64));
}

// The nearest point among the 3 x 3 cells around q, when it is nearer than
// every point outside them; and the positions of its cell. Otherwise the
// best among them goes to the wider search, with whether q lies in da's
// cell and whether the block was read. The tour's steps always start from
// q's own cell, which the others check.
template <bool Giro, class Blocco>
[[gnu::always_inline]] inline bool Indice::NelBlocco(Punto q, const Posto& da, Posto& trovato, Ricerca& ricerca,
                                                     Cella& cella, const Blocco& blocco) const {
  const Regione& r = regioni_[da.regione];
  const std::int64_t fx = q.x - (r.x0 + (std::int64_t{da.cx} - BORDO) * r.w);
  const std::int64_t fy = q.y - (r.y0 + (std::int64_t{da.cy} - BORDO) * r.h);
  ricerca.dentro = Giro || (fx >= 0 && fx < r.w && fy >= 0 && fy < r.h && da.cx >= BORDO && da.cy >= BORDO &&
                            da.cx + BORDO < r.larga && da.cy + BORDO < r.alta);
  if (!ricerca.dentro || !r.blocco3) return false;
  // The three rows of the block, each a run of three cells.
  const std::uint32_t* s = celle_.data() + r.prima + (da.cy - 1) * r.larga + da.cx - 1;
  const std::uint32_t* const s1 = s + r.larga;
  const std::uint32_t* const s2 = s1 + r.larga;
  if (std::max({s[3] - s[0], s1[3] - s1[0], s2[3] - s2[0]}) > RIGA) [[unlikely]] {
    return false;
  }
  const Vicino v = blocco(posizioni_, numeri_.data(), Finestra{s, r.larga, 3, 3}, q);
  ricerca.blocco = true;
  if (v.chiave == std::numeric_limits<Chiave>::max()) return false;
  ricerca.migliore = {v.chiave, v.pos};
  const auto limite = static_cast<std::uint64_t>(Margine(r, q, da.cx, da.cy, fx, fy, 1));
  if (limite * limite <= v.chiave) [[unlikely]] {
    return false;
  }
  const std::uint32_t* t = s + v.riga * r.larga;
  const auto colonna = static_cast<std::uint32_t>(v.pos >= t[1]) + static_cast<std::uint32_t>(v.pos >= t[2]);
  trovato = {da.regione, da.cx - 1 + colonna, da.cy - 1 + v.riga, v.pos};
  cella = {t[colonna], t[colonna + 1]};
  return true;
}

// One step of the tour from q, which sits in the cell of `da`: the live
// point nearest to q, removed, unless it sits at q itself: the tour then
// takes the place's points together.
template <class Blocco>
[[gnu::always_inline]] inline Posto Indice::Avanza(Punto q, const Posto& da, const Blocco& blocco) {
  Posto trovato;
  Ricerca ricerca;
  Cella cella{};
  if (NelBlocco<true>(q, da, trovato, ricerca, cella, blocco)) [[likely]] {
    // Removed here, where its cell is known: cleared, with the cell's bits
    // once the cell has no live point.
    Anticipa(trovato);
    if (ricerca.migliore.chiave == 0) return trovato;
    vivi_[trovato.pos / 64] &= ~(std::uint64_t{1} << (trovato.pos % 64));
    const auto vuota = static_cast<std::uint64_t>((BitDa(vivi_.data(), cella.inizio) & Bassi(cella.fine - cella.inizio)) == 0);
    const Regione& r = regioni_[trovato.regione];
    occupate_[r.righe + std::size_t{trovato.cy} * r.parole_riga + trovato.cx / 64] &= ~(vuota << (trovato.cx % 64));
    occupate_[r.colonne + std::size_t{trovato.cy / 64} * r.larga + trovato.cx] &= ~(vuota << (trovato.cy % 64));
    if (!r.sola) Conta(r);
    return trovato;
  }
  trovato = CercaOvunque(q, da, ricerca);
  Anticipa(trovato);
  if (x_[trovato.pos] != q.x || y_[trovato.pos] != q.y) Rimuovi(trovato);
  return trovato;
}

// The tour from point 1: always on to the nearest live point, the lowest
// number among equally near ones, and finally back to point 1. Its length,
// legs summed in tour order with the leg back last, so that every caller
// gets the same bytes in its report; the numbers in tour order after point
// 1 into `ordine`, when given.
template <class Blocco>
[[gnu::always_inline]] inline double Indice::PercorriCon(const Blocco& blocco, std::vector<std::uint32_t>* ordine) {
  if (n_ == 0) return 0;
  Posto posto = Trova(1);
  const Punto primo = At(posto.pos);
  Punto q = primo;
  Rimuovi(posto);
  double distTot = 0;
  std::vector<std::uint32_t> qui;  // the numbers of the live points at q
  for (std::size_t cont = 1; cont < n_;) {
    posto = Avanza(q, posto, blocco);
    const Punto r = At(posto.pos);
    if (r.x == q.x && r.y == q.y) [[unlikely]] {
      // Nothing is nearer than the points at q itself, and among them the
      // lowest number comes first: the tour takes every one of them now, in
      // number order, and goes on from q, with legs of length 0. The search
      // starts again in the cell of the first of them, which holds q.
      qui.clear();
      Raccogli(q, qui);
      std::sort(qui.begin(), qui.end());
      if (ordine != nullptr) comune::Alloca(ETICHETTA, [&] { ordine->insert(ordine->end(), qui.begin(), qui.end()); });
      cont += qui.size();
      continue;
    }
    // A key below SOGLIA is the exact square, whose root is the distance.
    const Chiave chiave = ChiaveDi(std::int64_t{r.x} - q.x, std::int64_t{r.y} - q.y);
    distTot += chiave < SOGLIA ? std::sqrt(static_cast<double>(chiave)) : Distanza(q.x, q.y, r.x, r.y);
    if (ordine != nullptr) comune::Alloca(ETICHETTA, [&] { ordine->push_back(numeri_[posto.pos]); });
    q = r;
    ++cont;
  }
  return distTot + Distanza(q.x, q.y, primo.x, primo.y);
}

}  // namespace orvelo
