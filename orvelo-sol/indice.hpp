// The spatial index of the tour: the points still to be visited, the live
// point nearest to a place (the lowest number among equally near ones), and
// the removal of the points that the tour visits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <semaphore>
#include <span>
#include <vector>

#include "distanza.hpp"
#include "punti.hpp"
#include "selezione.hpp"
#include "vint.hpp"

namespace orvelo {

using namespace comune;

// Where a point sits in the index: its leaf and its position in leaf order.
struct Posto {
  std::uint32_t foglia = 0;
  std::size_t pos = 0;
};

// A k-d tree over the points that are still to be visited, with leaves of a
// few points. The points are kept in leaf order, in the coordinate vectors
// themselves beside a parallel array of point numbers; the live points of a
// leaf come first, so removing one is a swap with the leaf's last live point.
//
// Every node keeps the bounding box of its points and the lowest number still
// live in it. A search can skip a node that is empty, farther than the best
// point so far, or exactly as far but holding no lower number; without the
// last rule, equal distances (all points at one site) would make every search
// visit every point.
//
// The tree is complete: 2^k leaves, numbered as a heap from L = 2^k, with leaf
// j holding the points [n j / L, n (j + 1) / L), so positions need no storage.
class Indice {
 public:
  static constexpr std::uint32_t FOGLIA = 32;  // the most points in a leaf

  // Takes the points over and orders them in place, building on up to
  // `fili` threads; the tree is the same on any number of them. Besides the
  // coordinates the tree needs only the numbers and the nodes, about 6 bytes
  // per point.
  Indice(Punti punti, unsigned fili);

  [[nodiscard]] Punto At(std::size_t pos) const { return {x_[pos], y_[pos]}; }
  [[nodiscard]] std::uint32_t Numero(std::size_t pos) const { return numeri_[pos]; }
  [[nodiscard]] std::size_t Dimensione() const { return n_; }

  // Where point `numero` sits.
  [[nodiscard]] Posto Trova(std::uint32_t numero) const;

  // The live point nearest to q, the lowest number among equally near ones.
  // `foglia` is the leaf where the search starts: the query's own.
  [[nodiscard]] Posto Cerca(Punto q, std::uint32_t foglia) const;

  void Rimuovi(Posto p);

  // Removes every live point that sits exactly at q, adding its number to
  // `numeri`, in no particular order.
  void Raccogli(Punto q, std::vector<std::uint32_t>& numeri) { Raccogli(1, q, numeri); }

  // The points that the index took over, each back at its number, visited
  // or not: the index's order undone in place, with no second copy of the
  // points. The index is left empty.
  [[nodiscard]] Punti Restituisci() &&;

 private:
  static constexpr std::uint32_t VUOTO = std::numeric_limits<std::uint32_t>::max();

  struct Scatola {
    std::int32_t x0, x1, y0, y1;
  };

  struct Nodo {
    Scatola scatola;       // of all the node's points, visited or not
    std::uint32_t minimo;  // the lowest number still live in it, VUOTO when none
    std::uint32_t vivi;    // in a leaf, how many of its points are live
  };

  // The best point so far, once chiave is not the greatest key. Its number
  // is looked up only to break a tie: the numbers lie apart from the
  // coordinates, and reading those of every leaf that improves on the best
  // would cost a cache miss there.
  struct Migliore {
    Chiave chiave = std::numeric_limits<Chiave>::max();
    Posto posto{};
  };

  // Building.
  void Dividi(std::uint32_t v, unsigned fili);
  void Costruisci(std::uint32_t v, std::counting_semaphore<>& permessi);
  void Completa(std::uint32_t v);
  void Foglia(std::uint32_t f);

  // Searching and removing.
  void Scandisci(std::uint32_t foglia, Punto q, Migliore& migliore) const;
  [[nodiscard]] Chiave Limite(std::uint32_t v, Punto q) const;
  [[nodiscard]] bool Utile(std::uint32_t v, Chiave limite, const Migliore& migliore) const;
  void Discendi(std::uint32_t v, Punto q, Migliore& migliore) const;
  void Raccogli(std::uint32_t v, Punto q, std::vector<std::uint32_t>& numeri);

  [[nodiscard]] std::uint32_t Minimo(std::size_t b, std::size_t e) const;
  [[nodiscard]] std::uint32_t MinimoDeiFigli(std::uint32_t v) const;
  [[nodiscard]] std::size_t Inizio(std::uint32_t f) const;
  [[nodiscard]] std::uint32_t Prima(std::uint32_t v) const;
  [[nodiscard]] std::uint32_t Ultima(std::uint32_t v) const;
  [[nodiscard]] Colonne Tutte() { return {x_, y_, numeri_}; }

  static Scatola Unione(const Scatola& a, const Scatola& c);
  static void Allarga(Scatola& s, Punto p);

  std::size_t n_;
  std::uint32_t L_ = 1;
  int lg_ = 0;
  Punti punti_;
  std::span<std::int32_t> x_, y_;  // the values of punti_, from 0
  std::vector<std::uint32_t, SenzaZeri<std::uint32_t>> numeri_;
  std::vector<Nodo, SenzaZeri<Nodo>> nodi_;
};

}  // namespace orvelo
