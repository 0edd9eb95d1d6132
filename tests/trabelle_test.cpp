// The square-pairs routines in-process: the list reader across block edges,
// and the pair report against the literal nested loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "coppie.hpp"
#include "esito.hpp"
#include "file_temporaneo.hpp"
#include "lettore-liste.hpp"
#include "oracoli.hpp"
#include "tabella.hpp"
#include "testi.hpp"
#include "trabelle-sol.hpp"

namespace {

using namespace comune;
using namespace trabelle;

vint Vettore(const std::vector<std::int32_t>& valori) {
  vint v;
  for (const auto x : valori) v.push_back(x);
  return v;
}

using prova::FILI;

// The report as text, checking that no piece handed on is empty or larger
// than the buffer.
std::string Report(const vint& V1, const vint& V2, std::size_t capacita, unsigned fili = 1) {
  std::string testo;
  StampaTrabelle(
      V1, V2, fili,
      [&](std::string_view pezzo) {
        EXPECT_FALSE(pezzo.empty());
        EXPECT_LE(pezzo.size(), std::max<std::size_t>(capacita, 48));
        testo.append(pezzo);
      },
      capacita);
  return testo;
}

TEST(InterpretaLineaComando, DueNomi) {
  const char* const argv[] = {"t", "uno", "due"};
  const NomiFile nomi = InterpretaLineaComando(argv);
  EXPECT_EQ(nomi.NomeFile1, "uno");
  EXPECT_EQ(nomi.NomeFile2, "due");
}

// Without even an invocation name, the usage text still names the program,
// as the table's run without arguments shows it.
TEST(InterpretaLineaComando, SenzaArgv0) {
  const prova::Atteso& atteso = tabella::RigaDi(tabella::Trabelle(), "nessun argomento").primo;
  try {
    InterpretaLineaComando({});
    ADD_FAILURE() << "accepted an empty command line";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), atteso.status);
    EXPECT_EQ(f.message(), atteso.err);
  }
}

// What Esito gives for a file with a value outside 32 bits: the table's
// status and message for such a list, naming the file.
std::string FuoriIntervallo(const std::string& nome) {
  const prova::Atteso atteso = tabella::AttesoPer(tabella::Trabelle(), "valore fuori intervallo", nome);
  return std::to_string(atteso.status) + " " + atteso.err;
}

// What the reader makes of a file: its values, or the failure's status and
// text.
std::string Esito(const std::string& nome, std::size_t blocco, unsigned fili = 1, std::size_t parte = PARTE) {
  return prova::Esito([&] { return prova::Valori(CaricaVettoreInteri(nome, fili, blocco, parte)); });
}

// Numbers that straddle a block edge, a sign alone at the end of a block, a
// number exactly one block long (7 bytes), the list ending inside a token,
// files that end without a separator, and values outside 32 bits, which are
// refused whatever the block they fall in.
TEST(CaricaVettoreInteri, OgniDimensioneDiBlocco) {
  // No list: the value outside 32 bits refuses the file.
  const std::optional<std::string> fuori;
  const std::pair<std::string, std::optional<std::string>> casi[] = {
      {"  -12 0034\n+7\t-2147483648\n2147483647 5", "-12 34 7 -2147483648 2147483647 5 "},
      {"1234567 7654321 -123456", "1234567 7654321 -123456 "},
      {"4 9x 16", "4 9 "},
      {"4 9 x 16", "4 9 "},
      {"+5 010 0x10 3", "5 10 0 "},
      {"8 - 9", "8 "},
      {"8 -", "8 "},
      {"\n\n  \t", ""},
      {"", ""},
      {"00000000000000000000000000000042", "42 "},
      {"1 2147483648", fuori},
      {"-2147483649 1", fuori},
      {"3 123456789012345678901 4", fuori},
      {"2147483648x", fuori},
  };
  for (const auto& [contenuto, atteso] : casi) {
    SCOPED_TRACE(contenuto);
    const prova::FileTemporaneo f(contenuto);
    const std::string completo = atteso ? *atteso : FuoriIntervallo(f.nome());
    for (const std::size_t blocco : {1, 2, 3, 4, 5, 6, 7, 8, 11, 64, 4096}) {
      SCOPED_TRACE(blocco);
      EXPECT_EQ(Esito(f.nome(), blocco), completo);
    }
    // Read in parts of every size, on every thread count.
    for (std::size_t parte = 1; parte <= contenuto.size() + 1; ++parte) {
      for (const unsigned fili : FILI) {
        SCOPED_TRACE(testing::Message() << "parte " << parte << ", " << fili << " fili");
        EXPECT_EQ(Esito(f.nome(), 3, fili, parte), completo);
      }
    }
  }
}

