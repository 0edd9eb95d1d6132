// The move counter's routines in-process: the frame, the converters, the
// move check against its table, and the reader across block edges against a
// literal count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contenuti.hpp"
#include "file_temporaneo.hpp"
#include "mirtalo-sol.hpp"
#include "oracoli.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

using namespace comune;
using namespace mirtalo;

using namespace std::string_literals;

Failure FallimentoDi(std::vector<const char*> argv) {
  try {
    InterpretaLineaComando(argv);
  } catch (const Failure& f) {
    return f;
  }
  ADD_FAILURE() << "accepted";
  return {0, ""};
}

// The table's message for a wrong command line, with the status that
// main returns, -1, which the table sees as 255.
TEST(InterpretaLineaComando, SoloUnArgomento) {
  const std::string& atteso = tabella::RigaDi(tabella::Mirtalo(), "nessun argomento").primo.err;
  for (const auto& argv :
       {std::vector<const char*>{}, {"mirtalo"}, {"mirtalo", "a", "b"}, {"mirtalo", "a", "b", "c"}}) {
    SCOPED_TRACE(argv.size());
    const Failure f = FallimentoDi(argv);
    EXPECT_EQ(f.status(), -1);
    EXPECT_EQ(f.message(), atteso);
  }
  EXPECT_EQ(InterpretaLineaComando(std::vector<const char*>{"mirtalo", "mosse.txt"}), "mosse.txt");
}

TEST(InterpretaLineaComando, NomeLungoRifiutatoNonTroncato) {
  const std::string limite(NAME_LENGTH, 'n');
  const std::string oltre = limite + "x";
  EXPECT_EQ(InterpretaLineaComando(std::vector<const char*>{"mirtalo", limite.c_str()}), limite);
  const Failure f = FallimentoDi({"mirtalo", oltre.c_str()});
  EXPECT_EQ(f.status(), -1);
  EXPECT_EQ(f.message(), tabella::RigaDi(tabella::Mirtalo(), "nome troppo lungo").primo.err);
}

TEST(Resoconto, SenzaACapoFinale) {
  EXPECT_EQ(Resoconto(0), "\n\n Le mosse valide sono: 0");
  EXPECT_EQ(Resoconto(2), "\n\n Le mosse valide sono: 2");
  // Past what an int holds: the count is never wrapped.
  EXPECT_EQ(Resoconto(3000000000), "\n\n Le mosse valide sono: 3000000000");
}

TEST(Convertitori, AritmeticaConSegnoAOttoBit) {
  EXPECT_EQ(convertiLetChar('A'), 1);
  EXPECT_EQ(convertiLetChar('H'), 8);
  EXPECT_EQ(convertiLetChar('@'), 0);
  EXPECT_EQ(convertiLetChar('a'), 33);
  EXPECT_EQ(convertiLetChar(static_cast<signed char>(0x80)), -192);
  EXPECT_EQ(convertiLetChar(static_cast<signed char>(0xFF)), -65);
  EXPECT_EQ(convertiLetChar(static_cast<signed char>(0x7F)), 63);
  EXPECT_EQ(convertiNumChar('1'), 1);
  EXPECT_EQ(convertiNumChar('8'), 8);
  EXPECT_EQ(convertiNumChar('0'), 0);
  EXPECT_EQ(convertiNumChar(static_cast<signed char>(0x80)), -176);
  EXPECT_EQ(convertiNumChar(static_cast<signed char>(0x7F)), 79);
}

struct CasoMossa {
  const char* nome;
  Mossa M;
  int valida;
};

void PrintTo(const CasoMossa& c, std::ostream* os) { *os << c.nome; }

