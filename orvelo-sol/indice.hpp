// The spatial index of the tour: the points still to be visited, the live
// point nearest to a place (the lowest number among equally near ones), and
// the removal of the points that the tour visits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "geometria.hpp"
#include "punti.hpp"
#include "regioni.hpp"
#include "scansione.hpp"
#include "vint.hpp"

namespace orvelo {

// Where a point sits in the index: its region, its cell's column and row in
// the region's grid, and its position.
struct Posto {
  std::uint32_t regione = 0;
  std::uint32_t cx = 0, cy = 0;
  std::uint32_t pos = 0;
};

// A box of points: x from x0 to x1, y from y0 to y1.
struct Scatola {
  std::int32_t x0, x1, y0, y1;
};

// How the index lays out its grids. The defaults serve the tour; tests ask
// for fewer tiles and a stricter division, which give many small regions
// from few points.
struct Misure {
  // Fewer points a cell mean more steps that their 3 x 3 cells cannot
  // decide; more, more points to read at every step.
  double punti_per_cella = 4;
  std::uint32_t tessere = 256;  // tiles along each side at most, a power of 2
  Soglie soglie;
};

// The plane is divided into regions where the points' density changes (see
// regioni.hpp), and each region has a uniform grid of cells of about
// `punti_per_cella` points where its points lie. The points are kept cell by
// cell, region after region and row after row within a region, in three
// arrays: x, y and the point numbers. Every grid has BORDO empty cells on
// each side, so that the blocks of 3 x 3 and 5 x 5 cells around any cell
// with points lie within it, each of its rows one run of positions.
//
// The points stay where they are: a bit per position says whether its point
// is live, and a bit per cell, kept once by rows and once by columns,
// whether any of its points is; each region and each node of the division
// counts its live points.
//
// The nearest point is first sought among the 3 x 3 cells around the query,
// read as three runs, and found there when no point outside them, nor of
// another region, can be as near; otherwise among the 5 x 5 cells, then ring
// by ring of cells, then in the other regions near enough.
//
// The build is linear: a histogram of the points on a grid of tiles gives
// the regions, and a counting sort in two levels the cells; it is the same
// on any number of threads.
class Indice {
 public:
  // Takes the points over, building on up to `fili` threads and searching
  // with the instructions asked for. Besides the coordinates it keeps the
  // numbers and about a byte per point of cells, some 13 bytes per point in
  // all.
  Indice(Punti punti, unsigned fili, Istruzioni istruzioni = IstruzioniMigliori(), const Misure& misure = {});
  // posizioni_ points into the index's own arrays, which a move takes along
  // and a copy would not.
  Indice(const Indice&) = delete;
  Indice& operator=(const Indice&) = delete;
  Indice(Indice&&) = default;
  Indice& operator=(Indice&&) = default;
  ~Indice() = default;

  [[nodiscard]] Punto At(std::size_t pos) const { return {x_[pos], y_[pos]}; }
  [[nodiscard]] std::uint32_t Numero(std::size_t pos) const { return numeri_[pos]; }
  [[nodiscard]] std::size_t Dimensione() const { return n_; }

  // Where point `numero` sits.
  [[nodiscard]] Posto Trova(std::uint32_t numero) const;

  // The live point nearest to q, the lowest number among equally near ones.
  // The search starts in the cell of `da`, best the query's own: the answer
  // is exact from any cell, only slower when q lies outside it.
  [[nodiscard]] Posto Cerca(Punto q, const Posto& da) const;

  void Rimuovi(const Posto& p);

  // The tour from point 1, which empties the index: always on to the
  // nearest live point, the lowest number among equally near ones, and
  // finally back to point 1. Its length, legs summed in tour order with the
  // leg back last; the numbers in tour order after point 1 into `ordine`,
  // when given.
  double Percorri(std::vector<std::uint32_t>* ordine = nullptr);
  // The same with `blocco` as the loop over a block's rows: how each path
  // makes the tour (giro.hpp).
  template <class Blocco>
  double PercorriCon(const Blocco& blocco, std::vector<std::uint32_t>* ordine);

  // Removes every live point that sits exactly at q, adding its number to
  // `numeri`, in no particular order.
  void Raccogli(Punto q, std::vector<std::uint32_t>& numeri);

  // The points that the index took over, each at its number, visited or
  // not, for a caller that is done with the index.
  [[nodiscard]] Punti Restituisci() &&;

  // The empty cells on each side of a grid.
  static constexpr std::uint32_t BORDO = 2;

  // Every allocation of the index and of the tour fails with this name.
  static constexpr std::string_view ETICHETTA = "Visited";

