// The literal algorithms, kept beside the tests as the oracles that the fast
// ones are compared with.
#pragma once

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "intero.hpp"
#include "vint.hpp"

namespace oracolo {

using comune::Conversione;
using comune::Numero;
using comune::vint;

// Repeated "%d" conversions as the C library makes them: skip whitespace,
// then strtoll in base 10. The values from the start of the text up to the
// first conversion that gives none, and why that one gave none: Fine when
// only whitespace was left, NonIntero when nothing could be converted,
// FuoriIntervallo for a number outside 32 bits. dopo[k] is the position just
// past value k. From position `da` on; with Numero::Token, a number that a
// byte other than whitespace follows is NonIntero, whatever its digits.
struct Interi {
  std::vector<std::int32_t> valori;
  std::vector<std::size_t> dopo;
  Conversione fine = Conversione::Fine;
};

inline Interi LeggiInteri(std::string_view testo, Numero numeri = Numero::Prefisso, std::size_t da = 0) {
  // strtoll stops at a NUL as at any other character that is not a digit.
  const std::string copia(testo);
  Interi letti;
  std::size_t pos = da;
  for (;;) {
    while (pos < copia.size() && std::isspace(static_cast<unsigned char>(copia[pos])) != 0) ++pos;
    if (pos == copia.size()) {
      letti.fine = Conversione::Fine;
      return letti;
    }
    const char* const inizio = copia.c_str() + pos;
    char* fine = nullptr;
    errno = 0;
    const long long v = std::strtoll(inizio, &fine, 10);
    // A NUL inside the text glues as any other byte that is not whitespace.
    const bool incollato = fine != copia.c_str() + copia.size() && std::isspace(static_cast<unsigned char>(*fine)) == 0;
    if (fine == inizio || (numeri == Numero::Token && incollato)) {
      letti.fine = Conversione::NonIntero;
      return letti;
    }
    if (errno == ERANGE || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      letti.fine = Conversione::FuoriIntervallo;
      return letti;
    }
    pos = static_cast<std::size_t>(fine - copia.c_str());
    letti.valori.push_back(static_cast<std::int32_t>(v));
    letti.dopo.push_back(pos);
  }
}

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

inline double Distanza(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const u128 q = static_cast<u128>(static_cast<i128>(dx) * dx) + static_cast<u128>(static_cast<i128>(dy) * dy);
  return std::sqrt(static_cast<double>(q));
}

// The quadratic nearest-neighbour tour: every selection scans every point,
// a candidate wins only when strictly nearer. Returns the order of the tour.
inline std::vector<std::uint32_t> Percorso(const vint& x, const vint& y) {
  const std::size_t Num = x.size();
  std::vector<bool> Visited(Num + 1);
  std::vector<std::uint32_t> ordine{1};
  std::size_t p = 1;
  Visited[1] = true;
  for (std::size_t cont = 1; cont < Num; ++cont) {
    std::size_t pMin = 0;
    double distMin = std::numeric_limits<double>::max();
    for (std::size_t pp = 1; pp <= Num; ++pp) {
      if (Visited[pp]) continue;
      const double dist = Distanza(x[p], y[p], x[pp], y[pp]);
      if (dist < distMin) {
        distMin = dist;
        pMin = pp;
      }
    }
    p = pMin;
    Visited[pMin] = true;
    ordine.push_back(static_cast<std::uint32_t>(pMin));
  }
  return ordine;
}

// The tour's length, legs summed in tour order, the leg back to point 1 last.
inline double CalcolaPercorso(const vint& x, const vint& y) {
  const auto ordine = Percorso(x, y);
  double distTot = 0;
  for (std::size_t i = 1; i < ordine.size(); ++i) {
    distTot += Distanza(x[ordine[i - 1]], y[ordine[i - 1]], x[ordine[i]], y[ordine[i]]);
  }
  return distTot + Distanza(x[ordine.back()], y[ordine.back()], x[1], y[1]);
}

// The literal pair report: every position of the first list against every
// position of the second, first list outermost, the square formed exactly so
// that no wrapped square can match.
inline std::string Trabelle(const vint& V1, const vint& V2) {
  std::string testo;
  for (std::size_t i1 = 1; i1 <= V1.size(); ++i1) {
    for (std::size_t i2 = 1; i2 <= V2.size(); ++i2) {
      if (std::int64_t{V2[i2]} == std::int64_t{V1[i1]} * V1[i1]) {
        testo += '(';
        testo += std::to_string(V1[i1]);
        testo += ',';
        testo += std::to_string(V2[i2]);
        testo += ") ";
      }
    }
  }
  return testo;
}

// The move check as its table: steps 1 to 7 in increasing order, the four
// directions in order, each with its own bounds on the destination.
inline int ControllaMossa(const std::array<std::int16_t, 4>& M) {
  const int c1 = M[0], r1 = M[1], c2 = M[2], r2 = M[3];
  for (std::int16_t i = 1; i <= 7; ++i) {
    if (c2 == c1 + i && r2 == r1 + i && c1 + i <= 8 && r1 + i <= 8) return 1;
    if (c2 == c1 + i && r2 == r1 - i && c1 + i <= 8 && r1 - i > 0) return 1;
    if (c2 == c1 - i && r2 == r1 - i && c1 - i > 0 && r1 - i > 0) return 1;
    if (c2 == c1 - i && r2 == r1 + i && c1 - i > 0 && r1 + i <= 8) return 1;
  }
  return 0;
}

// The move counter on a whole text: split at every byte that the C
// library's isspace takes for whitespace, then judge the first five
// characters of each token of five or more with the table above.
inline std::int64_t ContaMosseValide(std::string_view testo) {
  std::int64_t MosseValide = 0;
  std::string s;
  auto giudica = [&] {
    if (s.size() >= 5) {
      auto car = [&](std::size_t k) { return static_cast<int>(static_cast<signed char>(s[k])); };
      const std::array<std::int16_t, 4> M = {
          static_cast<std::int16_t>(car(0) - 'A' + 1), static_cast<std::int16_t>(car(1) - '1' + 1),
          static_cast<std::int16_t>(car(3) - 'A' + 1), static_cast<std::int16_t>(car(4) - '1' + 1)};
      MosseValide += ControllaMossa(M);
    }
    s.clear();
  };
  for (const char c : testo) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      giudica();
    } else {
      s += c;
    }
  }
  giudica();
  return MosseValide;
}

}  // namespace oracolo
