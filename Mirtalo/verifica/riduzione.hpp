// The smallest input on which two counts still differ, cut out of a failed
// case's file word by word.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace verifica {

// How long the cutting of one case may take, apart from the runs' own
// limit: long enough for the largest case's file to come down to a few
// words, short enough that the learner is not kept waiting past it.
inline constexpr std::chrono::seconds TEMPO_RIDUZIONE{30};

// Whether the two counts differ on a text; false for a text on which the
// question has no answer, such as a run that crashes.
using Disaccordo = std::function<bool(std::string_view)>;

struct Riduzione {
  std::string testo;
  bool interrotta = false;  // the deadline stopped the cutting before it was done
};

// `testo`, on which `disaccordo` holds, cut into words, each with the
// whitespace after it (and the whitespace before the first on its own),
// and cut down to a part on which it still holds: halves, then quarters
// and the rest without each, and so on down to single words, until no
// word can be taken away. No call of `disaccordo` starts past `scadenza`:
// the smallest text found by then is the result.
Riduzione Riduci(std::string_view testo, const Disaccordo& disaccordo, std::chrono::steady_clock::time_point scadenza);

// The words of a text: runs of bytes that are not whitespace in the C locale.
std::size_t Parole(std::string_view testo);

}  // namespace verifica
