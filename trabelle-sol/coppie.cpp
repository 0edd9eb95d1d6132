#include "coppie.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The largest root whose square is still a 32-bit value (46340² =
// 2147395600): no base farther from 0 can pair with anything in a list.
constexpr std::int32_t RADICE_MASSIMA = 46340;

// Room for "(a,b) " with any 32-bit a and its 64-bit square b, far more than
// the longest pair that can match, "(-46340,2147395600) ".
constexpr std::size_t COPPIA_MASSIMA = 48;

// The root of b when b is the square of an integer, otherwise -1. The double
// square root of a perfect square below 2^53 is exact, and for any other b
// the check of the square fails whatever the rounding gave.
std::int32_t Radice(std::int32_t b) {
  if (b < 0) return -1;
  const auto r = static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(b))));
  return std::int64_t{r} * r == b ? r : -1;
}

// The report's text on its way out: gathered in a buffer of fixed size and
// handed on only when no further pair fits, and once at the end.
class BufferScrittura {
 public:
  BufferScrittura(const Destinazione& scrivi, std::size_t capacita)
      : scrivi_(scrivi),
        buffer_(
            Alloca("il buffer di scrittura", [&] { return std::vector<char>(std::max(capacita, COPPIA_MASSIMA)); })) {}

  // `pezzo` `volte` times in a row. The copies are made by doubling what is
  // already in the buffer, and a buffer that holds nothing but copies goes
  // out again as it is, so a long run costs little more than its writes.
  void Ripeti(std::string_view pezzo, std::uint64_t volte) {
    const std::size_t L = pezzo.size();
    while (volte > 0) {
      if (buffer_.size() - usati_ < L) Svuota();
      char* const inizio = buffer_.data() + usati_;
      const std::uint64_t k = std::min<std::uint64_t>(volte, (buffer_.size() - usati_) / L);
      std::memcpy(inizio, pezzo.data(), L);
      for (std::size_t fatte = 1; fatte < k;) {
        const std::size_t n = std::min<std::size_t>(fatte, static_cast<std::size_t>(k) - fatte);
        std::memcpy(inizio + fatte * L, inizio, n * L);
        fatte += n;
      }
      usati_ += static_cast<std::size_t>(k) * L;
      volte -= k;
      // The buffer stands for the last k copies counted off, still unwritten.
      if (inizio == buffer_.data()) {
        while (volte >= k) {
          scrivi_(std::string_view(buffer_.data(), usati_));
          volte -= k;
        }
      }
    }
  }

  void Svuota() {
    if (usati_ == 0) return;
    scrivi_(std::string_view(buffer_.data(), usati_));
    usati_ = 0;
  }

 private:
  const Destinazione& scrivi_;
  std::vector<char> buffer_;
  std::size_t usati_ = 0;
};

// "(a,a*a) " into `pezzo`; returns its length.
std::size_t FormattaCoppia(std::int32_t a, std::array<char, COPPIA_MASSIMA>& pezzo) {
  // Each conversion gets a fixed window wide enough for its type (11 and
  // 20 characters), so the bounds hold without looking at the values.
  char* p = pezzo.data();
  *p++ = '(';
  p = std::to_chars(p, p + 12, a).ptr;
  *p++ = ',';
  p = std::to_chars(p, p + 21, std::int64_t{a} * a).ptr;
  *p++ = ')';
  *p++ = ' ';
  return static_cast<std::size_t>(p - pezzo.data());
}

}  // namespace

void StampaTrabelle(const vint& V1, const vint& V2, const Destinazione& scrivi, std::size_t capacita) {
  if (V1.empty() || V2.empty()) return;
  // Every pair printed for a base a is the same text "(a,a*a) ", once per
  // occurrence of a*a in V2: how many times each square occurs is all that
  // the second list has to tell, and its positions only repeat the text.
  auto Conta = Alloca("l'indice dei quadrati", [] { return std::vector<std::uint64_t>(RADICE_MASSIMA + 1); });
  for (const std::int32_t b : V2.values()) {
    if (const std::int32_t r = Radice(b); r >= 0) ++Conta[static_cast<std::size_t>(r)];
  }
  BufferScrittura out(scrivi, capacita);
  std::array<char, COPPIA_MASSIMA> pezzo{};
  for (const std::int32_t a : V1.values()) {
    const std::int64_t r = a < 0 ? -std::int64_t{a} : a;
    if (r > RADICE_MASSIMA) continue;
    const std::uint64_t volte = Conta[static_cast<std::size_t>(r)];
    if (volte == 0) continue;
    out.Ripeti(std::string_view(pezzo.data(), FormattaCoppia(a, pezzo)), volte);
  }
  out.Svuota();
}
