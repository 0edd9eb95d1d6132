// The square-pairs program's command line.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace trabelle {

// The two list files' names, in command-line order.
struct NomiFile {
  std::string NomeFile1;
  std::string NomeFile2;
};

// The two names, the only arguments; a wrong command line fails with the
// message and the usage text.
NomiFile InterpretaLineaComando(std::span<const char* const> argv);

// The usage text for the invocation name `comando`, shown as file names
// are, its control characters escaped.
std::string TestoUso(std::string_view comando);

}  // namespace trabelle