 private:
  // A region's grid: cell (c, r) covers x from x0 + (c - BORDO) * w, w wide,
  // and y from y0 + (r - BORDO) * h, h high.
  struct Regione {
    std::int64_t x0, y0, w, h;
    std::uint32_t prima;        // its cell (0, 0) in celle_
    std::uint32_t banda;        // the build's first band of its cells
    std::uint32_t larga, alta;  // its columns and rows, the border's included
    // Whether the blocks of 3 x 3 and of 5 x 5 cells are narrow enough for
    // the blocks' loops: less than 2^24 across the cells on either side of
    // the query's.
    bool blocco3, blocco5;
    // Every point of another region lies outside [tx0, tx1] x [ty0, ty1];
    // `sola` when there is no other region.
    std::int64_t tx0, tx1, ty0, ty1;
    bool sola;
    Reciproco rx, ry;
    std::uint32_t ramo;  // its leaf among the nodes
    // Its bits of cells with live points: row r's from word righe + r *
    // parole_riga, and bit r % 64 of column c's in word colonne + (r / 64) *
    // larga + c.
    std::uint32_t righe, colonne, parole_riga, parole_colonna;
  };

  // Cell (cx, cy) of region r, in celle_.
  static std::size_t CellaIn(const Regione& r, std::size_t cx, std::size_t cy) { return r.prima + cy * r.larga + cx; }

  // Where column c and row `riga` of region r's grid start.
  static std::int64_t InizioX(const Regione& r, std::int64_t c) { return r.x0 + (c - BORDO) * r.w; }
  static std::int64_t InizioY(const Regione& r, std::int64_t riga) { return r.y0 + (riga - BORDO) * r.h; }

  // A node of the division, with the box of its points and how many of them
  // are live; a leaf names its region.
  struct Ramo {
    std::int32_t x0, x1, y0, y1;
    std::uint32_t vivi;
    std::array<std::uint32_t, 2> figli;
    std::uint32_t padre;
    std::uint32_t regione;
  };

  // The nearest point so far; its number is looked up only to break a tie.
  struct Migliore {
    Chiave chiave = std::numeric_limits<Chiave>::max();
    std::size_t pos = NESSUNO;
  };

  // What the blocks of cells round q leave to the wider search: the best
  // among them, whether q lies in the cell it started from and how many
  // cells on each side of it the blocks that were read reach.
  struct Ricerca {
    Migliore migliore;
    bool dentro = false;
    std::uint32_t lati = 0;
  };

  // The tiles of the histogram: tile (i, j) holds the x from x0 + i * 2^sx
  // and the y from y0 + j * 2^sy, 2^sx wide and 2^sy high.
  struct Tessere {
    std::int64_t x0 = 0, y0 = 0;
    int sx = 0, sy = 0;
    std::uint32_t larghe = 0, alte = 0;

    // The index of the tile that holds (x, y), a point within the grid.
    [[nodiscard]] std::size_t Di(std::int32_t x, std::int32_t y) const {
      const auto i = static_cast<std::size_t>((std::int64_t{x} - x0) >> sx);
      const auto j = static_cast<std::size_t>((std::int64_t{y} - y0) >> sy);
      return i * alte + j;
    }
  };

  // The cells of a band, the first level of the build's sort: few enough
  // that a band's counts and points stay in a thread's cache while the
  // second level sorts them. Each region's cells start a band.
  static constexpr int BIT_BANDA = 14;

  static constexpr std::uint32_t NESSUNA = ~std::uint32_t{0};

  template <class T>
  using Vettore = std::vector<T, comune::SenzaZeri<T>>;

  // The build's phases, in order.
  void Suddividi(std::span<const std::int32_t> px, std::span<const std::int32_t> py, unsigned fili,
                 const Misure& misure);
  [[nodiscard]] Scatola ScatolaDi(std::span<const std::int32_t> px, std::span<const std::int32_t> py,
                                  std::size_t pezzi) const;
  [[nodiscard]] std::vector<Scatola> Scatole(std::span<const std::int32_t> px, std::span<const std::int32_t> py,
                                             std::size_t pezzi) const;
  [[nodiscard]] std::vector<double> Densita(std::span<const Scatola> scatole, std::span<const std::uint64_t> punti,
                                            std::span<const std::int32_t> px, std::span<const std::int32_t> py,
                                            std::size_t passo) const;
  void Disponi(const Divisione& divisione, std::span<const Scatola> scatole, std::span<const std::uint64_t> punti,
               std::span<const double> densita, const Misure& misure);
  void Confina(Regione& r, const Rettangolo& t) const;
  void Ramifica();
  void Ordina(Punti punti, unsigned fili);
  class Celle;
  void OrdinaBanda(const Celle& cella, std::size_t c0, std::size_t c1, std::uint32_t b, std::uint32_t e);
  void Accendi(unsigned fili);
  [[nodiscard]] std::size_t Pezzi(unsigned fili) const;
  // The first point of piece t of the `pezzi` that a pass is shared into.
  [[nodiscard]] std::size_t Inizio(std::size_t pezzi, std::size_t t) const { return n_ * t / pezzi; }
  [[nodiscard]] std::uint32_t RegioneDi(std::int32_t x, std::int32_t y) const;

