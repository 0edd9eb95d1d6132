// The decimal integer conversion of the point and list files: repeated
// conversions in the manner of the C library's "%d", read from the blocks of
// a LettoreBlocchi.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lettore-blocchi.hpp"

namespace comune {

enum class Conversione { Valore, Fine, NonIntero, FuoriIntervallo };

// What a number is in a file: the longest start of a token that converts,
// the next conversion starting where it stops, as with "%d" (the lists); or
// a whole token, so that a number glued to anything else is no integer (the
// points).
enum class Numero { Prefisso, Token };

// One decimal integer conversion in general: a number at a block's edge,
// of any number of digits, or glued to what follows it.
template <Numero numeri>
[[gnu::noinline]] Conversione LeggiInteroLento(LettoreBlocchi& in, std::int32_t& valore) {
  for (;;) {
    while (in.p != in.e && Spazio(static_cast<unsigned char>(*in.p))) ++in.p;
    if (in.p != in.e) break;
    if (!in.Ricarica()) return Conversione::Fine;
  }
  const bool negativo = *in.p == '-';
  if (*in.p == '-' || *in.p == '+') {
    ++in.p;
    if (in.p == in.e && !in.Ricarica()) return Conversione::NonIntero;
  }
  if (!Cifra(static_cast<unsigned char>(*in.p))) return Conversione::NonIntero;
  // Clamped just past the range, so that any number of digits is safe.
  constexpr std::uint64_t limite = std::uint64_t{1} << 31;
  std::uint64_t v = 0;
  bool fuori = false;
  for (;;) {
    const char* p = in.p;
    const char* const e = in.e;
    while (p != e && Cifra(static_cast<unsigned char>(*p))) {
      v = v * 10 + static_cast<std::uint64_t>(*p - '0');
      if (v > limite) {
        fuori = true;
        v = limite;
      }
      ++p;
    }
    in.p = p;
    if (p != e || !in.Ricarica()) break;
  }
  // The byte after the digits is looked at, never consumed.
  if (numeri == Numero::Token && in.p != in.e && !Spazio(static_cast<unsigned char>(*in.p))) {
    return Conversione::NonIntero;
  }
  if (fuori || v > limite - (negativo ? 0 : 1)) return Conversione::FuoriIntervallo;
  valore = negativo ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
  return Conversione::Valore;
}

// The digits at the start of eight bytes read as one little-endian word:
// how many there are, and their value. A byte is a digit when, with the
// bits of '0' flipped, it is below 10 (a digit then is its value); the test
// is made on all eight bytes at once, with no carry from one byte into the
// next, and the digits are then summed in pairs, fours and eights by three
// multiplications.
struct Cifre {
  std::size_t quante = 0;
  std::uint64_t valore = 0;
};

inline Cifre CifreIniziali(std::uint64_t otto) {
  constexpr std::uint64_t ALTI = 0x8080808080808080;
  const std::uint64_t t = otto ^ 0x3030303030303030;
  // A byte's high bit, where it is 10 or more: its low seven bits plus 0x76
  // reach 0x80 without a carry out, or its own high bit is set.
  const std::uint64_t non = (((t & ~ALTI) + 0x7676767676767676) | t) & ALTI;
  const auto quante = static_cast<std::size_t>(std::countr_zero(non) / 8);
  if (quante == 0) return {};
  // The digits to the top, zero digits below them, the first digit the most
  // significant.
  std::uint64_t v = t << (64 - 8 * quante);
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
       (((v >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  return {quante, v};
}

// One decimal integer conversion: skip whitespace, an optional sign, then
// decimal digits. Fine when only whitespace is left, NonIntero when the next
// character cannot begin an integer (nothing after it is consumed), and
// FuoriIntervallo for digits outside the 32-bit range, which are consumed.
// With Numero::Token, digits that a byte other than whitespace follows (7,5
// 1.5  1e9  12abc) make no integer: NonIntero, whatever their value.
//
// The common case is inline: a number of at most ten digits that ends inside
// the block, read without looking for the block's end at every byte, its
// first eight digits at once where words are little-endian.
template <Numero numeri = Numero::Prefisso>
[[gnu::always_inline]] inline Conversione LeggiIntero(LettoreBlocchi& in, std::int32_t& valore) {
  const char* p = in.p;
  const char* const e = in.e;
  while (p != e && Spazio(static_cast<unsigned char>(*p))) ++p;
  if (e - p >= 12) {
    const bool negativo = *p == '-';
    const char* cifre = p + static_cast<std::ptrdiff_t>(*p == '-' || *p == '+');
    const char* q = cifre;
    std::uint64_t v = 0;
    // Whether digits may follow those read so far: after fewer than eight
    // in the word, q is already at a byte that is not one.
    bool altre = true;
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t otto = 0;
      std::memcpy(&otto, cifre, sizeof otto);
      const Cifre c = CifreIniziali(otto);
      q += c.quante;
      v = c.valore;
      altre = c.quante == sizeof otto;
    }
    if (altre) {
      while (q - cifre < 10 && Cifra(static_cast<unsigned char>(*q))) {
        v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
      }
    }
    // A token glued to what follows takes the general path, which says so.
    const auto dopo = static_cast<unsigned char>(*q);
    if (q != cifre && (numeri == Numero::Token ? Spazio(dopo) : !Cifra(dopo))) {
      in.p = q;
      if (v > (std::uint64_t{1} << 31) - (negativo ? 0 : 1)) return Conversione::FuoriIntervallo;
      valore = negativo ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
      return Conversione::Valore;
    }
  }
  // No digit, eleven digits or more, or too near the block's end: the general
  // path starts again after the whitespace.
  in.p = p;
  return LeggiInteroLento<numeri>(in, valore);
}

}  // namespace comune
