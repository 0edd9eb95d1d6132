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
#include "prefisso.hpp"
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
// also shows where its file was left, `file`, and how it begins, for the
// learner to try again by hand.
std::string Riga(const Caso& caso, const Giudizio& giudizio, std::string_view file);

// "atteso 3, ottenuto 2".
std::string Conteggi(const Confronto& conteggi);

// The line under a wrong count's: the word on which the counts part, where
// it lies in the case's file, and both counts up to it and with it.
std::string RigaSeparazione(const Separazione& separazione, const Confronto& conteggi);

// The last line of a wrong count: the smallest text found on which the
// counts differ, how many words it holds, the word itself when it is one,
// what stopped the search if it was not done, both counts on the text, and
// where it was left, `file`.
std::string RigaRidotta(std::string_view ridotto, Arresto arresto, const Confronto& conteggi, std::string_view file);

// The last line: how many cases passed out of how many.
std::string Riepilogo(std::size_t superati, std::size_t casi);

}  // namespace verifica
