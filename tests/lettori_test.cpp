// What every reader of the set does with a regular file whose size, taken
// when it is opened, is not what it holds: the point reader, the list reader
// and the move counter alike. A file that holds more (nothing in its size, as
// the files of /proc say, or a part, as a file that grew after its size was
// taken) is read to its real end, in parts as far as the size goes and in
// sequence after that, with the outcome of one pass. A file that holds less
// has shrunk while it was read: it is a read error, unless every byte that
// the outcome needs lies before its end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "contenuti.hpp"
#include "esito.hpp"
#include "file_temporaneo.hpp"
#include "lettore-liste.hpp"
#include "lettore-punti.hpp"
#include "mirtalo-sol.hpp"
#include "oracoli.hpp"
#include "testi.hpp"

namespace {

using comune::LettoreBlocchi;

// A part larger than any file here: the one-pass reader.
constexpr std::size_t IN_UN_PASSO = std::size_t{1} << 30;

// A file's bytes, and how many of its first bytes one pass needs for its
// outcome: one more than there are when it needs to find the file's end.
struct Testo {
  std::string testo;
  std::uint64_t bisogno;
};

// A file whose outcome needs its end: a last number that the end closes,
// too few points, a list that runs to the end, any move file.
Testo FinoAllaFine(std::string testo) {
  const std::uint64_t bisogno = testo.size() + 1;
  return {std::move(testo), bisogno};
}

// A file whose outcome is settled at the first `segno`, its last byte
// included: the byte that closes the last number needed, or the one that
// makes a number no integer.
Testo Fino(std::string testo, const std::string& segno) {
  const std::uint64_t bisogno = testo.find(segno) + segno.size();
  return {std::move(testo), bisogno};
}

// A file that grows after it is opened: the bytes it holds by then, of its
// whole text.
struct Crescita {
  std::string testo;
  std::vector<std::size_t> prima;
};

struct Lettore {
  const char* nome;
  // What the reader makes of the file that `in` has open.
  std::string (*leggi)(LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte);
  // The outcome of the text as a literal algorithm gives it, where one does.
  std::optional<std::string> (*oracolo)(const std::string& testo, const std::string& nome);
  std::vector<Testo> (*testi)();
  std::vector<Crescita> (*crescite)();
};

void PrintTo(const Lettore& l, std::ostream* os) { *os << l.nome; }

std::string LeggiPunti(LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte) {
  return prova::Esito([&] {
    const orvelo::Punti punti = orvelo::CaricaPunti(in, fili, blocco, parte);
    return prova::Coppie(punti.x, punti.y);
  });
}

// The points, when the file holds as many pairs of whole tokens as its count
// says; the texts of the failures are the reader's own tests' to check.
std::optional<std::string> PuntiLetterali(const std::string& testo, const std::string& /*nome*/) {
  const oracolo::Interi letti = oracolo::LeggiInteri(testo, comune::Numero::Token);
  if (letti.valori.empty() || letti.valori[0] < 1) return std::nullopt;
  const auto n = static_cast<std::size_t>(letti.valori[0]);
  if (letti.valori.size() < 2 * n + 1) return std::nullopt;
  std::string punti;
  for (std::size_t k = 0; k < n; ++k) {
    punti += std::to_string(letti.valori[2 * k + 1]) + "," + std::to_string(letti.valori[2 * k + 2]) + " ";
  }
  return punti;
}

// The N-th pair, a fault, the end, a token glued, before and after the size.
std::vector<Testo> TestiDiPunti() {
  const std::string punti = prova::FileDiPunti(60);
  return {
      FinoAllaFine("2 0 0 3 4"),
      Fino("3\n0 0\n1 1.5\n2 2\n", "1."),
      Fino("2\n0 0\n3 7,5", "7,"),
      FinoAllaFine("5\n0 0\n1 1\n"),
      Fino(punti, "\n"),
      Fino(prova::FileDiPunti(60, 119, "1e9"), "1e"),
      Fino(prova::FileDiPunti(60, 100, "99999999999"), "99999999999 "),
      Fino(punti + "garbage" + std::string(70000, 'x'), "\n"),
      FinoAllaFine(punti.substr(0, 300)),
      Fino("60" + punti.substr(2) + std::string(5000, '7'), "\n"),
  };
}

std::vector<Crescita> CresciteDiPunti() {
  const std::string testo = prova::FileDiPunti(200);
  return {{testo, {0, 2, 100, testo.size() / 2, testo.size() - 1}}};
}

std::string LeggiLista(LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte) {
  return prova::Esito([&] { return prova::Valori(trabelle::CaricaVettoreInteri(in, fili, blocco, parte)); });
}

// One pass of the C library's conversions.
std::optional<std::string> ListaLetterale(const std::string& testo, const std::string& nome) {
  const oracolo::Interi letti = oracolo::LeggiInteri(testo);
  if (letti.fine == comune::Conversione::FuoriIntervallo) {
    return "4 Valore fuori dall'intervallo a 32 bit nel file " + nome + "!\n";
  }
  std::string valori;
  for (const std::int32_t v : letti.valori) valori += std::to_string(v) + " ";
  return valori;
}

// The end of the list, a value out of range and a long token, before and
// after the size.
std::vector<Testo> TestiDiListe() {
  std::string lunga;
  for (int i = 0; i < 300; ++i) lunga += std::to_string(i * 7919 % 1000 - 500) + (i % 9 == 0 ? "\n" : " ");
  return {
      FinoAllaFine("2 3 4"),
      Fino("3 7,5 2", ","),
      FinoAllaFine(lunga),
      Fino(lunga + "x 5 6", "x"),
      // Its digits are read to their end, whatever follows the tenth.
      FinoAllaFine(lunga + "2147483648"),
      FinoAllaFine(lunga + std::string(70000, '0') + "12"),
      Fino(lunga.substr(0, 700) + "99999999999 " + lunga, "99999999999 "),
  };
}

std::vector<Crescita> CresciteDiListe() {
  std::string testo;
  for (int i = 0; i < 2000; ++i) testo += std::to_string(i - 1000) + " ";
  return {{testo, {0, 3, 100, testo.size() / 2, testo.size() - 1}}};
}

std::string LeggiMosse(LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte) {
  return prova::Esito([&] {
    mirtalo::Mossa M{};
    const mirtalo::ScansioneBlocchi s =
        fili % 2 == 0 ? mirtalo::ScansioneBlocchi::Vettoriale : mirtalo::ScansioneBlocchi::Scalare;
    return std::to_string(mirtalo::ContaMosseValide(M, in, fili, blocco, parte, s));
  });
}

std::optional<std::string> MosseLetterali(const std::string& testo, const std::string& /*nome*/) {
  return std::to_string(oracolo::ContaMosseValide(testo));
}

// Random move files, every tenth large enough to span many parts. A count
// needs every byte.
std::vector<Testo> TestiDiMosse() {
  std::vector<Testo> testi;
  for (std::uint32_t seme = 1; seme <= 20; ++seme) {
    std::mt19937 gen(seme);
    testi.push_back(FinoAllaFine(prova::FileDiMosse(gen, seme % 10 == 0 ? 300000 : 3000)));
  }
  return testi;
}

std::vector<Crescita> CresciteDiMosse() {
  std::vector<Crescita> crescite;
  for (std::uint32_t seme = 1; seme <= 10; ++seme) {
    std::mt19937 gen(seme);
    std::string testo = prova::FileDiMosse(gen, seme % 2 == 0 ? 300000 : 3000);
    const std::size_t prima = std::uniform_int_distribution<std::size_t>(0, testo.size())(gen);
    crescite.push_back({std::move(testo), {prima}});
  }
  return crescite;
}

const Lettore LETTORI[] = {
    {"punti", LeggiPunti, PuntiLetterali, TestiDiPunti, CresciteDiPunti},
    {"liste", LeggiLista, ListaLetterale, TestiDiListe, CresciteDiListe},
    {"mosse", LeggiMosse, MosseLetterali, TestiDiMosse, CresciteDiMosse},
};

// The outcome of one pass over the file as it is, checked against the
// literal algorithm where there is one: what every other reading must give.
std::string InUnPasso(const Lettore& l, const std::string& nome, const std::string& testo) {
  LettoreBlocchi in(nome, LettoreBlocchi::BLOCCO_FILE);
  const std::string atteso = l.leggi(in, 1, LettoreBlocchi::BLOCCO_FILE, IN_UN_PASSO);
  if (const auto letterale = l.oracolo(testo, nome)) {
    EXPECT_EQ(atteso, *letterale);
  }
  return atteso;
}

std::string ErroreDiLettura(const std::string& nome) { return "2 Errore nella lettura del file " + nome + "!\n"; }

// Reads of 3 bytes, so that every part takes many, and of the usual sizes.
std::vector<std::size_t> Blocchi(std::size_t parte) {
  if (parte == 64) return {3};
  return {4096, LettoreBlocchi::BLOCCO_FILE};
}

class Lettori : public testing::TestWithParam<Lettore> {};

// The size that the file is taken to have, through the reader's seam: below
// the bytes, the file is read to its end; above them, the bytes it lost may
// have been anything, and the outcome stands only if it needs none of them.
TEST_P(Lettori, OltreLaDimensioneDichiarata) {
  for (const Testo& t : GetParam().testi()) {
    SCOPED_TRACE(t.testo.substr(0, 40));
    const prova::FileTemporaneo f(t.testo);
    const std::string atteso = InUnPasso(GetParam(), f.nome(), t.testo);
    const std::uint64_t vera = t.testo.size();
    for (const std::uint64_t dichiarata : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5}, vera / 3, vera / 2,
                                           vera - 1, vera, vera + 1, vera + 100, vera + (std::uint64_t{1} << 20)}) {
      const std::string previsto = dichiarata > vera && t.bisogno > vera ? ErroreDiLettura(f.nome()) : atteso;
      for (const std::size_t parte :
           {std::size_t{5}, std::size_t{7}, std::size_t{64}, std::size_t{1000}, IN_UN_PASSO}) {
        for (const std::size_t blocco : Blocchi(parte)) {
          for (const unsigned fili : {1U, 3U, 16U}) {
            SCOPED_TRACE(testing::Message() << "dichiarata " << dichiarata << ", parte " << parte << ", blocco "
                                            << blocco << ", " << fili << " fili");
            LettoreBlocchi in(f.nome(), blocco, dichiarata);
            ASSERT_EQ(GetParam().leggi(in, fili, blocco, parte), previsto);
          }
        }
      }
    }
  }
}

