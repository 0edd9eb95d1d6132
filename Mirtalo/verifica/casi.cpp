#include "casi.hpp"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

namespace verifica {
namespace {

// The large file's seed and size: about 2.4 MB, so that it spans many of
// the solution's 128 KiB reads and of a learner's stdio buffers.
constexpr std::uint32_t SEME = 20261222;
constexpr std::size_t MOSSE_CASUALI = 350000;

// Words judged as A1-A1, each with C1-A3 after k characters: a routine
// that reads a word k characters at a time, or any divisor of k, finds
// C1-A3 at the start of a piece. The 1000 z come first, so that the file's
// first bytes show every kind of long word.
std::string ParoleLunghe() {
  std::string testo = "A1-H8+\nC1-A3!!\nA1-A1abcdC1-A3\nB2-A1" + std::string(1000, 'z') + "\n";
  for (const std::size_t k : {6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 20, 31, 32, 63, 64, 100, 127, 128, 255, 256}) {
    testo += "A1-A1" + std::string(k - 5, 'z') + "C1-A3\n";
  }
  return testo;
}

}  // namespace

std::string MosseCasuali(std::uint32_t seme, std::size_t mosse) {
  // Raw draws taken modulo a small number: mt19937's sequence is fixed by the
  // language, the standard distributions' results are not, and the file must
  // be the same with every standard library.
  std::mt19937 generatore(seme);
  const auto tra = [&generatore](std::size_t n) { return static_cast<std::size_t>(generatore() % n); };
  const auto uno = [&tra](std::string_view scelte) { return scelte[tra(scelte.size())]; };
  // Letters and digits on the board most of the time; a character before A,
  // an I, lowercase letters, a 0 and a 9 for the squares off it. Blanks and
  // line breaks are the commonest whitespace, as in a file someone wrote.
  constexpr std::string_view COLONNE = "ABCDEFGHABCDEFGH@Iah";
  constexpr std::string_view RIGHE = "123456781234567809";
  constexpr std::string_view SPAZI = "   \n\n\t\v\f\r";
  constexpr std::string_view SEPARATORI = "-x:";

  std::string testo;
  testo.reserve(mosse * 8);
  for (std::size_t k = 0; k < mosse; ++k) {
    if (k > 0) {
      for (std::size_t n = 1 + tra(2); n > 0; --n) testo += uno(SPAZI);
    }
    const std::size_t tipo = tra(16);
    if (tipo == 0) {
      // Fewer than five characters: no move.
      for (std::size_t n = 1 + tra(4); n > 0; --n) testo += uno(COLONNE);
      continue;
    }
    const char c1 = uno(COLONNE);
    const char r1 = uno(RIGHE);
    char c2 = uno(COLONNE);
    char r2 = uno(RIGHE);
    if (tipo <= 8) {
      // A diagonal of 1 to 8 squares in one of the four directions, ending on
      // the board or off it; 8 is one square more than any valid move.
      const int passo = 1 + static_cast<int>(tra(8));
      c2 = static_cast<char>(c1 + (tra(2) == 0 ? passo : -passo));
      r2 = static_cast<char>(r1 + (tra(2) == 0 ? passo : -passo));
    }
    testo += c1;
    testo += r1;
    testo += uno(SEPARATORI);
    testo += c2;
    testo += r2;
    // Characters after the fifth, sometimes more than fit a 10-byte buffer.
    if (tipo == 15) {
      for (std::size_t n = 1 + tra(12); n > 0; --n) testo += uno(COLONNE);
    }
  }
  return testo;
}

namespace {

std::string CasualeGrande() { return MosseCasuali(SEME, MOSSE_CASUALI); }

// A case as the table writes it: its file literally, or made by `genera`
// where it is too large to write.
struct Voce {
  std::string_view nome;
  std::string_view descrizione;
  std::string_view contenuto;
  std::string (*genera)() = nullptr;
};

// The table, in the order the cases run.
constexpr auto TABELLA = std::to_array<Voce>({
    {"vuoto", "un file vuoto: nessuna mossa", ""},
    {"una-mossa", "una sola mossa valida, da A1 a H8", "A1-H8\n"},
    {"passo-zero", "mosse di 0 caselle, che restano dove sono: mai valide", "A1-A1\nD4-D4\nH8-H8\n"},
    {"passo-uno", "mosse di 1 casella nelle quattro direzioni diagonali", "D4-E5\nD4-E3\nD4-C3\nD4-C5\nA1-B2\nH8-G7\n"},
    {"passo-sette", "mosse di 7 caselle, da un angolo all'angolo opposto e ritorno", "A1-H8\nH8-A1\nA8-H1\nH1-A8\n"},
    // Every 8-square diagonal starts off the board, @ or I, 0 or 9; ?/-H8 is
    // 9 squares long, for a routine that sets no limit at all.
    {"passo-otto", "mosse di 8 e di 9 caselle, oltre il limite di 7: mai valide, accanto a mosse di 7 che valgono",
     "@0-H8\nA1-H8\nI9-A1\nH8-A1\n@9-H1\nA8-H1\nI0-A8\nH1-A8\n?/-H8\n"},
    // Only the destination is bounded: I1-H2 and A0-B1 start off the board
    // and count; @0-H8 ends on it but is 8 squares long.
    {"fuori-scacchiera", "destinazioni oltre il bordo, che non valgono, e partenze oltre il bordo, che valgono",
     "H8-I9\nA1-@0\nB7-D9\n@0-H8\nI1-H2\nA0-B1\n"},
    // Each axis is bounded on the side it goes toward: H5-I4 goes up in
    // column, past H, and down in row; the last two stay on the board. A
    // routine that bounds each axis by the other's direction counts all six.
    {"versi-opposti",
     "mosse che salgono in colonna e scendono in riga, o il contrario, con la destinazione oltre il bordo su uno dei "
     "due assi: non valgono, accanto ad altre che restano dentro e valgono",
     "H5-I4\nA4-@5\nD1-E0\nE8-D9\nG2-H1\nB7-A8\n"},
    {"non-diagonale", "mosse lungo una riga, lungo una colonna o con passi diversi: mai valide",
     "A1-A8\nA1-H1\nB1-C3\nD4-F5\nA1-B3\n"},
    // Before the NUL of byte-nul, so that a routine that wants a hyphen
    // there is first told this rule.
    {"terzo-carattere",
     "qualunque byte fra le due caselle di una mossa, lettere, cifre e segni compresi: il terzo carattere non si "
     "guarda",
     "A1xH8\nB2:A1\nC3.D4\nD4eE5\nE55F6\nF6\001G7\nG7\177H8\nH8\377G7\nA1-H8\n"},
    // a1-b2 ends on column 34, past the board; h8-a1 goes down from 40 to 33
    // and counts.
    {"maiuscole-minuscole", "colonne minuscole, lette come numeri fuori dalla scacchiera: la a vale 33",
     "a1-b2\nh8-a1\nA1-b2\nd4-E5\nB2-A1\n"},
    // Read as signed characters, 0xC0 (octal 300) is column -128 and row
    // -112. Read from 0 to 255, each of the first three moves counts the
    // other way.
    {"byte-alti",
     "byte da 0x80 in su, letti come caratteri con segno: colonne e righe negative, come prima della A e "
     "dell'1",
     "\3001-\3012\n\3012-\3001\nA\300-B\301\nA1-H8\351\n"},
    // A routine that ends its words at a NUL finds no move in the first
    // word and three in the second.
    {"byte-nul", "il byte NUL è un carattere come gli altri: dentro una parola e fra due mosse non separa",
     std::string_view("A1\0H8\nA1-H8\0B2-C3\0D4-E5\n", 24)},
    // A routine that reads each word into one buffer and looks at its 4th
    // and 5th characters anyway finds A1 there after C3, and counts C3-A1;
    // one that takes a word of four for a move finds A1-B2 after C3-B2.
    {"parole-corte", "parole di meno di cinque caratteri, che non sono mosse",
     "B2-A1\nC3\nA\nA1-\nD4-E\nC3-B2\nA1-B\nE5-D"},
    {"parole-lunghe", "parole di più di cinque caratteri: conta solo l'inizio, per lunga che sia la parola", "",
     ParoleLunghe},
    {"separatori",
     "ogni genere di spazio fra le mosse: spazio, tabulazione, a capo, tabulazione verticale, avanzamento di "
     "pagina, ritorno carrello",
     "A1-H8 C1-A3\tB2-A1\nD4-E5\vD4-C3\fH8-A1\rG7-F6\r\n \t\v\fE5-D4"},
    // Lines ended by \r\n, and a \r alone between two words: E is short,
    // and E\rF6-G7 is no move.
    {"ritorno-carrello", "ritorni carrello, da soli o prima di un a capo: separano le mosse come ogni altro spazio",
     "A1-H8\r\nB2-A1\rC3-D4\r\n\r\nE\rF6-G7"},
    {"casuale-grande", "un file grande di mosse casuali, valide e non, tratte da un seme fisso", "", CasualeGrande},
});

}  // namespace

std::vector<Caso> CasiEsercizio() {
  std::vector<Caso> casi(TABELLA.size());
  std::ranges::transform(TABELLA, casi.begin(), [](const Voce& v) {
    return Caso{std::string(v.nome), std::string(v.descrizione),
                v.genera != nullptr ? v.genera() : std::string(v.contenuto)};
  });
  return casi;
}

}  // namespace verifica
