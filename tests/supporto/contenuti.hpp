// The contents of input files that the tests of several readers build: a
// point file with signs on every other number, and random move files.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace prova {

// The file "N 10 -11 12 -13 ...": point k is (2k + 8, -(2k + 9)), so every
// other number has a sign; `guasto` replaces one number with a bad token.
inline std::string FileDiPunti(int n, int guasto = -1, const std::string& token = "") {
  std::string testo = std::to_string(n);
  for (int i = 0; i < 2 * n; ++i) {
    testo += ' ';
    testo += i == guasto ? token : std::to_string(i % 2 == 0 ? 10 + i : -(10 + i));
  }
  return testo + "\n";
}

// A move file from a fixed seed, dense in what a reader gets wrong: moves a
// step off the diagonal or across the 8-bit wrap, short tokens and long
// ones, high bytes and NULs, runs of every whitespace, non-whitespace
// control bytes.
inline std::string FileDiMosse(std::mt19937& gen, std::size_t dimensione) {
  auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
  auto byte = [&](int v) { return static_cast<char>(static_cast<unsigned char>(v & 0xFF)); };
  std::string s;
  while (s.size() < dimensione) {
    const int tipo = tra(0, 9);
    if (tipo < 5) {
      // Near-valid: any start, a destination within a step or two of a diagonal.
      const int c1 = tipo < 3 ? tra('@', 'I') : tra(0, 255);
      const int r1 = tipo < 3 ? tra('0', '9') : tra(0, 255);
      const int passo = tra(-9, 9);
      s += byte(c1);
      s += byte(r1);
      s += byte(tra(0, 255));
      s += byte(c1 + passo);
      s += byte(r1 + (tra(0, 1) != 0 ? passo : -passo) + (tra(0, 3) == 0 ? tra(-1, 1) : 0));
      for (int k = tra(0, 3) == 0 ? tra(1, 12) : 0; k > 0; --k) s += byte(tra(0, 255));
    } else if (tipo < 7) {
      for (int k = tra(1, 4); k > 0; --k) s += byte(tra(32, 126));
    } else if (tipo < 8) {
      for (int k = tra(5, 200); k > 0; --k) s += byte(tra(0, 255));
    } else {
      s += byte(tra('A', 'H'));
      s += byte(tra('1', '8'));
      s += '-';
      s += byte(tra('A', 'H'));
      s += byte(tra('1', '8'));
    }
    constexpr std::string_view separatori = " \t\n\v\f\r";
    for (int k = tra(0, 6) == 0 ? tra(1, 5) : 1; k > 0; --k) s += separatori[static_cast<std::size_t>(tra(0, 5))];
  }
  // Ends on a token as often as on whitespace.
  if (tra(0, 1) != 0) s += "C1-A3";
  return s;
}

}  // namespace prova