// A file cut short between its opening, when its size is taken, and its
// reading: at no byte, within the bytes that the outcome needs, just past
// them, and further on.
TEST_P(Lettori, FileCheSiAccorcia) {
  for (const Testo& t : GetParam().testi()) {
    SCOPED_TRACE(t.testo.substr(0, 40));
    const std::uint64_t vera = t.testo.size();
    for (const std::uint64_t resta :
         {std::uint64_t{0}, std::uint64_t{1}, t.bisogno - 1, t.bisogno, vera / 3, vera / 2, vera - 1}) {
      if (resta >= vera) continue;
      for (const std::size_t parte : {std::size_t{7}, std::size_t{64}, IN_UN_PASSO}) {
        for (const unsigned fili : {1U, 3U, 16U}) {
          SCOPED_TRACE(testing::Message() << resta << " byte rimasti, parte " << parte << ", " << fili << " fili");
          const prova::FileTemporaneo f(t.testo);
          const std::string previsto =
              resta >= t.bisogno ? InUnPasso(GetParam(), f.nome(), t.testo) : ErroreDiLettura(f.nome());
          const std::size_t blocco = Blocchi(parte).front();
          LettoreBlocchi in(f.nome(), blocco);
          std::filesystem::resize_file(f.nome(), resta);
          ASSERT_EQ(GetParam().leggi(in, fili, blocco, parte), previsto);
        }
      }
    }
  }
}

