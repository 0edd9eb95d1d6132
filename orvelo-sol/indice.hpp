// The spatial index of the tour: the points still to be visited, the live
// point nearest to a place (the lowest number among equally near ones), and
// the removal of the points that the tour visits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "distanza.hpp"
#include "punti.hpp"
#include "scansione.hpp"
#include "vint.hpp"

namespace orvelo {

using namespace comune;

// Where a point sits in the index: its cell, the cell's column, and its
// position in cell order.
struct Posto {
  std::uint32_t foglia = 0;
  std::uint32_t colonna = 0;
  std::size_t pos = 0;
};

// A grid that follows the points' density: columns over the x coordinate,
// each of about the same number of points, and in each column cells over y
// of about CELLA points. A column never divides one x between two columns,
// nor a cell one y between two cells of its column, so every point at one
// place sits in one cell.
//
// The points are kept cell by cell, columns left to right and cells bottom
// to top within a column, in three arrays: x, y and the point numbers, and
// they stay where they are: a bit per point says whether it is live, and a
// bit per cell whether any of its points is.
//
// The build is linear: a histogram of x gives the columns, a counting sort
// puts the points in them, and each column is sorted by y with a radix sort
// of its own. The index is the same on any number of threads.
class Indice {
 public:
  // Takes the points over, building on up to `fili` threads and searching
  // with the instructions asked for. Besides the coordinates it keeps the
  // numbers and the cells, about 8 bytes per point.
  Indice(Punti punti, unsigned fili, Istruzioni istruzioni = IstruzioniMigliori());

  [[nodiscard]] Punto At(std::size_t pos) const { return {x_[pos], y_[pos]}; }
  [[nodiscard]] std::uint32_t Numero(std::size_t pos) const { return numeri_[pos]; }
  [[nodiscard]] std::size_t Dimensione() const { return n_; }

  // Where point `numero` sits.
  [[nodiscard]] Posto Trova(std::uint32_t numero) const;

  // The live point nearest to q, the lowest number among equally near ones.
  // The search starts in the cell of `da`, best the query's own; the answer
  // is exact from any cell, only slower from one far away.
  [[nodiscard]] Posto Cerca(Punto q, const Posto& da) const;

  void Rimuovi(Posto p);

  // Removes every live point that sits exactly at q, adding its number to
  // `numeri`, in no particular order.
  void Raccogli(Punto q, std::vector<std::uint32_t>& numeri);

  // The points that a cell is cut at, the most that a cell holds unless its
  // points share one y.
  static constexpr std::uint32_t CELLA = 64;

  // The points that the index took over, each at its number, visited or
  // not, for a caller that is done with the index.
  [[nodiscard]] Punti Restituisci() &&;

 private:
  struct Cella {
    std::uint32_t inizio;  // its first position; the next cell's ends it
    std::uint32_t vivi;    // how many of its points are live, from inizio
    std::int32_t y0, y1;   // the least and the greatest y of its points
  };

  struct Colonna {
    std::uint32_t prima;  // its first cell; the next column's ends it
    std::uint32_t vivi;   // how many of its points are live
    std::int32_t x0, x1;  // the least and the greatest x of its points
    // The cell at a given y, found through a table: its entry k holds the
    // last cell whose least y is at most base + k * 2^spostamento.
    std::int32_t base;
    std::uint32_t tabella, voci;  // where the column's entries start, how many
    int spostamento;
  };

  // The best point so far, once chiave is not the greatest key. Its number
  // is looked up only to break a tie: the numbers lie apart from the
  // coordinates, and reading one on every improvement would cost a miss.
  // `foglia` is a cell of its column at or before the point's own.
  struct Migliore {
    Chiave chiave = std::numeric_limits<Chiave>::max();
    std::size_t pos = 0;
    std::uint32_t foglia = 0, colonna = 0;
  };

  static constexpr std::uint32_t VUOTO = std::numeric_limits<std::uint32_t>::max();

  void CercaOvunque(Punto q, const Posto& da, Migliore& migliore) const;
  void Anticipa(std::uint32_t c, std::uint32_t foglia, Punto q) const;
  void CercaInColonna(std::uint32_t c, std::uint32_t da, Punto q, Migliore& migliore) const;
  void Scandisci(std::uint32_t c, std::uint32_t prima, std::uint32_t ultima, Punto q, Migliore& migliore) const;
  [[nodiscard]] std::uint32_t CellaA(std::uint32_t c, std::int32_t y) const;
  [[nodiscard]] static std::uint32_t Voce(const Colonna& k, std::int32_t y);
  [[nodiscard]] std::uint32_t ColonnaA(std::int32_t x) const;
  [[nodiscard]] std::uint32_t PienaDa(std::uint32_t j, std::uint32_t fine) const;
  [[nodiscard]] std::int64_t PienaFinoA(std::int64_t j, std::uint32_t inizio) const;
  void Togli(std::uint32_t c, std::uint32_t foglia, std::size_t pos);
  [[nodiscard]] Posizioni Tutte() const { return {x_.data(), y_.data(), vivi_.data()}; }

  std::size_t n_;
  std::vector<std::int32_t, SenzaZeri<std::int32_t>> x_, y_;
  std::vector<std::uint32_t, SenzaZeri<std::uint32_t>> numeri_;
  std::vector<Cella, SenzaZeri<Cella>> celle_;                    // and one past the last, at n_
  std::vector<Colonna, SenzaZeri<Colonna>> colonne_;              // and one past the last
  std::vector<std::uint32_t, SenzaZeri<std::uint32_t>> tabelle_;  // the columns' tables of cells by y
  // A bit per cell, set while any of its points is live, and a bit per word
  // of those, set while the word is not 0: a search skips a long run of
  // visited cells 4096 at a time.
  std::vector<std::uint64_t> piene_, parole_;
  std::vector<std::uint64_t> vivi_;  // a bit per point, set while it is live
  Scansioni scansioni_;
};

}  // namespace orvelo