// Columns and rows as the converters give them: A and 1 are 1, I is 9, '@'
// (just before A) is 0, a lowercase a is 33.
const CasoMossa CASI_MOSSA[] = {
    {"A1-H8", {1, 1, 8, 8}, 1},  // step 7, direction 1
    {"H8-A1", {8, 8, 1, 1}, 1},  // step 7, direction 3
    {"A8-H1", {1, 8, 8, 1}, 1},  // direction 2
    {"H1-A8", {8, 1, 1, 8}, 1},  // direction 4
    {"D4-E5", {4, 4, 5, 5}, 1},
    {"D4-C3", {4, 4, 3, 3}, 1},
    {"B2-A1", {2, 2, 1, 1}, 1},
    {"C1-A3", {3, 1, 1, 3}, 1},
    {"A1-A1", {1, 1, 1, 1}, 0},  // no step
    {"A1-B3", {1, 1, 2, 3}, 0},  // unequal steps
    {"A1-C1", {1, 1, 3, 1}, 0},
    {"A1-A3", {1, 1, 1, 3}, 0},
    // Only the destination is bounded.
    {"I1-H2", {9, 1, 8, 2}, 1},
    {"A0-B1", {1, 0, 2, 1}, 1},
    // A step of 8 is never tried.
    {"@0-H8", {0, 0, 8, 8}, 0},
    // The destination column 34 fails the bound of a move up.
    {"a1-b2", {33, 1, 34, 2}, 0},
    // A destination just past the edge the move goes toward, on each side.
    {"G7-I9", {7, 7, 9, 9}, 0},
    {"B2-@1", {2, 2, 0, 1}, 0},
    {"B2-A0", {2, 2, 1, 0}, 0},
    {"G1-H9", {7, 8, 8, 9}, 0},
    // A destination off the board on the side the move does not go toward.
    {"far below, moving up", {-100, -100, -99, -99}, 1},
    {"far above, moving down", {100, 100, 99, 99}, 1},
    {"far above, moving up", {100, 100, 101, 101}, 0},
};

class ControllaMossaCasi : public testing::TestWithParam<CasoMossa> {};

TEST_P(ControllaMossaCasi, ComeLaTabella) {
  EXPECT_EQ(ControllaMossa(GetParam().M), GetParam().valida);
  EXPECT_EQ(oracolo::ControllaMossa(GetParam().M), GetParam().valida);
}

INSTANTIATE_TEST_SUITE_P(Casi, ControllaMossaCasi, testing::ValuesIn(CASI_MOSSA));

// Every pair of board squares against the rule stated on its own: equal
// column and row distances of 1 to 7.
TEST(ControllaMossa, OgniCoppiaDiCaselle) {
  int valide = 0;
  for (std::int16_t c1 = 1; c1 <= 8; ++c1) {
    for (std::int16_t r1 = 1; r1 <= 8; ++r1) {
      for (std::int16_t c2 = 1; c2 <= 8; ++c2) {
        for (std::int16_t r2 = 1; r2 <= 8; ++r2) {
          const int dc = std::abs(c2 - c1), dr = std::abs(r2 - r1);
          const int attesa = dc == dr && dc >= 1 && dc <= 7 ? 1 : 0;
          ASSERT_EQ(ControllaMossa({c1, r1, c2, r2}), attesa) << c1 << r1 << '-' << c2 << r2;
          valide += attesa;
        }
      }
    }
  }
  // Each square reaches the others on its diagonals: 560 moves in all.
  EXPECT_EQ(valide, 560);
}

// The closed form against the table, on a box that holds the board, starts
// and destinations off it on every side, and steps well past 7.
TEST(ControllaMossa, UgualeAllaTabellaInUnIntervallo) {
  for (std::int16_t c1 = -20; c1 <= 40; ++c1) {
    for (std::int16_t r1 = -20; r1 <= 40; ++r1) {
      for (std::int16_t c2 = -20; c2 <= 40; ++c2) {
        for (std::int16_t r2 = -20; r2 <= 40; ++r2) {
          const Mossa M{c1, r1, c2, r2};
          if (ControllaMossa(M) != oracolo::ControllaMossa(M)) {
            FAIL() << c1 << ' ' << r1 << ' ' << c2 << ' ' << r2;
          }
        }
      }
    }
  }
}