// A file that grows between the moment it is opened, when its size is
// taken, and its reading: what it holds when read is what counts.
TEST_P(Lettori, FileCheCresce) {
  for (const Crescita& c : GetParam().crescite()) {
    SCOPED_TRACE(c.testo.substr(0, 40));
    const std::string atteso = [&] {
      const prova::FileTemporaneo f(c.testo);
      return InUnPasso(GetParam(), f.nome(), c.testo);
    }();
    for (const std::size_t prima : c.prima) {
      for (const auto& [blocco, parte] : {std::pair<std::size_t, std::size_t>{64, 50}, {4096, 1000}}) {
        for (const unsigned fili : {1U, 4U}) {
          SCOPED_TRACE(testing::Message()
                       << prima << " byte prima, blocco " << blocco << ", parte " << parte << ", " << fili << " fili");
          const prova::FileTemporaneo f(c.testo.substr(0, prima));
          LettoreBlocchi in(f.nome(), blocco);
          f.Aggiungi(c.testo.substr(prima));
          ASSERT_EQ(GetParam().leggi(in, fili, blocco, parte), atteso);
        }
      }
    }
  }
}

// A file of /sys reports a page and holds a few bytes: it is read to its
// end, as a pipe is, never taken for a file that shrank. Its outcome is that
// of its bytes in a file of their own, but for the name.
TEST_P(Lettori, FileDiSys) {
  const std::string sys = "/sys/devices/system/cpu/online";
  const std::string testo = prova::LeggiFile(sys);
  std::error_code ec;
  const std::uintmax_t dichiarata = std::filesystem::file_size(sys, ec);
  if (ec || testo.empty() || dichiarata <= testo.size()) GTEST_SKIP() << sys << " non dichiara più di quanto contiene";
  const prova::FileTemporaneo f(testo);
  std::string atteso = InUnPasso(GetParam(), f.nome(), testo);
  if (const auto k = atteso.find(f.nome()); k != std::string::npos) atteso.replace(k, f.nome().size(), sys);
  for (const std::size_t parte : {std::size_t{1}, IN_UN_PASSO}) {
    SCOPED_TRACE(parte);
    LettoreBlocchi in(sys, 3);
    EXPECT_EQ(GetParam().leggi(in, 4, 3, parte), atteso);
  }
}

INSTANTIATE_TEST_SUITE_P(Tutti, Lettori, testing::ValuesIn(LETTORI),
                         [](const testing::TestParamInfo<Lettore>& l) { return std::string(l.param.nome); });

}  // namespace
