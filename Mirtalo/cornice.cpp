/*
 * Turns the command line into a file name and the move count into report text.
 */
#include "cornice.hpp"

namespace mirtalo {

using namespace comune;

std::string InterpretaLineaComando(std::span<const char* const> argv) {
  // The program's own name counts too, so one argument makes 2; checking first keeps argv[1] in
  // range.
  if (argv.size() != 2) throw Failure(EXIT_COMMANDLINE_MIRTALO, std::string(comune::messaggi::LINEA_COMANDO));
  return CopiaNome(argv[1], EXIT_COMMANDLINE_MIRTALO);
}

std::string Resoconto(std::int64_t risultato) { return "\n\n Le mosse valide sono: " + std::to_string(risultato); }

}  // namespace mirtalo
