// One table per program of what its user sees: each row is what the user
// types and has in the working directory, then what the program prints on
// both streams and the status it ends with, literal bytes as the user sees
// them. Every test that runs a program reads its rows here: the end-to-end
// runner, the manual pages' test and the test of the same bytes through a
// file, a FIFO and a pipe. Where two programs share a command line and its
// messages (orvelo-sol and orvelo-disegna, the two builds of the move
// counter), a row has a column for each.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "processo.hpp"

namespace tabella {

struct Riga {
  std::string nome;
  prova::Invocazione inv;
  prova::Atteso primo;  // the table's first program
  // Its second, where the row runs it; a table of one program reads none.
  std::optional<prova::Atteso> secondo;
  // A file of the row, named on its command line, whose bytes the same row
  // also sends through a FIFO and through a pipe (/dev/stdin, which the
  // messages then name): empty when the row has none. First program only.
  std::string vie;
  // Whether the manual pages' test runs the row once for every allocation
  // that it makes, with that one failing; a row that succeeds, with names
  // longer than a short string so that copying them allocates too.
  bool allocazioni = false;
};

// An invocation that runs out of memory for real, with `memoria` bytes of
// address space beyond what the program has mapped when it starts: it must
// end with one of its page's memory messages, whichever (where several
// threads allocate at once, which one fails first varies).
struct Scarsita {
  std::string nome;
  prova::Invocazione inv;
  long memoria = 0;
  bool secondo = true;  // whether the table's second program runs it too
};

struct Tabella {
  std::string primo;    // the first program, as installed: argv[0] and its page's name
  std::string secondo;  // the second, if any
  std::vector<Riga> righe;
  std::vector<Scarsita> scarsita;
};

// The texts that rows of every table expect, and the inputs they share, named
// once. The tables are built when a test first asks for one, after every
// one of these.
inline const std::string LINEA = "Linea di comando errata!\n";
inline const std::string SCRITTURA = "Errore nella scrittura dei risultati!\n";
// A file name as long as a program accepts.
inline const std::string LUNGO(255, 'n');
// Long enough that a regular file is read in several parts.
inline const std::string MEGA_ZERI(std::size_t{2} << 20, '0');

// What a program prints when it fails: nothing on standard output, `err` on
// standard error, and `status`.
prova::Atteso Fallito(std::string err, int status);

// A row that every program of its table fails alike.
Riga Fallisce(std::string nome, prova::Invocazione inv, std::string err, int status);

// What a program that has a usage text prints for a wrong command line:
// LINEA, then the name it was invoked by and the rest of its usage text,
// `argomenti`.
std::string TestoUso(const std::string& comando, std::string_view argomenti);

// The invocation with the file its first argument names cut to 1000 bytes
// while the program reads it, once `dopo` reads of it have found it whole.
prova::Invocazione Accorciata(prova::Invocazione inv, int dopo);

const Tabella& Orvelo();    // orvelo-sol and orvelo-disegna
const Tabella& Trabelle();  // trabelle-sol
const Tabella& Mirtalo();   // mirtalo-sol and mirtalo
const Tabella& Verifica();  // verifica-mirtalo, the exercise's checker

// A row as one program runs it, for a parameterised test.
struct Voce {
  const Riga* riga;
  const prova::Atteso* atteso;
};
void PrintTo(const Voce& c, std::ostream* os);

// The rows of the first or of the second program.
std::vector<Voce> Casi(const Tabella& t, bool secondo);

// The row of `t` named `nome`, for a test that takes what a program prints
// from the table instead of writing it again; a name that the table lacks
// throws std::out_of_range.
const Riga& RigaDi(const Tabella& t, std::string_view nome);

// What the first program expects of row `riga`, its message naming `file`
// where the row names its first argument: the row's failure for a file
// that a test names on its own.
prova::Atteso AttesoPer(const Tabella& t, std::string_view riga, const std::string& file);

// A row's name as a test's name.
std::string NomeVoce(const testing::TestParamInfo<Voce>& info);

}  // namespace tabella
