/*
 * Turns the argument vector into the two list names, or throws a Failure whose text ends with the
 * usage lines.
 */
#include "trabelle-sol.hpp"

#include "common.hpp"

namespace trabelle {

using namespace comune;

std::string TestoUso(std::string_view comando) {
  return NomeVisibile(comando) +
         " nomefile1 nomefile2\n"
         "nomefile1: file contenente la prima   lista di interi\n"
         "nomefile2: file contenente la seconda lista di interi\n";
}

NomiFile InterpretaLineaComando(std::span<const char* const> argv) {
  // The count includes the invocation name: two file names make 3.
  if (argv.size() != 3) {
    // With argc 0 there is no argv[0] to read.
    const std::string_view comando = argv.empty() ? "trabelle-sol" : argv[0];
    throw Failure(EXIT_COMMANDLINE, std::string(comune::messaggi::LINEA_COMANDO) + TestoUso(comando));
  }
  return {CopiaNome(argv[1], EXIT_COMMANDLINE), CopiaNome(argv[2], EXIT_COMMANDLINE)};
}

}  // namespace trabelle
