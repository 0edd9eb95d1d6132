// Where the block reader says a file ends: a whole file and a range of one
// end cleanly where the file has every byte that they announce (its size
// when it was opened, the range's end), and with a read error where it ends
// before, since it has shrunk; the conversions in parts of a file that ends
// before their range, as a file cut short after its cut was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "conversioni-in-parti.hpp"
#include "esito.hpp"
#include "file_temporaneo.hpp"
#include "lettore-blocchi.hpp"
#include "testi.hpp"

namespace {

using namespace comune;

// The bytes that the reader gives, to its end.
std::string Tutto(LettoreBlocchi& in) {
  std::string letti;
  while (in.Ricarica()) letti.append(in.p, in.e);
  return letti;
}

const std::size_t BLOCCHI[] = {1, 7, 4096};

// A file of 100 bytes, its size taken to be `dichiarata`: read to its end
// whatever the size says below its bytes, and a read error when the size
// says more than there is.
TEST(LettoreBlocchi, FineDiUnFile) {
  const std::string testo = prova::Ripeti("0123456789", 10);
  const prova::FileTemporaneo f(testo);
  const std::string errore = "2 Errore nella lettura del file " + f.nome() + "!\n";
  struct Caso {
    std::optional<std::uint64_t> dichiarata;
    bool accorciato;
  };
  const Caso casi[] = {{std::nullopt, false}, {0, false},  {1, false},  {99, false},
                       {100, false},          {101, true}, {1000, true}};
  for (const Caso& c : casi) {
    for (const std::size_t blocco : BLOCCHI) {
      SCOPED_TRACE(testing::Message() << "dichiarata " << c.dichiarata.value_or(0) << ", blocco " << blocco);
      LettoreBlocchi in(f.nome(), blocco, c.dichiarata);
      EXPECT_EQ(prova::Esito([&] { return Tutto(in); }), c.accorciato ? errore : testo);
    }
  }
}

// Ranges of the same file from a reader of its own: every byte they hold,
// and an error, not an end, when the file ends before the range does.
TEST(LettoreBlocchi, FineDiUnIntervallo) {
  const std::string testo = prova::Ripeti("0123456789", 10);
  const prova::FileTemporaneo f(testo);
  struct Caso {
    std::uint64_t da, a;
    bool errore;
  };
  const Caso casi[] = {
      {0, 100, false}, {0, 60, false},  {50, 100, false}, {100, 100, false}, {99, 100, false},
      {0, 101, true},  {99, 200, true}, {100, 101, true}, {150, 160, true},
  };
  const LettoreBlocchi file(f.nome());
  for (const Caso& c : casi) {
    for (const std::size_t blocco : BLOCCHI) {
      SCOPED_TRACE(testing::Message() << "[" << c.da << ", " << c.a << "), blocco " << blocco);
      std::vector<char> memoria(blocco);
      LettoreBlocchi in(file, c.da, c.a, memoria);
      const std::size_t da = std::min<std::size_t>(c.da, testo.size());
      EXPECT_EQ(Tutto(in), testo.substr(da, std::min<std::size_t>(c.a, testo.size()) - da));
      EXPECT_EQ(in.Errore(), c.errore);
    }
  }
}

// The conversions in parts of a file that ends before the range they are
// asked for, as when it is cut short after its cut was found: an error when
// a part that the outcome needs lies past the end, none when the values
// asked for, or a conversion that ends the reading, come before it.
TEST(ConversioniInParti, FileCheFinisceInAnticipo) {
  std::string numeri;
  for (int i = 1; i <= 40; ++i) numeri += std::to_string(i) + " ";
  constexpr std::size_t OGNI = std::numeric_limits<std::size_t>::max();
  struct Caso {
    const char* nome;
    std::string testo;
    std::size_t quanti;
    std::optional<EsitoInParti> atteso;  // none for a read error
  };
  const Caso casi[] = {
      {"una lista fino alla fine", numeri, OGNI, std::nullopt},
      {"i valori chiesti prima della fine", numeri, 25, EsitoInParti{25, Conversione::Valore}},
      {"l'ultimo valore chiesto, chiuso da uno spazio", numeri, 40, EsitoInParti{40, Conversione::Valore}},
      {"l'ultimo valore chiesto, chiuso dalla fine", numeri.substr(0, numeri.size() - 1), 40, std::nullopt},
      // 1 to 13, then x.
      {"una lettera prima della fine", numeri.substr(0, 30) + "x " + numeri.substr(30), OGNI,
       EsitoInParti{13, Conversione::NonIntero}},
  };
  for (const Caso& c : casi) {
    const prova::FileTemporaneo f(c.testo);
    for (const std::size_t parte : {3, 7, 64, 1000}) {
      for (const unsigned fili : prova::FILI) {
        SCOPED_TRACE(testing::Message() << c.nome << ", parte " << parte << ", " << fili << " fili");
        const LettoreBlocchi file(f.nome());
        std::vector<std::int32_t> valori(c.testo.size());
        const EsitoInParti esito = ConversioniInParti<Numero::Prefisso>(
            file, 0, c.testo.size() + 50, c.quanti, fili, 4096, parte, "V",
            [&](std::size_t primo, std::span<const std::int32_t> parti) {
              std::ranges::copy(parti, valori.begin() + static_cast<std::ptrdiff_t>(primo));
            });
        ASSERT_EQ(esito.errore, !c.atteso.has_value());
        if (!c.atteso) continue;
        EXPECT_EQ(esito.valori, c.atteso->valori);
        EXPECT_EQ(esito.fine, c.atteso->fine);
        for (std::size_t k = 0; k < esito.valori; ++k) ASSERT_EQ(valori[k], static_cast<std::int32_t>(k + 1));
      }
    }
  }
}

}  // namespace
