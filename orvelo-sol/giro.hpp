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
  const std::uint32_t* basso = celle_.data() + CellaIn(r, p.cx - 2, p.cy - 2);
  const std::uint32_t* alto = basso + 4 * static_cast<std::size_t>(r.larga);
  for (const std::uint32_t pos : {basso[0], basso[5], alto[0], alto[5]}) {
    Anticipo(x_.data() + pos);
    Anticipo(y_.data() + pos);
  }
  Anticipo(vivi_.data() + basso[0] / 64);
  Anticipo(vivi_.data() + alto[0] / 64);
  const std::uint32_t sotto = p.cy > 2 ? p.cy - 3 : 0, sopra = std::min(p.cy + 3, r.alta - 1);
  for (const std::uint32_t riga : {sotto, sopra}) {
    const std::uint32_t* inizi = celle_.data() + CellaIn(r, p.cx - 2, riga);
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

// Clears the bits of p's cell in region r when `vuota`; the words are
// written either way, which costs less than a branch that the processor
// could not foresee.
[[gnu::always_inline]] inline void Indice::SpegniSe(const Regione& r, const Posto& p, bool vuota) {
  const auto bit = static_cast<std::uint64_t>(vuota);
  occupate_[r.righe + static_cast<std::size_t>(p.cy) * r.parole_riga + p.cx / 64] &= ~(bit << (p.cx % 64));
  occupate_[r.colonne + static_cast<std::size_t>(p.cy / 64) * r.larga + p.cx] &= ~(bit << (p.cy % 64));
}

// Clears the bits of p's cell once none of its points is live.
[[gnu::always_inline]] inline void Indice::Spegni(const Posto& p) {
  const Regione& r = regioni_[p.regione];
  SpegniSe(r, p, Vuota(CellaIn(r, p.cx, p.cy)));
}

// Whether v is nearer than the point at position `pos` with key `chiave`,
// or as near with a lower number.
[[gnu::always_inline]] inline bool Indice::Prima(const Vicino& v, Chiave chiave, std::size_t pos) const {
  return v.chiave < chiave ||
         (v.chiave == chiave && v.chiave != std::numeric_limits<Chiave>::max() && numeri_[v.pos] < numeri_[pos]);
}

// The most points in a row of the block of `celle` cells a side whose
// bottom left cell starts at s.
[[gnu::always_inline]] inline std::uint32_t Indice::PiuLunga(const Regione& r, const std::uint32_t* s,
                                                             std::uint32_t celle) {
  std::uint32_t piu_lunga = 0;
  for (std::uint32_t riga = 0; riga < celle; ++riga) {
    const std::uint32_t* const inizi = s + static_cast<std::size_t>(riga) * r.larga;
    piu_lunga = std::max(piu_lunga, inizi[celle] - inizi[0]);
  }
  return piu_lunga;
}

// The nearest live point of a block of `celle` cells a side whose bottom
// left cell starts at s: the block's loops over its rows, three and then
// two at a time, and the nearer of the two; its row counted from the
// block's bottom.
template <class Blocco>
[[gnu::always_inline]] inline Vicino Indice::NelBloccoDi(const Regione& r, const std::uint32_t* s, std::uint16_t celle,
                                                         Punto q, const Blocco& blocco) const {
  Vicino v = blocco(posizioni_, numeri_.data(), Finestra{s, r.larga, celle, 3}, q);
  if (celle == 3) return v;
  Vicino alto =
      blocco(posizioni_, numeri_.data(), Finestra{s + 3 * static_cast<std::size_t>(r.larga), r.larga, celle, 2}, q);
  alto.riga += 3;
  return Prima(alto, v.chiave, v.pos) ? alto : v;
}

// The nearest point among the blocks of 3 x 3, then of 5 x 5 cells around
// q, once it is nearer than every point outside the block; and the
// positions of its cell. Otherwise the best of the blocks goes to the wider
// search, with whether q lies in da's cell and how many cells a side of the
// blocks were read. The tour's steps always start from q's own cell, which
// the others check.
template <bool Giro, class Blocco>
[[gnu::always_inline]] inline bool Indice::NelBlocco(Punto q, const Posto& da, Posto& trovato, Ricerca& ricerca,
                                                     Cella& cella, const Blocco& blocco) const {
  const Regione& r = regioni_[da.regione];
  const std::int64_t fx = q.x - InizioX(r, da.cx), fy = q.y - InizioY(r, da.cy);
  ricerca.dentro = Giro || (fx >= 0 && fx < r.w && fy >= 0 && fy < r.h && da.cx >= BORDO && da.cy >= BORDO &&
                            da.cx + BORDO < r.larga && da.cy + BORDO < r.alta);
  if (!ricerca.dentro) return false;
  for (std::uint32_t lato = 1; lato <= BORDO; ++lato) {
    if (!(lato == 1 ? r.blocco3 : r.blocco5)) return false;
    // The block's rows, each a run of 2 * lato + 1 cells.
    const auto celle = static_cast<std::uint16_t>(2 * lato + 1);
    const std::uint32_t* const s = celle_.data() + CellaIn(r, da.cx - lato, da.cy - lato);
    if (PiuLunga(r, s, celle) > RIGA) [[unlikely]] {
      return false;
    }
    const Vicino v = NelBloccoDi(r, s, celle, q, blocco);
    ricerca.lati = lato;
    if (v.chiave == std::numeric_limits<Chiave>::max()) continue;
    ricerca.migliore = {v.chiave, v.pos};
    const auto limite = static_cast<std::uint64_t>(Margine(r, q, da.cx, da.cy, fx, fy, lato));
    if (limite * limite <= v.chiave) [[unlikely]] {
      continue;
    }
    // The point's column: the cells' starts up to it in its row, found among
    // those of every row, where the rows below count all their cells but the
    // first; so the starts are read without waiting for the point's row.
    std::uint32_t colonna = 0;
    for (std::uint32_t riga = 0; riga < celle; ++riga) {
      for (std::uint32_t c = 1; c < celle; ++c) {
        colonna += static_cast<std::uint32_t>(v.pos >= s[static_cast<std::size_t>(riga) * r.larga + c]);
      }
    }
    colonna -= (celle - 1) * v.riga;
    const std::uint32_t* t = s + static_cast<std::size_t>(v.riga) * r.larga;
    trovato = {da.regione, da.cx - lato + colonna, da.cy - lato + v.riga, v.pos};
    cella = {t[colonna], t[colonna + 1]};
    return true;
  }
  return false;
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
    const auto vuota =
        static_cast<std::uint64_t>((BitDa(vivi_.data(), cella.inizio) & Bassi(cella.fine - cella.inizio)) == 0);
    const Regione& r = regioni_[trovato.regione];
    SpegniSe(r, trovato, vuota);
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
    const Chiave chiave = ChiaveDi(static_cast<std::int64_t>(r.x) - q.x, static_cast<std::int64_t>(r.y) - q.y);
    distTot += chiave < SOGLIA ? std::sqrt(static_cast<double>(chiave)) : Distanza(q.x, q.y, r.x, r.y);
    if (ordine != nullptr) comune::Alloca(ETICHETTA, [&] { ordine->push_back(numeri_[posto.pos]); });
    q = r;
    ++cont;
  }
  return distTot + Distanza(q.x, q.y, primo.x, primo.y);
}

}  // namespace orvelo
