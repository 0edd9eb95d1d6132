// A failed case's file cut to a short prefix on which the counts still
// differ, and the word on which they part. A prefix keeps every byte where
// it was, so that a mistake tied to a place in the file (the end of a block
// the learner's routine reads) survives the cut, where dropping words
// would move it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "riduzione.hpp"

namespace verifica {

// The word on which the counts part: they agree (or the exercise build
// gives no count) on the prefix that ends before it, and differ on the one
// that ends with it.
struct Separazione {
  std::size_t parola = 0;  // its number in the file, from 1
  std::size_t byte = 0;    // how many bytes of the file come before it
  std::string mossa;       // the word itself
};

struct Prefisso {
  std::string testo;                       // the shortest prefix found on which the counts differ
  Confronto conteggi;                      // both counts on it
  std::optional<Separazione> separazione;  // its last word, when the search got that far
};

// `testo`, on which `confronta` gives the differing `sulTutto`, cut after a
// word and the whitespace after it (or after the whitespace before the first
// word). The prefixes of 0, 1, 2, 4, 8 ... words are tried until one
// differs, then the span between the last that agreed and it is halved: a
// word among hundreds of thousands is found in about forty runs, and it is
// the first on which the counts part whenever, once apart, they stay apart.
// Each call of `confronta` is a trial of `risorse`: when they run out, the
// shortest prefix found by then is the result, without a word.
Prefisso TagliaPrefisso(std::string_view testo, Confronto sulTutto, const Confronta& confronta, Risorse& risorse);

}  // namespace verifica
