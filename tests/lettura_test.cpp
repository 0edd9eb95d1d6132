// The decimal integer conversion that every reader shares, against repeated
// C library conversions, at every block size: numbers that straddle a block
// edge, that end exactly at one, and numbers long enough to leave the short
// path.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "file_temporaneo.hpp"
#include "intero.hpp"
#include "oracoli.hpp"

namespace {

using namespace comune;

// Every conversion up to the one that stops the list, and where each ends.
template <Numero numeri>
oracolo::Interi Leggi(const std::string& testo, std::size_t blocco) {
  const prova::FileTemporaneo f(testo);
  LettoreBlocchi in(f.nome(), blocco);
  oracolo::Interi letti;
  std::uint64_t consumati = 0;
  for (;;) {
    std::int32_t v = 0;
    const Conversione c = LeggiIntero<numeri>(in, v);
    if (c != Conversione::Valore) {
      letti.fine = c;
      return letti;
    }
    consumati = testo.size() - *in.Rimanenti();
    letti.valori.push_back(v);
    letti.dopo.push_back(consumati);
  }
}

// Numbers as "%d" reads them, and as whole tokens, which a number glued to
// anything but whitespace (9x, 7+8, 12 followed by NUL) is not.
template <Numero numeri>
void ConfrontaCome(const std::string& testo) {
  const oracolo::Interi atteso = oracolo::LeggiInteri(testo, numeri);
  for (const std::size_t blocco : {1, 2, 3, 5, 11, 12, 13, 17, 64, 4096}) {
    SCOPED_TRACE(blocco);
    const oracolo::Interi letti = Leggi<numeri>(testo, blocco);
    ASSERT_EQ(letti.valori, atteso.valori);
    ASSERT_EQ(letti.dopo, atteso.dopo);
    ASSERT_EQ(letti.fine, atteso.fine);
  }
}

void Confronta(const std::string& testo) {
  ConfrontaCome<Numero::Prefisso>(testo);
  ConfrontaCome<Numero::Token>(testo);
}

// Each row catches a fault of one path: the short path (at most ten digits
// ending inside the block) or the general one. A file's first number always
// takes the general path, since nothing has been read before it; the rows
// that test the short path put another number first.
TEST(LeggiIntero, CasiNoti) {
  const std::string righe[] = {
      "-2147483648 2147483647 0 -0 +0 +7",
      "0 2147483648                        1",  // out of range on the short path
      "0 -2147483649                       1",
      "0 -2147483648 2147483647            1",  // the limits, in range
      "2147483648                          1",  // out of range on the general path
      "0 00000000000000000000000000000042 7",   // many leading zeros, in range
      "0 99999999999999999999999999999999 7",   // many digits, out of range
      "0 1234567890 12345678901 3",             // ten digits, then eleven
      // Every count of digits before the first byte of the next eight that
      // is not one, and bytes either side of the digits ('/', ':') or with a
      // digit's low bits ('\xb0', '\xb9', 'p', 'y', '@'): the short path
      // reads eight bytes at once.
      "0 1 12 123 1234 12345 123456 1234567 12345678 123456789             7",
      "0 9/               7",
      "0 99:              7",
      "0 999\xb0             7",
      "0 9999\xb9            7",
      "0 99999p           7",
      "0 999999y          7",
      "0 9999999@         7",
      "0 99999999/        7",
      "0 87654321:        7",
      "0 12345678\xb9        7",
      "0 00000000 000000001 0000000012 -00000001 +000000000 7",
      "4 9x 16",
      "+5 010 0x10",
      "- 5",
      "5 -",
      "7+8-9",
      // Glued after the short path's ten digits and within them, at the end.
      "0 1234567890x 7",
      "0 12,5 7",
      "0 1.5",
      "0 99999999999e0 7",
      "0 1e9",
      "  \t\n\v\f\r  ",
      "",
      "12 \x80 13",
      std::string("12\0"
                  "13",
                  5),
  };
  for (const std::string& riga : righe) {
    SCOPED_TRACE(riga);
    Confronta(riga);
  }
}

// Texts of numbers of every length, signs, blanks of every kind and stray
// characters, so that each path meets each kind of end.
TEST(LeggiIntero, UgualeAlleConversioniDellaLibreriaC) {
  for (std::uint32_t seme = 1; seme <= 150; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    std::uniform_int_distribution<int> dado(0, 99);
    std::string testo;
    const int pezzi = std::uniform_int_distribution<int>(0, 40)(gen);
    for (int i = 0; i < pezzi; ++i) {
      const int d = dado(gen);
      if (d < 5) testo += "\t\n\v\f\r"[d];
      testo += d < 50 ? " " : (d < 70 ? "  " : "\n");
      if (d % 7 == 0) testo += '-';
      if (d % 11 == 0) testo += '+';
      const int cifre = std::uniform_int_distribution<int>(1, d < 90 ? 10 : 25)(gen);
      for (int c = 0; c < cifre; ++c)
        testo += static_cast<char>('0' + std::uniform_int_distribution<int>(c == 0 && d < 80 ? 1 : 0, 9)(gen));
    }
    if (dado(gen) < 30) testo += "x 1 2";
    // A glued character, for the whole-token reading.
    if (dado(gen) < 30) testo += ",5 3";
    Confronta(testo);
  }
}

}  // namespace