// Random lists read in parts of a few bytes on every thread count give what
// one pass gives: numbers glued by signs, letters and numbers outside 32
// bits anywhere, the end of the list in any part.
TEST(CaricaVettoreInteri, APartiComeInUnPasso) {
  for (std::uint32_t seme = 1; seme <= 150; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    const auto dado = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    std::string testo;
    for (int i = dado(0, 60); i > 0; --i) {
      const int d = dado(0, 199);
      testo += d < 120 ? " " : (d < 150 ? "\n\t" : "");
      if (d % 5 == 0) testo += '-';
      if (d == 7) testo += '+';
      testo += d == 1 ? std::string("x") : d == 2 ? std::string("99999999999") : std::to_string(dado(0, 1 << 20));
    }
    const prova::FileTemporaneo f(testo);
    // One pass of the C library's conversions.
    const oracolo::Interi letti = oracolo::LeggiInteri(testo);
    std::string atteso = FuoriIntervallo(f.nome());
    if (letti.fine != Conversione::FuoriIntervallo) {
      atteso.clear();
      for (const std::int32_t v : letti.valori) atteso += std::to_string(v) + " ";
    }
    for (const std::size_t parte : {1, 2, 3, 5, 8, 13, 40}) {
      for (const unsigned fili : FILI) {
        SCOPED_TRACE(testing::Message() << "parte " << parte << ", " << fili << " fili");
        EXPECT_EQ(Esito(f.nome(), dado(0, 1) == 1 ? 3 : LettoreBlocchi::BLOCCO_FILE, fili, parte), atteso);
      }
    }
  }
}

TEST(StampaTrabelle, CasiNoti) {
  EXPECT_EQ(Report(Vettore({2, 3}), Vettore({4, 9, 4}), BUFFER_SCRITTURA), "(2,4) (2,4) (3,9) ");
  EXPECT_EQ(Report(Vettore({}), Vettore({0}), BUFFER_SCRITTURA), "");
  EXPECT_EQ(Report(Vettore({0}), Vettore({}), BUFFER_SCRITTURA), "");
  EXPECT_EQ(Report(Vettore({65536, 46341, std::numeric_limits<std::int32_t>::max()}), Vettore({0, -2147479015, 1}),
                   BUFFER_SCRITTURA),
            "");
  EXPECT_EQ(Report(Vettore({-46340}), Vettore({2147395600}), 1), "(-46340,2147395600) ");
}

// Long runs of one base across buffers of every awkward size: the smallest
// buffer, sizes that are not a multiple of the pair, and one whose last copy
// only just fits.
TEST(StampaTrabelle, RipetizioniAttraversoIBuffer) {
  const vint V1 = Vettore({1, -46340, 1, 7, -46340});
  vint V2;
  for (int i = 0; i < 997; ++i) V2.push_back(i % 3 == 0 ? 2147395600 : (i % 3 == 1 ? 1 : 49));
  const std::string atteso = oracolo::Trabelle(V1, V2);
  for (const std::size_t capacita : {0, 48, 49, 59, 60, 61, 119, 120, 1000, 4096, 1 << 20}) {
    for (const unsigned fili : FILI) {
      SCOPED_TRACE(testing::Message() << "capacita " << capacita << ", " << fili << " fili");
      EXPECT_EQ(Report(V1, V2, capacita, fili), atteso);
    }
  }
}

// Random lists from fixed seeds, drawn from small ranges so that repeats are
// many, with squares, negative values, wrapped squares and values beyond
// the largest root mixed into the second list.
TEST(StampaTrabelle, UgualeAlCicloAnnidato) {
  for (std::uint32_t seme = 1; seme <= 500; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    const auto lunghezza = [&](int massimo) { return std::uniform_int_distribution<int>(0, massimo)(gen); };
    const std::int32_t raggio = std::vector<std::int32_t>{0, 1, 3, 10, 300, 46341, 70000}[seme % 7];
    std::uniform_int_distribution<std::int32_t> base(-raggio, raggio);
    std::uniform_int_distribution<int> tipo(0, 4);
    std::uniform_int_distribution<std::int32_t> qualsiasi(std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());
    vint V1, V2;
    for (int n = lunghezza(seme % 5 == 0 ? 3 : 200); n > 0; --n) V1.push_back(base(gen));
    for (int n = lunghezza(seme % 5 == 1 ? 3 : 200); n > 0; --n) {
      const std::int64_t a = base(gen);
      switch (tipo(gen)) {
        case 0:
        case 1:
          // A true square when it fits 32 bits, else its 32-bit wrap.
          V2.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(a * a)));
          break;
        case 2:
          V2.push_back(static_cast<std::int32_t>(-a * a));
          break;
        case 3:
          V2.push_back(static_cast<std::int32_t>(a));
          break;
        default:
          V2.push_back(qualsiasi(gen));
      }
    }
    const std::size_t capacita = std::vector<std::size_t>{48, 100, 4096, BUFFER_SCRITTURA}[seme % 4];
    EXPECT_EQ(Report(V1, V2, capacita, FILI[seme % std::size(FILI)]), oracolo::Trabelle(V1, V2));
  }
}

}  // namespace
