#include "orvelo-sol.hpp"

#include <array>
#include <charconv>

#include "common.hpp"

namespace orvelo {

using namespace comune;

std::string TestoUso(std::string_view comando) {
  return NomeVisibile(comando) + " nomefile\nnomefile: file contenente le coordinate\n";
}

std::string InterpretaLineaComando(std::span<const char* const> argv, std::string_view programma) {
  if (argv.size() != 2) {
    const std::string_view comando = argv.empty() ? programma : argv[0];
    throw Failure(EXIT_COMMANDLINE, std::string(comune::messaggi::LINEA_COMANDO) + TestoUso(comando));
  }
  return CopiaNome(argv[1], EXIT_COMMANDLINE);
}

std::string DistanzaPercorsa(double Dist) {
  // Fixed notation with three decimals, exactly as "%.3f" prints it in the C
  // locale; room for the 309 digits of the largest double.
  std::array<char, 400> cifre{};
  char* const fine = std::to_chars(cifre.data(), cifre.data() + cifre.size(), Dist, std::chars_format::fixed, 3).ptr;
  return "Distanza percorsa: " + std::string(cifre.data(), fine);
}

std::string Resoconto(double Dist) { return DistanzaPercorsa(Dist) + "\n"; }

}  // namespace orvelo
