// How one run of the learner's program on a case is judged, and the line
// that says so.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "casi.hpp"
#include "esecuzione.hpp"
#include "riduzione.hpp"

namespace verifica {

// The count that `out` reports when it is, byte for byte, the frame's report
// of that count; nothing for any other text, however close (a line break
// after it, a leading zero, a stray line before it).
std::optional<std::int64_t> ConteggioRiportato(std::string_view out);

// How much of a stream or a file a line shows.
inline constexpr std::size_t MOSTRATI = 200;

// `testo` between double quotes, readable on one line: line breaks, tabs and
// the other control bytes, bytes from 127 upward, quotes and backslashes are
// escaped as in a C string literal. Past MOSTRATI bytes it is cut, and when
// `totale` (the bytes there were in all) exceeds what is shown, the text
// says how many there were.
std::string Leggibile(std::string_view testo, std::uint64_t totale);
std::string Leggibile(std::string_view testo);

// What went wrong in a run, when it is not a clean report: a program killed
// at the limit, ended by a signal, ended with a status other than 0, that
// printed something other than the report, printed the report with other
// text before or after it, or wrote on standard error; with what it printed.
std::optional<std::string> Difetto(const Esecuzione& e, std::chrono::milliseconds limite);

struct Giudizio {
  bool superato = false;
  std::string testo;                     // "superato", the counts, or the fault
  std::optional<std::int64_t> ottenuto;  // the count, when the run gave one and it is wrong
};

// A run judged against the expected count.
Giudizio Giudica(std::int64_t atteso, const Esecuzione& e, std::chrono::milliseconds limite);

// A case's line: its name, its description and its outcome; a failed case
// also shows its file, for the learner to try again by hand.
std::string Riga(const Caso& caso, const Giudizio& giudizio);

// "atteso 3, ottenuto 2".
std::string Conteggi(std::int64_t atteso, std::int64_t ottenuto);

// The line under a failed case's line: the smallest text found on which the
// counts differ, how many words it holds, the word itself when it is one,
// and both counts on it.
std::string RigaRidotta(const Riduzione& riduzione, std::int64_t atteso, std::int64_t ottenuto);

// The last line: how many cases passed out of how many.
std::string Riepilogo(std::size_t superati, std::size_t casi);

}  // namespace verifica