  // The search.
  struct Cella {  // a cell's positions
    std::uint32_t inizio, fine;
  };
  [[nodiscard]] bool Prima(const Vicino& v, Chiave chiave, std::size_t pos) const;
  [[nodiscard]] static std::uint32_t PiuLunga(const Regione& r, const std::uint32_t* s, std::uint32_t celle);
  template <class Blocco>
  [[nodiscard]] Vicino NelBloccoDi(const Regione& r, const std::uint32_t* s, std::uint16_t celle, Punto q,
                                   const Blocco& blocco) const;
  template <bool Giro, class Blocco>
  [[nodiscard]] bool NelBlocco(Punto q, const Posto& da, Posto& trovato, Ricerca& ricerca, Cella& cella,
                               const Blocco& blocco) const;
  template <class Blocco>
  [[nodiscard]] Posto Avanza(Punto q, const Posto& da, const Blocco& blocco);
  void Conta(const Regione& r);
  [[nodiscard]] Posto CercaOvunque(Punto q, const Posto& da, Ricerca ricerca) const;
  void CercaNellaRegione(std::uint32_t k, Punto q, std::uint32_t cx, std::uint32_t cy, std::uint32_t blocco,
                         Migliore& migliore) const;
  void CercaNelBlocco(const Regione& r, Punto q, std::uint32_t cx, std::uint32_t cy, std::uint32_t lato,
                      Migliore& migliore) const;
  void Anelli(const Regione& r, Punto q, std::int64_t cx, std::int64_t cy, std::int64_t da, Migliore& migliore) const;
  void AnelloRiga(const Regione& r, Punto q, std::int64_t riga, std::int64_t c0, std::int64_t c1,
                  Migliore& migliore) const;
  void AnelloColonna(const Regione& r, Punto q, std::int64_t colonna, std::int64_t r0, std::int64_t r1,
                     Migliore& migliore) const;
  void CercaNeiRami(std::uint32_t ramo, Punto q, std::uint32_t esclusa, Migliore& migliore) const;
  void Scandisci(std::size_t b, std::size_t e, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
                 Punto q, Migliore& migliore) const;
  [[nodiscard]] Posto Localizza(Punto q, std::uint32_t k, bool& dentro) const;
  [[nodiscard]] Posto PostoDi(std::size_t pos) const;
  void Anticipa(const Posto& p) const;
  [[nodiscard]] bool Vuota(std::size_t cella) const;
  void Togli(const Posto& p);
  void Spegni(const Posto& p);
  void SpegniSe(const Regione& r, const Posto& p, bool vuota);
  [[nodiscard]] const Posizioni& Tutte() const { return posizioni_; }
  // How far from q, which lies at (fx, fy) in cell (cx, cy), a point lies at
  // the least that is outside the block of `lato` cells on every side of
  // that cell: a point of the region beyond a side of the block that does
  // not reach the grid's border, or a point of another region; up to 2^32 -
  // 1, so that its square fits 64 bits.
  [[nodiscard]] static std::int64_t Margine(const Regione& r, Punto q, std::uint32_t cx, std::uint32_t cy,
                                            std::int64_t fx, std::int64_t fy, std::uint32_t lato) {
    constexpr std::int64_t OLTRE = (std::int64_t{1} << 32) - 1;
    const std::int64_t sinistra = cx < BORDO + lato ? OLTRE : fx + lato * r.w + 1;
    const std::int64_t destra = cx + lato + BORDO >= r.larga ? OLTRE : (lato + 1) * r.w - fx;
    const std::int64_t sotto = cy < BORDO + lato ? OLTRE : fy + lato * r.h + 1;
    const std::int64_t sopra = cy + lato + BORDO >= r.alta ? OLTRE : (lato + 1) * r.h - fy;
    const std::int64_t margine = Minore(Minore(sinistra, destra), Minore(sotto, sopra));
    return r.sola ? margine : Minore(margine, Territorio(r, q));
  }

  // How far from q the nearest point of another region lies at the least,
  // up to 2^32 - 1, so that its square fits 64 bits.
  [[nodiscard]] static std::int64_t Territorio(const Regione& r, Punto q) {
    const std::int64_t lato =
        Minore(Minore(q.x - r.tx0 + 1, r.tx1 - q.x + 1), Minore(q.y - r.ty0 + 1, r.ty1 - q.y + 1));
    return Minore(lato, (std::int64_t{1} << 32) - 1);
  }

  std::size_t n_;
  std::size_t uno_ = 0;  // point 1's position
  Vettore<std::int32_t> x_, y_;
  Vettore<std::uint32_t> numeri_;
  Vettore<std::uint32_t> celle_;  // each cell's first position, and n_ after the last
  std::vector<std::uint64_t> vivi_;
  std::vector<std::uint64_t> occupate_;
  std::size_t parole_ = 0;  // of occupate_
  std::vector<Regione> regioni_;
  std::vector<Ramo> rami_;
  // The division and the regions' boxes, kept by the build until the nodes
  // have their counts.
  std::vector<Nodo> nodi_;
  std::vector<Scatola> scatole_;
  std::vector<std::uint32_t> bande_;  // each band's first cell, and the cells' count after the last
  Tessere tessere_;
  std::vector<std::uint32_t> regione_di_tessera_;  // the region of tile (i, j) at i * alte + j
  Scansioni scansioni_;
  Posizioni posizioni_{};  // x_, y_ and vivi_, as the loops read them
};

}  // namespace orvelo
