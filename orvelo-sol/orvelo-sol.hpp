// The tour-length program's command line and report.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvelo {

// The point file's name, the one argument; a wrong command line fails with
// the message and the usage text. The usage text names the program as it was
// invoked, or `programma` when argv holds not even an invocation name.
std::string InterpretaLineaComando(std::span<const char* const> argv, std::string_view programma = "orvelo-sol");

// The usage text for the invocation name `comando`, shown as file names
// are, its control characters escaped.
std::string TestoUso(std::string_view comando);

// The report of a tour of length `Dist`, with three decimals and a point as
// the decimal separator: DistanzaPercorsa and a line break.
std::string Resoconto(double Dist);

// The report's text without its line break, as a picture's caption.
std::string DistanzaPercorsa(double Dist);

}  // namespace orvelo
