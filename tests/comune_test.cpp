// The shared frame in-process: how Esegui turns what a program throws into
// standard error and a status, how Alloca names a failed allocation, and
// how Scrivi passes output on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common.hpp"
#include "file_temporaneo.hpp"
#include "tabella.hpp"

namespace {

using namespace comune;

struct CasoEsegui {
  const char* nome;
  std::function<void()> programma;
  std::string err;
  int status;
};

void PrintTo(const CasoEsegui& c, std::ostream* os) { *os << c.nome; }

// A failure's message and status as the tables expect them of a program: a
// file that does not open, and the move counter's wrong command line.
std::vector<CasoEsegui> CasiEsegui() {
  const tabella::Riga& apertura = tabella::RigaDi(tabella::Orvelo(), "file inesistente");
  const prova::Atteso& linea = tabella::RigaDi(tabella::Mirtalo(), "nessun argomento").primo;
  return {
      {"successo", [] {}, "", 0},
      {"fallimento", [nome = apertura.inv.argomenti.at(0)] { throw comune::messaggi::Apertura(nome); },
       apertura.primo.err, apertura.primo.status},
      // An allocation that failed with no name of its own: the generic message, never a crash.
      {"allocazione senza nome", [] { throw std::bad_alloc(); }, "Memoria insufficiente!\n", 3},
      {"dimensione impossibile", [] { throw std::length_error("vector"); }, "Memoria insufficiente!\n", 3},
      {"fallimento di memoria", [] { throw comune::messaggi::Memoria("V"); }, "Memoria insufficiente per allocare V!\n",
       3},
      // Anything else is a fault of the program: said so, never a crash.
      {"eccezione inattesa", [] { throw std::runtime_error("guasto"); }, "Errore interno: guasto!\n", 70},
      // The move counter's own status for its command line passes through unchanged.
      {"stato negativo", [err = linea.err] { throw Failure(-1, err); }, linea.err, -1},
  };
}

class EseguiCasi : public testing::TestWithParam<CasoEsegui> {};

TEST_P(EseguiCasi, MessaggioEStato) {
  testing::internal::CaptureStderr();
  const int status = Esegui(GetParam().programma);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().err);
  EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Casi, EseguiCasi, testing::ValuesIn(CasiEsegui()));

// A vector asked for more than it can ever hold throws length_error, not
// bad_alloc: it is a failed allocation all the same.
TEST(Alloca, ChiedereTroppoEMemoriaInsufficiente) {
  try {
    (void)Alloca("V", [] { return std::vector<std::int32_t>(std::numeric_limits<std::size_t>::max()); });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), 3);
    EXPECT_EQ(f.message(), "Memoria insufficiente per allocare V!\n");
  }
}

// Standard output sent elsewhere for as long as the object lives: to the file
// `nome`, or nowhere (descriptor 1 closed) without one.
class UscitaDeviata {
 public:
  explicit UscitaDeviata(const std::optional<std::string>& nome) : salvata_(::dup(1)) {
    (void)std::fflush(stdout);
    if (nome) {
      const int fd = ::open(nome->c_str(), O_WRONLY);
      ::dup2(fd, 1);
      ::close(fd);
    } else {
      ::close(1);
    }
  }
  UscitaDeviata(const UscitaDeviata&) = delete;
  UscitaDeviata& operator=(const UscitaDeviata&) = delete;
  ~UscitaDeviata() {
    (void)std::fflush(stdout);
    std::clearerr(stdout);
    ::dup2(salvata_, 1);
    ::close(salvata_);
  }

 private:
  int salvata_;
};

std::string Leggi(const std::string& nome) {
  std::ifstream in(nome, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pieces below and above the size that goes straight to the descriptor,
// mixed: they reach the file whole and in their order.
TEST(Scrivi, PezziPiccoliEGrandiInOrdine) {
  std::vector<std::string> pezzi;
  for (const std::size_t n : {std::size_t{1}, SCRITTURA_DIRETTA, std::size_t{7}, SCRITTURA_DIRETTA - 1,
                              3 * SCRITTURA_DIRETTA + 5, std::size_t{2}}) {
    std::string p(n, ' ');
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<char>('a' + (pezzi.size() * 7 + i) % 26);
    pezzi.push_back(std::move(p));
  }
  const prova::FileTemporaneo file("");
  std::string atteso;
  {
    const UscitaDeviata deviata(file.nome());
    for (const std::string& p : pezzi) {
      Scrivi(p);
      atteso += p;
    }
  }
  EXPECT_EQ(Leggi(file.nome()), atteso);
}

// A piece that cannot be written fails at once, with the message: one that
// goes straight to the descriptor, and one that stdio cannot hold in its
// buffer and writes on the spot.
TEST(Scrivi, PezzoCheNonSiScriveEUnErrore) {
  for (const std::size_t n : {2 * SCRITTURA_DIRETTA, SCRITTURA_DIRETTA - 1}) {
    for (const std::optional<std::string>& dove :
         {std::optional<std::string>("/dev/full"), std::optional<std::string>()}) {
      SCOPED_TRACE(testing::Message() << n << " byte, " << dove.value_or("descrittore chiuso"));
      std::optional<Failure> errore;
      {
        const UscitaDeviata deviata(dove);
        try {
          Scrivi(std::string(n, 'x'));
        } catch (const Failure& f) {
          errore = f;
        }
      }
      ASSERT_TRUE(errore.has_value());
      EXPECT_EQ(errore->status(), 2);
      EXPECT_EQ(errore->message(), tabella::SCRITTURA);
    }
  }
}

}  // namespace
