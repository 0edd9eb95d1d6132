// The same bytes from a regular file, a FIFO and a pipe (/dev/stdin) give
// the same output, message and status, for every reader: a regular file is
// read in parts on several threads, the others in one pass. Each row runs
// all three ways; through the pipe the messages name /dev/stdin.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "processo.hpp"

namespace {

enum class Via { File, Fifo, Tubo };

struct Riga {
  std::string nome;
  const char* programma;
  const char* invocato;
  std::vector<std::string> argomenti;  // F.txt stands for the file under test
  std::vector<std::pair<std::string, std::string>> altri;
  std::string contenuto;  // of F.txt
  std::string out;
  std::string err;
  int status = 0;
};

void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

std::string Sostituisci(std::string testo, const std::string& da, const std::string& a) {
  for (std::size_t p = 0; (p = testo.find(da, p)) != std::string::npos; p += a.size()) testo.replace(p, da.size(), a);
  return testo;
}

std::string Ripeti(const std::string& s, std::size_t volte) {
  std::string r;
  r.reserve(s.size() * volte);
  for (std::size_t i = 0; i < volte; ++i) r += s;
  return r;
}

// Points (0, 0), (1, 0), ..., (n - 1, 0): the tour goes out along the line
// and back, 2 (n - 1) long. Point k's y is `y` when k is `guasto`.
std::string Retta(int n, int guasto = 0, const std::string& y = "0") {
  std::string testo = std::to_string(n) + "\n";
  for (int k = 1; k <= n; ++k) testo += std::to_string(k - 1) + " " + (k == guasto ? y : "0") + "\n";
  return testo;
}

const char* const ORVELO = PROGRAMMA_ORVELO_SOL;
const char* const TRABELLE = PROGRAMMA_TRABELLE_SOL;
const char* const MIRTALO = PROGRAMMA_MIRTALO_SOL;

// Long enough that a regular file is read in several parts.
const std::string MEGA_ZERI(std::size_t{2} << 20, '0');

Riga Punti(std::string nome, std::string contenuto, std::string out, std::string err, int status) {
  return {std::move(nome),      ORVELO,         "orvelo-sol",   {"F.txt"}, {},
          std::move(contenuto), std::move(out), std::move(err), status};
}

Riga Liste(std::string nome, std::string prima, std::string out, std::string err = "", int status = 0) {
  return {
      std::move(nome), TRABELLE,       "trabelle-sol", {"F.txt", "Q.txt"}, {{"Q.txt", "4 9 16 0 1"}}, std::move(prima),
      std::move(out),  std::move(err), status};
}

Riga Mosse(std::string nome, std::string contenuto, std::string out) {
  return {std::move(nome), MIRTALO, "mirtalo-sol", {"F.txt"}, {}, std::move(contenuto), std::move(out), "", 0};
}

const Riga RIGHE[] = {
    Punti("punti validi", "2\n0 0\n3 4\n", "Distanza percorsa: 10.000\n", "", 0),
    Punti("file vuoto", "", "", "Il file F.txt non inizia con il numero dei punti!\n", 4),
    Punti("conteggio zero", "0 1 2", "", "Il numero dei punti nel file F.txt è minore di 1!\n", 4),
    Punti("conteggio fuori intervallo", "99999999999 1 2", "",
          "Numero dei punti fuori dall'intervallo a 32 bit nel file F.txt!\n", 4),
    Punti("coppie mancanti", "3\n0 0\n1 1\n", "", "Il file F.txt contiene meno dei 3 punti dichiarati!\n", 4),
    // A count far beyond what the file holds: the first fault is still the
    // one reported, not the shortage the file's size announces.
    Punti("conteggio enorme e punto di NUL", "300000000\n0 0\n" + std::string(64, '\0'), "",
          "Coordinata non intera al punto 2 del file F.txt!\n", 4),
    Punti("conteggio enorme e coordinata fuori intervallo", "1000000000\n0 0\n1 99999999999\n", "",
          "Coordinata fuori dall'intervallo a 32 bit al punto 2 del file F.txt!\n", 4),
    Punti("conteggio enorme e punti validi", "1000000000\n0 0\n1 1\n", "",
          "Il file F.txt contiene meno dei 1000000000 punti dichiarati!\n", 4),
    Punti("molti punti", Retta(200000), "Distanza percorsa: 399998.000\n", "", 0),
    Punti("molti punti e un difetto in mezzo", Retta(200000, 150000, "x"), "",
          "Coordinata non intera al punto 150000 del file F.txt!\n", 4),
    Punti("molti punti e un token lunghissimo", Retta(200000, 2, MEGA_ZERI), "Distanza percorsa: 399998.000\n", "", 0),
    Punti("cifre senza fine", Retta(200000, 3, Ripeti("9", std::size_t{2} << 20)), "",
          "Coordinata fuori dall'intervallo a 32 bit al punto 3 del file F.txt!\n", 4),
    // A coordinate glued to anything but whitespace is no integer, in a part
    // of its own or in one pass, in the middle or at the very end.
    Punti("coordinata incollata", "3\n0 0\n1 1.5\n2 2\n", "", "Coordinata non intera al punto 2 del file F.txt!\n", 4),
    Punti("molti punti e una virgola in mezzo", Retta(200000, 150000, "7,5"), "",
          "Coordinata non intera al punto 150000 del file F.txt!\n", 4),
    Punti("molti punti e un esponente in fondo", Retta(200000, 200000, "1e9"), "",
          "Coordinata non intera al punto 200000 del file F.txt!\n", 4),
    Punti("ultima coordinata alla fine del file", Retta(200000).substr(0, Retta(200000).size() - 1),
          "Distanza percorsa: 399998.000\n", "", 0),
    Punti("dopo l'ultima coppia", "2\n0 0\n3 4\n" + Ripeti("x", std::size_t{2} << 20), "Distanza percorsa: 10.000\n",
          "", 0),

    Liste("liste valide", "2 3 4", "(2,4) (3,9) (4,16) "),
    Liste("lista che finisce in un token", "3 4x 2", "(3,9) (4,16) "),
    Liste("lista che finisce in una virgola", "3 7,5 2", "(3,9) "),
    Liste("valore fuori intervallo", "1 2147483648", "", "Valore fuori dall'intervallo a 32 bit nel file F.txt!\n", 4),
    Liste("token lunghissimo", MEGA_ZERI + "2 1", "(2,4) (1,1) "),
    Liste("niente dopo la fine", "2 x 99999999999", "(2,4) "),
    {"seconda lista",
     TRABELLE,
     "trabelle-sol",
     {"P.txt", "F.txt"},
     {{"P.txt", "3 -4 0"}},
     "9 " + MEGA_ZERI + "16 7",
     "(3,9) (-4,16) ",
     "",
     0},

    Mosse("mosse", "A1-H8 A1-A1 C1-A3", "\n\n Le mosse valide sono: 2"),
    Mosse("mossa in un token lunghissimo", "C1-A3" + MEGA_ZERI + " A1-H8", "\n\n Le mosse valide sono: 2"),
    Mosse("nessuna mossa", "", "\n\n Le mosse valide sono: 0"),
};

class Ingressi : public testing::TestWithParam<std::tuple<Riga, Via>> {};

TEST_P(Ingressi, StessiByteStessoEsito) {
  const auto& [r, via] = GetParam();
  prova::Caso c{r.nome, {.argomenti = r.argomenti, .file = r.altri}, r.out, r.err, r.status};
  switch (via) {
    case Via::File:
      c.inv.file.emplace_back("F.txt", r.contenuto);
      break;
    case Via::Fifo:
      c.inv.fifo.emplace_back("F.txt", r.contenuto);
      break;
    case Via::Tubo:
      for (auto& a : c.inv.argomenti) a = Sostituisci(a, "F.txt", "/dev/stdin");
      c.inv.ingresso = r.contenuto;
      c.err = Sostituisci(c.err, "F.txt", "/dev/stdin");
      break;
  }
  prova::Verifica(r.programma, r.invocato, c);
}

std::string NomeRiga(const testing::TestParamInfo<std::tuple<Riga, Via>>& info) {
  const char* const vie[] = {"file", "fifo", "tubo"};
  std::string s;
  for (const char ch : std::get<0>(info.param).nome) s += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
  return s + "_" + vie[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Tabella, Ingressi,
                         testing::Combine(testing::ValuesIn(RIGHE), testing::Values(Via::File, Via::Fifo, Via::Tubo)),
                         NomeRiga);

}  // namespace
