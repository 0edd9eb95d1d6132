// How the index divides the plane where the points' density changes: a
// histogram of the points on a grid of tiles is cut, along rows and columns
// of tiles, into rectangles over each of which the points lie about evenly,
// so that one uniform grid of cells serves each rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orvelo {

// Tiles [i0, i1) along x by [j0, j1) along y.
struct Rettangolo {
  std::uint32_t i0, i1, j0, j1;
};

// A node of the division: a leaf is a region, any other node has two
// children, which divide its rectangle between them. The rectangles of the
// leaves hold every tile with points, and no two share one.
struct Nodo {
  Rettangolo tessere;
  std::array<std::uint32_t, 2> figli;  // NESSUN_NODO for a leaf
  std::uint32_t padre;                 // NESSUN_NODO for the root
};
inline constexpr std::uint32_t NESSUN_NODO = ~std::uint32_t{0};

// How far the division goes.
struct Soglie {
  // A rectangle stays whole while a grid of cells sized for where its points
  // crowd most, as its tiles tell, would need no more than this many times
  // the cells of an even spread of the same points.
  double disuguaglianza = 4;
  // A rectangle of no more points than this stays whole.
  std::uint64_t pochi = 256;
};

// The division of a grid of `larghe` by `alte` tiles that hold conti[i *
// alte + j] points, tile i along x and j along y: the nodes, the root first
// and each node before its children, and the leaves' indices in the order
// of the nodes.
struct Divisione {
  std::vector<Nodo> nodi;
  std::vector<std::uint32_t> foglie;
};
Divisione Dividi(std::span<const std::uint32_t> conti, std::uint32_t larghe, std::uint32_t alte, const Soglie& soglie);

}  // namespace orvelo
