// The point reader in-process: blocks of every size, and a regular file read
// in parts on any number of threads, against the same file read in one pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "contenuti.hpp"
#include "esito.hpp"
#include "file_temporaneo.hpp"
#include "lettore-punti.hpp"
#include "testi.hpp"

namespace {

using namespace comune;
using namespace orvelo;

// The thread counts that every parallel path is run at, whatever the
// machine's cores.
using prova::FILI;

// A part larger than any file here: the one-pass reader.
constexpr std::size_t IN_UN_PASSO = std::size_t{1} << 30;

// What the reader makes of a file: its points, or the failure's status and
// text.
std::string Esito(const std::string& nome, unsigned fili, std::size_t blocco, std::size_t parte) {
  return prova::Esito([&] {
    const Punti punti = CaricaPunti(nome, fili, blocco, parte);
    return prova::Coppie(punti.x, punti.y);
  });
}

// Numbers that straddle a block edge, a number exactly one block long, a
// file that ends inside its last number, and what follows the last pair,
// which is never read.
TEST(CaricaPunti, OgniDimensioneDiBlocco) {
  struct Caso {
    std::string testo;
    std::string atteso;
  };
  const Caso casi[] = {
      {"  3\n-12 0034\n+7\t-2147483648\n2147483647 5", "-12,34 7,-2147483648 2147483647,5 "},
      {"1 4 5 99999999999999999999 garbage", "4,5 "},
      {"2 1234567 7654321 -1234567 -7654321", "1234567,7654321 -1234567,-7654321 "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    const prova::FileTemporaneo f(c.testo);
    for (const std::size_t blocco : {1, 2, 3, 4, 5, 7, 8, 11, 64, 4096}) {
      SCOPED_TRACE(blocco);
      EXPECT_EQ(Esito(f.nome(), 1, blocco, IN_UN_PASSO), c.atteso);
    }
  }
}

// Random files, read in parts of a few bytes cut wherever they fall, on
// every thread count, give what they give in one pass: numbers glued by
// their signs, a bad coordinate or the end of the file in any part, and
// anything after the last pair, which is never an error.
TEST(CaricaPunti, APartiComeInUnPasso) {
  for (std::uint32_t seme = 1; seme <= 200; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    const auto dado = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    const int punti = dado(1, 30);
    std::string testo = std::to_string(punti + dado(-2, 2));
    const int numeri = 2 * punti + dado(-3, 6);
    for (int i = 0; i < numeri; ++i) {
      const int d = dado(0, 99);
      testo += d < 60 ? " " : (d < 75 ? "\n  " : (d < 85 ? "\t" : ""));
      if (d % 5 == 0) testo += '-';
      if (d == 7) testo += '+';
      testo += d == 1 ? std::string("x") : d == 2 ? std::string("99999999999") : std::to_string(dado(0, 1 << 20));
    }
    if (dado(0, 1) == 1) testo += " garbage 1 2 3";
    const prova::FileTemporaneo f(testo);
    const std::string atteso = Esito(f.nome(), 1, LettoreBlocchi::BLOCCO_FILE, IN_UN_PASSO);
    for (const std::size_t parte : {0, 1, 2, 3, 5, 8, 13, 40}) {
      for (const unsigned fili : FILI) {
        SCOPED_TRACE(testing::Message() << "parte " << parte << ", " << fili << " fili");
        EXPECT_EQ(Esito(f.nome(), fili, dado(0, 1) == 1 ? 3 : LettoreBlocchi::BLOCCO_FILE, parte), atteso);
      }
    }
  }
}

// Every size of part from 1 byte to the whole file, so that a boundary
// between two parts falls inside every number, on every sign, and on every
// blank; with a bad token in the first, a middle and the last part of a file
// of about ten parts.
TEST(CaricaPunti, ConfiniTraLeParti) {
  struct Caso {
    const char* nome;
    std::string testo;
    std::string atteso;
  };
  const Caso casi[] = {
      {"senza difetti", prova::FileDiPunti(6), "10,-11 12,-13 14,-15 16,-17 18,-19 20,-21 "},
      {"difetto nella prima parte", prova::FileDiPunti(40, 1, "x"), "4 Coordinata non intera al punto 1 del file "},
      // 1.5, the y of point 21, is no integer: not 1 and then a bad point 22.
      {"difetto in una parte di mezzo", prova::FileDiPunti(40, 41, "1.5"),
       "4 Coordinata non intera al punto 21 del file "},
      {"difetto nell'ultima parte", prova::FileDiPunti(40, 78, "-2147483649"),
       "4 Coordinata fuori dall'intervallo a 32 bit al punto 40 del file "},
      {"segno in fondo all'ultima parte", prova::FileDiPunti(40, 79, "-"),
       "4 Coordinata non intera al punto 40 del file "},
      {"file troppo corto", prova::FileDiPunti(40).substr(0, 200) + "\n                               ", "4 Il file "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const prova::FileTemporaneo f(c.testo);
    const std::string atteso = Esito(f.nome(), 1, LettoreBlocchi::BLOCCO_FILE, IN_UN_PASSO);
    ASSERT_EQ(atteso.substr(0, c.atteso.size()), c.atteso);
    // About ten parts, so that the faults fall in the first, a middle and the last.
    const std::size_t decimo = c.testo.size() / 10;
    for (std::size_t parte = 1; parte <= c.testo.size(); parte += parte < 2 * decimo ? 1 : decimo) {
      for (const unsigned fili : FILI) {
        SCOPED_TRACE(testing::Message() << "parte " << parte << ", " << fili << " fili");
        ASSERT_EQ(Esito(f.nome(), fili, LettoreBlocchi::BLOCCO_FILE, parte), atteso);
      }
    }
  }
}

// The bytes this process has read so far, as the kernel counts them.
std::uint64_t ByteLetti() {
  std::ifstream io("/proc/self/io");
  for (std::string voce; io >> voce;) {
    std::uint64_t n = 0;
    io >> n;
    if (voce == "rchar:") return n;
  }
  return 0;
}

// A token far longer than a part (4 MiB of leading zeros before a 5) is read
// once, however small the parts: each byte is read a few times at most, not
// once for every part that it spans.
TEST(CaricaPunti, TokenLunghissimoInPartiPiccole) {
  const std::string testo = "3\n0 0\n" + std::string(std::size_t{4} << 20, '0') + "5 1\n1 1\n";
  const prova::FileTemporaneo f(testo);
  for (const unsigned fili : {1U, 16U}) {
    SCOPED_TRACE(fili);
    const std::uint64_t prima = ByteLetti();
    EXPECT_EQ(Esito(f.nome(), fili, 4096, 64), "0,0 5,1 1,1 ");
    EXPECT_LT(ByteLetti() - prima, 4 * testo.size());
  }
}

// A bad point 2 followed by 256 MiB that hold no separator (a sparse file of
// NUL bytes) is reported as the bad coordinate it is, not as the shortage
// the file's size already shows, and the reading stops there: it reads
// about a part for each thread, not the file.
TEST(CaricaPunti, IlPrimoDifettoFermaLaLettura) {
  const prova::FileTemporaneo f("100000000\n0 0\n");
  ASSERT_EQ(::truncate(f.nome().c_str(), off_t{256} << 20), 0);
  for (const unsigned fili : {1U, 4U, 16U}) {
    SCOPED_TRACE(fili);
    const std::uint64_t prima = ByteLetti();
    EXPECT_EQ(Esito(f.nome(), fili, LettoreBlocchi::BLOCCO_FILE, PARTE),
              "4 Coordinata non intera al punto 2 del file " + f.nome() + "!\n");
    EXPECT_LT(ByteLetti() - prima, std::uint64_t{2} * (fili + 1) * PARTE);
  }
}

}  // namespace
