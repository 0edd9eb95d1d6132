// The search past the block of 3 x 3 cells: the block of 5 x 5, then ring
// after ring of cells of the query's region, then the other regions near
// enough to hold a point as near as the best. Only a greater key stops it:
// a point as near as the best may still have a lower number.
#include <algorithm>
#include <bit>

#include "giro.hpp"
#include "indice.hpp"

namespace orvelo {

Posto Indice::CercaOvunque(Punto q, const Posto& da, Ricerca ricerca) const {
  Migliore& migliore = ricerca.migliore;
  bool dentro = ricerca.dentro;
  std::uint32_t propria = da.regione;
  if (dentro) {
    CercaNellaRegione(propria, q, da.cx, da.cy, ricerca.lati + 1, migliore);
  } else {
    // Far from where it was asked to start: from q's own cell, if any.
    propria = RegioneDi(q.x, q.y);
    if (propria != NESSUNA) {
      const Posto qui = Localizza(q, propria, dentro);
      CercaNellaRegione(propria, q, qui.cx, qui.cy, dentro ? 1 : 0, migliore);
    }
  }
  if (propria == NESSUNA ||
      (!regioni_[propria].sola && ChiaveDiPositivi(Territorio(regioni_[propria], q), 0) <= migliore.chiave)) {
    CercaNeiRami(0, q, propria, migliore);
  }
  return migliore.pos == NESSUNO ? da : PostoDi(migliore.pos);
}

// The whole of region k, from cell (cx, cy). When q lies in that cell, the
// blocks around it from `blocco` cells a side on (0 when q lies outside),
// until no point outside a block can be as near as the best; then the rings
// of cells.
void Indice::CercaNellaRegione(std::uint32_t k, Punto q, std::uint32_t cx, std::uint32_t cy, std::uint32_t blocco,
                               Migliore& migliore) const {
  const Regione& r = regioni_[k];
  if (blocco == 0) {
    Anelli(r, q, cx, cy, 0, migliore);
    return;
  }
  const std::int64_t fx = q.x - InizioX(r, cx), fy = q.y - InizioY(r, cy);
  for (std::uint32_t lato = blocco; lato <= BORDO; ++lato) {
    CercaNelBlocco(r, q, cx, cy, lato, migliore);
    if (ChiaveDiPositivi(Margine(r, q, cx, cy, fx, fy, lato), 0) > migliore.chiave) return;
  }
  Anelli(r, q, cx, cy, BORDO + 1, migliore);
}

// The block of 2 * lato + 1 cells a side round (cx, cy): on the blocks'
// loops where it is narrow enough for them and no row holds too many
// points; otherwise row by row, each row a run.
void Indice::CercaNelBlocco(const Regione& r, Punto q, std::uint32_t cx, std::uint32_t cy, std::uint32_t lato,
                            Migliore& migliore) const {
  const std::uint32_t celle = 2 * lato + 1;
  const std::uint32_t* const s = celle_.data() + CellaIn(r, cx - lato, cy - lato);
  if ((lato == 1 ? r.blocco3 : r.blocco5) && PiuLunga(r, s, celle) <= RIGA) {
    const Vicino v = NelBloccoDi(r, s, static_cast<std::uint16_t>(celle), q, scansioni_.blocco);
    if (Prima(v, migliore.chiave, migliore.pos)) migliore = {v.chiave, v.pos};
    return;
  }
  const std::int64_t x0 = InizioX(r, cx - lato), x1 = InizioX(r, cx + lato + 1) - 1;
  for (std::uint32_t riga = 0; riga < celle; ++riga) {
    const std::uint32_t* const inizi = s + static_cast<std::size_t>(riga) * r.larga;
    const std::int64_t y0 = InizioY(r, cy - lato + riga);
    Scandisci(inizi[0], inizi[celle], x0, x1, y0, y0 + r.h - 1, q, migliore);
  }
}

// The occupied cells c0 to c1 of row `riga`, each nearer than the best or
// as near.
void Indice::AnelloRiga(const Regione& r, Punto q, std::int64_t riga, std::int64_t c0, std::int64_t c1,
                        Migliore& migliore) const {
  const std::uint64_t* bit = occupate_.data() + r.righe + riga * r.parole_riga;
  const std::int64_t y0 = InizioY(r, riga), y1 = InizioY(r, riga + 1) - 1, dy = Fuori(q.y, y0, y1);
  for (std::int64_t w = c0 / 64; w <= c1 / 64; ++w) {
    std::uint64_t m = bit[w] & (~std::uint64_t{0} << (w == c0 / 64 ? c0 % 64 : 0)) &
                      (~std::uint64_t{0} >> (w == c1 / 64 ? 63 - c1 % 64 : 0));
    for (; m != 0; m &= m - 1) {
      const std::int64_t c = w * 64 + std::countr_zero(m);
      const std::int64_t x0 = InizioX(r, c), x1 = InizioX(r, c + 1) - 1;
      if (ChiaveDiPositivi(Fuori(q.x, x0, x1), dy) > migliore.chiave) continue;
      const std::size_t cella = CellaIn(r, static_cast<std::size_t>(c), static_cast<std::size_t>(riga));
      Scandisci(celle_[cella], celle_[cella + 1], x0, x1, y0, y1, q, migliore);
    }
  }
}

// The occupied cells of rows r0 to r1 of column `colonna`, each nearer than
// the best or as near.
void Indice::AnelloColonna(const Regione& r, Punto q, std::int64_t colonna, std::int64_t r0, std::int64_t r1,
                           Migliore& migliore) const {
  const std::uint64_t* bit = occupate_.data() + r.colonne + colonna;
  const std::int64_t x0 = InizioX(r, colonna), x1 = InizioX(r, colonna + 1) - 1, dx = Fuori(q.x, x0, x1);
  for (std::int64_t w = r0 / 64; w <= r1 / 64; ++w) {
    std::uint64_t m = bit[w * r.larga] & (~std::uint64_t{0} << (w == r0 / 64 ? r0 % 64 : 0)) &
                      (~std::uint64_t{0} >> (w == r1 / 64 ? 63 - r1 % 64 : 0));
    for (; m != 0; m &= m - 1) {
      const std::int64_t riga = w * 64 + std::countr_zero(m);
      const std::int64_t y0 = InizioY(r, riga), y1 = InizioY(r, riga + 1) - 1;
      if (ChiaveDiPositivi(dx, Fuori(q.y, y0, y1)) > migliore.chiave) continue;
      const std::size_t cella = CellaIn(r, static_cast<std::size_t>(colonna), static_cast<std::size_t>(riga));
      Scandisci(celle_[cella], celle_[cella + 1], x0, x1, y0, y1, q, migliore);
    }
  }
}

// Ring by ring of cells round (cx, cy) from ring `da` on, until every side
// of a ring lies farther than the best or past the grid. The cells nearest
// q come first: (cx, cy) holds q, or is the cell of the grid nearest it.
void Indice::Anelli(const Regione& r, Punto q, std::int64_t cx, std::int64_t cy, std::int64_t da,
                    Migliore& migliore) const {
  const std::int64_t larga = r.larga, alta = r.alta;
  // How near to q a side of the ring comes, from column a to b and row c to
  // d; the greatest key when the side lies past the grid.
  const auto Lato = [&](bool nella_griglia, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    return nella_griglia ? ChiaveDiPositivi(Fuori(q.x, InizioX(r, a), InizioX(r, b + 1) - 1),
                                            Fuori(q.y, InizioY(r, c), InizioY(r, d + 1) - 1))
                         : std::numeric_limits<Chiave>::max();
  };
  for (std::int64_t k = da;; ++k) {
    const std::int64_t sotto = cy - k, sopra = cy + k, sinistra = cx - k, destra = cx + k;
    if (sotto < 0 && sopra >= alta && sinistra < 0 && destra >= larga) return;
    const std::int64_t c0 = Maggiore(sinistra, 0), c1 = Minore(destra, larga - 1);
    const std::int64_t r0 = Maggiore(sotto + 1, 0), r1 = Minore(sopra - 1, alta - 1);
    const bool ha_sotto = sotto >= 0, ha_sopra = sopra < alta && k > 0;
    const bool ha_sinistra = sinistra >= 0 && r0 <= r1, ha_destra = destra < larga && r0 <= r1;
    const Chiave s = Lato(ha_sotto, c0, c1, sotto, sotto), n = Lato(ha_sopra, c0, c1, sopra, sopra);
    const Chiave o = Lato(ha_sinistra, sinistra, sinistra, r0, r1), e = Lato(ha_destra, destra, destra, r0, r1);
    if (std::min({s, n, o, e}) > migliore.chiave) return;
    if (ha_sotto && s <= migliore.chiave) AnelloRiga(r, q, sotto, c0, c1, migliore);
    if (ha_sopra && n <= migliore.chiave) AnelloRiga(r, q, sopra, c0, c1, migliore);
    if (ha_sinistra && o <= migliore.chiave) AnelloColonna(r, q, sinistra, r0, r1, migliore);
    if (ha_destra && e <= migliore.chiave) AnelloColonna(r, q, destra, r0, r1, migliore);
  }
}

// The regions under node `ramo`, region `esclusa` aside, nearer node first;
// a node whose box lies farther than the best, or whose points are all
// visited, is passed by.
void Indice::CercaNeiRami(std::uint32_t ramo, Punto q, std::uint32_t esclusa, Migliore& migliore) const {
  const auto DistanzaDa = [&](const Ramo& n) {
    return ChiaveDiPositivi(Fuori(q.x, n.x0, n.x1), Fuori(q.y, n.y0, n.y1));
  };
  const Ramo& nodo = rami_[ramo];
  if (nodo.vivi == 0 || DistanzaDa(nodo) > migliore.chiave) return;
  if (nodo.figli[0] == NESSUN_NODO) {
    if (nodo.regione == esclusa) return;
    bool dentro = false;
    const Posto da = Localizza(q, nodo.regione, dentro);
    CercaNellaRegione(nodo.regione, q, da.cx, da.cy, dentro ? 1 : 0, migliore);
    return;
  }
  const bool primo = DistanzaDa(rami_[nodo.figli[0]]) <= DistanzaDa(rami_[nodo.figli[1]]);
  CercaNeiRami(nodo.figli[primo ? 0 : 1], q, esclusa, migliore);
  CercaNeiRami(nodo.figli[primo ? 1 : 0], q, esclusa, migliore);
}

// The live points of positions [b, e), all in the box [x0, x1] x [y0, y1],
// against the best so far. The numbers are read only when equally near
// points make them matter.
void Indice::Scandisci(std::size_t b, std::size_t e, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
                       Punto q, Migliore& migliore) const {
  if (b == e) return;
  // When no side of the box lies 2^24 or more from q, every difference lies
  // within (-2^24, 2^24) and the keys are plain squares; within 2^31, the
  // squares fit 63 bits.
  const std::int64_t lato = Maggiore(Maggiore(q.x - x0, x1 - q.x), Maggiore(q.y - y0, y1 - q.y));
  const bool vicina = lato < (std::int64_t{1} << 24);
  const Minimo m = vicina                           ? scansioni_.vicina(Tutte(), b, e, q)
                   : lato < (std::int64_t{1} << 31) ? scansioni_.media(Tutte(), b, e, q)
                                                    : ScansioneLontana(Tutte(), b, e, q);
  if (m.pos == e || m.chiave > migliore.chiave) return;
  if (m.chiave < migliore.chiave && !m.pari) {
    migliore = {m.chiave, m.pos};
    return;
  }
  // Equally near points: the lowest number among them and the best.
  std::uint32_t numero = m.chiave == migliore.chiave ? numeri_[migliore.pos] : NESSUNA;
  if (vicina) {
    const std::size_t pos = scansioni_.pari_vicina(Tutte(), numeri_.data(), m.pos, e, q, m.chiave);
    if (pos != e && numeri_[pos] < numero) migliore = {m.chiave, pos};
    return;
  }
  std::size_t pos = e;
  for (std::size_t i = m.pos; i < e; ++i) {
    if (!Vivo(vivi_.data(), i)) continue;
    const std::int64_t dx = std::int64_t{x_[i]} - q.x, dy = std::int64_t{y_[i]} - q.y;
    if (ChiaveDi(dx, dy) == m.chiave && numeri_[i] < numero) {
      numero = numeri_[i];
      pos = i;
    }
  }
  if (pos != e) migliore = {m.chiave, pos};
}

}  // namespace orvelo
