// Runs a built program in a fresh working directory of its own and collects
// both output streams and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace prova {

// Where the program's standard output goes.
enum class Uscita { Cattura, DispositivoPieno, Chiusa };

struct Invocazione {
  std::vector<std::string> argomenti;                       // argv[1], argv[2], ...
  std::vector<std::pair<std::string, std::string>> file;    // made in the working directory
  std::vector<std::string> cartelle;                        // directories made there too
  std::optional<std::string> ingresso;                      // standard input, through a pipe
  Uscita uscita = Uscita::Cattura;
};

struct Esito {
  std::string out;
  std::string err;
  int status = 0;  // the exit status, or 128 + the signal that ended the program
};

// Starts `programma` with argv[0] = `nome` and waits for it.
Esito Lancia(const std::string& programma, const std::string& nome, const Invocazione& inv);

// One row of an end-to-end table.
struct Caso {
  std::string nome;
  Invocazione inv;
  std::string out;
  std::string err;
  int status = 0;
};

inline void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// A row's name as a parameterised test's name.
std::string NomeCaso(const testing::TestParamInfo<Caso>& info);

}  // namespace prova