// Random records from the converters' whole range, and from the whole 16-bit
// range, with near-diagonal destinations mixed in so that valid moves occur.
TEST(ControllaMossa, UgualeAllaTabellaACaso) {
  for (std::uint32_t seme = 1; seme <= 20; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    std::uniform_int_distribution<int> colonna(-192, 63), riga(-176, 79), tutto(-32768, 32767), scarto(-9, 9);
    for (int k = 0; k < 50000; ++k) {
      const bool ampio = k % 4 == 0;
      const int c1 = ampio ? tutto(gen) : colonna(gen);
      const int r1 = ampio ? tutto(gen) : riga(gen);
      const int passo = scarto(gen);
      const bool vicino = k % 2 == 0;
      const int c2 = vicino ? std::clamp(c1 + passo, -32768, 32767) : (ampio ? tutto(gen) : colonna(gen));
      const int r2 =
          vicino ? std::clamp(r1 + (k % 3 == 0 ? -passo : passo), -32768, 32767) : (ampio ? tutto(gen) : riga(gen));
      const Mossa M{static_cast<std::int16_t>(c1), static_cast<std::int16_t>(r1), static_cast<std::int16_t>(c2),
                    static_cast<std::int16_t>(r2)};
      ASSERT_EQ(ControllaMossa(M), oracolo::ControllaMossa(M)) << c1 << ' ' << r1 << ' ' << c2 << ' ' << r2;
    }
  }
}

// Block sizes below a token, around the vector path's 64-byte runs and the
// four bytes it looks past them, and the default.
const std::size_t BLOCCHI[] = {
    1, 2, 3, 4, 5, 6, 7, 8, 11, 63, 64, 67, 68, 69, 70, 100, 131, 4096, LettoreBlocchi::BLOCCO_FILE};
const ScansioneBlocchi SCANSIONI[] = {ScansioneBlocchi::Vettoriale, ScansioneBlocchi::Scalare};

std::int64_t Conta(const std::string& nome, std::size_t blocco, ScansioneBlocchi scansione, unsigned fili = 1,
                   std::size_t parte = PARTE_MOSSE) {
  Mossa M{};
  return ContaMosseValide(M, nome, fili, blocco, parte, scansione);
}

using prova::FILI;

TEST(ContaMosseValide, CasiNoti) {
  struct Caso {
    const char* nome;
    std::string testo;
    std::int64_t valide;
  };
  const Caso casi[] = {
      {"vuoto", "", 0},
      {"solo spazi", " \t\n\v\f\r \r\n", 0},
      {"tre mosse", "A1-H8 A1-A1 C1-A3", 2},
      {"tre righe", "A1-H8\nA1-A1\nC1-A3\n", 2},
      {"ogni spazio separa", "A1-H8\tC1-A3\vB2-A1\fD4-E5\rD4-C3", 5},
      // Bytes that some locales call whitespace are ordinary characters here.
      {"non spazi",
       "A1-H8\x85"
       "C1-A3 A1-H8\xA0 B2-A1\x1C"
       "C1-A3",
       3},
      {"caratteri in coda", "A1-H8!! C1-A3xyz D4-E5.", 3},
      // One token of fourteen, never cut into A1-A1abcd and C1-A3.
      {"token lungo", "A1-A1abcdC1-A3 A1-H8" + std::string(1000, 'z'), 1},
      {"token corti", "A A1 A1- A1-H B2-A1", 1},
      // Lowercase columns are numbers past H: a move up fails its bound, a
      // move down does not.
      {"minuscole", "a1-b2 h8-a1 A1-B2", 2},
      {"separatore qualsiasi", "A1xH8 A1\0H8 A1\xFFH8"s, 3},
      {"NUL in un token", "A1-H8\0C1-A3 \0\0\0\0\0"s, 1},
      // Signed bytes: 0xC0 is column -128 and 0xC1 column -127, a move up.
      {"byte alti validi",
       "\xC0"
       "1-\xC1"
       "2",
       1},
      // 0x7F is column 63 and 0x80 column -192: no step of 1 across the wrap.
      {"byte alti oltre il giro",
       "\x7F"
       "1-\x80"
       "2 \x80"
       "1-\x7F"
       "2",
       0},
      {"fuori scacchiera", "I1-H2 A0-B1 @0-H8", 2},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const prova::FileTemporaneo f(c.testo);
    EXPECT_EQ(oracolo::ContaMosseValide(c.testo), c.valide);
    for (const std::size_t blocco : BLOCCHI) {
      for (const ScansioneBlocchi s : SCANSIONI) {
        SCOPED_TRACE(blocco);
        EXPECT_EQ(Conta(f.nome(), blocco, s), c.valide);
      }
    }
  }
}

