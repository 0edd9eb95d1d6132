// Small arithmetic of the index's grids: distances from a value to an
// interval, and exact division by a cell's side.
#pragma once

#include <cstdint>

#include "distanza.hpp"

namespace orvelo {

// The greater by value: std::max works on references, and the search's
// comparisons then become branches that the processor mispredicts; this
// becomes a conditional move.
constexpr std::int64_t Maggiore(std::int64_t a, std::int64_t b) { return b > a ? b : a; }
constexpr std::int64_t Minore(std::int64_t a, std::int64_t b) { return b < a ? b : a; }

// The distance from v to the interval [a, b], 0 inside it.
constexpr std::int64_t Fuori(std::int64_t v, std::int64_t a, std::int64_t b) {
  return Maggiore(Maggiore(a - v, v - b), 0);
}

// n / d for every 32-bit n, d from 1 to 2^32: the high half of n times
// ceil(2^64 / d), which is exact while the fraction has as many bits as n
// and d together.
class Reciproco {
 public:
  Reciproco() = default;
  explicit Reciproco(std::uint64_t d) : uno_(d == 1), m_(uno_ ? 0 : ~std::uint64_t{0} / d + 1) {}
  [[nodiscard]] std::uint32_t operator()(std::uint32_t n) const {
    return uno_ ? n : static_cast<std::uint32_t>((static_cast<u128>(m_) * n) >> 64);
  }

 private:
  bool uno_ = true;
  std::uint64_t m_ = 0;
};

}  // namespace orvelo
