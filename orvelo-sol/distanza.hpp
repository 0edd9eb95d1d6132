// Distances between points with 32-bit coordinates: the tour's Euclidean
// distance, and keys that order squared distances exactly as the tour
// compares the distances themselves.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace orvelo {

__extension__ typedef unsigned __int128 u128;

// The exact squared distance: each difference needs 33 bits, the sum 65.
inline u128 Quadrato(std::int64_t dx, std::int64_t dy) {
  const auto ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
  const auto ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  return static_cast<u128>(ax * ax) + static_cast<u128>(ay * ay);
}

// The Euclidean distance: the squared distance formed exactly, converted to
// double, then square-rooted.
double Distanza(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Keys of squared distances, ordered exactly as the tour compares distances:
// by the double square root of the exact square, equal roots being a tie.
//
// Below 2^50 the roots of distinct integers are distinct doubles (they lie at
// least 2^-26 apart, while doubles below 2^25 are spaced at most 2^-28), so
// the integer itself is a faithful key. From 2^50 up, distinct squares can
// share one root; there the key is 2^50 plus the distance of the root's bit
// pattern from that of 2^25: positive doubles order as their bit patterns, so
// equal roots give equal keys, and every such key lies above the integer ones.
using Chiave = std::uint64_t;
inline constexpr std::uint64_t SOGLIA = std::uint64_t{1} << 50;
// The key of a root from 2^25 up: SOGLIA plus its bit pattern's distance
// from that of 2^25, in unsigned arithmetic, where the constant wraps round
// and the sum comes back.
inline constexpr std::uint64_t BASE_RADICI = SOGLIA - std::bit_cast<std::uint64_t>(0x1p25);
inline Chiave ChiaveDellaRadice(double radice) { return BASE_RADICI + std::bit_cast<std::uint64_t>(radice); }

// The key of a square below 2^64.
inline Chiave ChiaveDelQuadrato(std::uint64_t q) {
  return q < SOGLIA ? q : ChiaveDellaRadice(std::sqrt(static_cast<double>(q)));
}

[[gnu::cold, gnu::noinline]] inline Chiave ChiaveLenta(std::int64_t dx, std::int64_t dy) {
  const u128 q = Quadrato(dx, dy);
  if (q < SOGLIA) return static_cast<std::uint64_t>(q);
  return ChiaveDellaRadice(std::sqrt(static_cast<double>(q)));
}

inline Chiave ChiaveDi(std::int64_t dx, std::int64_t dy) {
  // Differences within (-2^24, 2^24) keep the square below 2^49: the common
  // case, tested with one comparison per difference.
  constexpr std::uint64_t limite = std::uint64_t{1} << 24;
  if (static_cast<std::uint64_t>(dx + limite - 1) < 2 * limite - 1 &&
      static_cast<std::uint64_t>(dy + limite - 1) < 2 * limite - 1) [[likely]] {
    return static_cast<std::uint64_t>(dx * dx + dy * dy);
  }
  return ChiaveLenta(dx, dy);
}

// The same for differences known to be at least 0, as box distances are.
inline Chiave ChiaveDiPositivi(std::int64_t dx, std::int64_t dy) {
  if ((dx | dy) < (std::int64_t{1} << 24)) [[likely]]
    return static_cast<std::uint64_t>(dx * dx + dy * dy);
  return ChiaveLenta(dx, dy);
}

}  // namespace orvelo