// A token that fills one block exactly, starting on a block edge, and a file
// that ends inside its last token.
TEST(ContaMosseValide, TokenLungoQuantoUnBlocco) {
  for (const std::size_t blocco : BLOCCHI) {
    if (blocco > 4096) continue;
    SCOPED_TRACE(blocco);
    std::string token = std::string("A1-H8").substr(0, blocco);
    token.resize(blocco, '+');
    const prova::FileTemporaneo f(token + std::string(blocco, ' ') + token);
    const std::int64_t attese = blocco >= 5 ? 2 : 0;
    for (const ScansioneBlocchi s : SCANSIONI) EXPECT_EQ(Conta(f.nome(), blocco, s), attese);
  }
}

// Calls verifica(nome, attese, grande) on `semi` random move files, each with
// the literal count of its moves; every tenth file is large, and spans many
// blocks and parts of every size.
template <class Verifica>
void SuFileACaso(std::uint32_t semi, const Verifica& verifica) {
  for (std::uint32_t seme = 1; seme <= semi; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    const bool grande = seme % 10 == 0;
    const std::string testo = prova::FileDiMosse(gen, grande ? 300000 : 3000);
    const prova::FileTemporaneo f(testo);
    verifica(f.nome(), oracolo::ContaMosseValide(testo), grande);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(ContaMosseValide, UgualeAlConteggioLetterale) {
  SuFileACaso(60, [](const std::string& nome, std::int64_t attese, bool grande) {
    for (const std::size_t blocco : BLOCCHI) {
      // The tiniest blocks are skipped on large files only to keep the test quick.
      if (grande && blocco < 63) continue;
      for (const ScansioneBlocchi s : SCANSIONI) {
        SCOPED_TRACE(blocco);
        ASSERT_EQ(Conta(nome, blocco, s), attese);
      }
    }
  });
}

// A regular file counted in parts of every awkward size, on every thread
// count: a move is counted by the part it starts in, whatever part its
// other bytes fall in, and a token that starts before a part is never
// counted by it.
TEST(ContaMosseValide, APartiComeInUnPasso) {
  SuFileACaso(40, [](const std::string& nome, std::int64_t attese, bool grande) {
    for (const std::size_t parte : {1, 2, 3, 4, 5, 6, 7, 11, 64, 67, 68, 100, 1000}) {
      // The tiniest parts are skipped on large files only to keep the test quick.
      if (grande && parte < 64) continue;
      for (const unsigned fili : FILI) {
        SCOPED_TRACE(testing::Message() << "parte " << parte << ", " << fili << " fili");
        const std::size_t blocco = std::vector<std::size_t>{3, 64, 70, 4096}[(parte + fili) % 4];
        ASSERT_EQ(Conta(nome, blocco, SCANSIONI[fili % 2], fili, parte), attese);
      }
    }
  });
}

// The table's messages for a file that does not exist and for a folder,
// naming the file that the routine is given.
TEST(ContaMosseValide, FileCheNonSiPuoLeggere) {
  const std::pair<std::string, std::string> casi[] = {
      {"/nonesiste/mosse.txt", "file inesistente"},
      {"/", "cartella"},
  };
  for (const auto& [nome, riga] : casi) {
    SCOPED_TRACE(nome);
    const prova::Atteso atteso = tabella::AttesoPer(tabella::Mirtalo(), riga, nome);
    Mossa M{};
    try {
      ContaMosseValide(M, nome);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.status(), atteso.status);
      EXPECT_EQ(f.message(), atteso.err);
    }
  }
}

}  // namespace
