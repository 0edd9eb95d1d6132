// Selection by rank, in place, over the points of the index: the step that
// splits a node of the k-d tree at its median.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace orvelo {

// The points as the index keeps them: coordinates and numbers in parallel
// arrays, from position 0, all moved together.
struct Colonne {
  std::span<std::int32_t> x, y;
  std::span<std::uint32_t> numeri;

  void Scambia(std::size_t i, std::size_t j) const {
    std::swap(x[i], x[j]);
    std::swap(y[i], y[j]);
    std::swap(numeri[i], numeri[j]);
  }
};

enum class Asse { X, Y };

// Moves the points of [b, e) so that position m holds the point that an
// ordering by the coordinate `asse` would put there, with none greater
// before it and none smaller after. A large range is divided on up to
// `fili` threads; where each point ends up does not depend on their number.
void Seleziona(const Colonne& punti, Asse asse, std::size_t b, std::size_t m, std::size_t e, unsigned fili);

}  // namespace orvelo
