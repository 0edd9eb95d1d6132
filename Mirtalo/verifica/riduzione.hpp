// The smallest input on which two counts still differ, cut out of a failed
// case's file word by word.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verifica {

// What the cutting of one case may spend, the search of its prefix and the
// word-by-word reduction together, apart from the runs' own limit. The
// deadline keeps a slow routine from holding the learner up; the number of
// trials, each a run of both programs, stops the same search at the same
// place on every machine: a mistake tied to a place in the file leaves
// hundreds of words that cannot go, and telling each of them costs a trial.
// Both are far beyond what any other mistake needs.
inline constexpr std::chrono::seconds TEMPO_RIDUZIONE{30};
inline constexpr std::size_t PROVE_RIDUZIONE = 500;

// What stopped a cutting before it was done.
enum class Arresto {
  Nessuno,  // it was done
  Tempo,    // the deadline
  Prove     // the number of trials
};

// The trials and the time left to a cutting.
class Risorse {
 public:
  Risorse(std::size_t prove, std::chrono::steady_clock::time_point scadenza) : prove_(prove), scadenza_(scadenza) {}
  // Whether one more trial may start, counting it when it may. Once one is
  // refused, every later one is, for the same reason.
  bool Prova();
  [[nodiscard]] Arresto arresto() const { return arresto_; }

 private:
  std::size_t prove_;
  std::chrono::steady_clock::time_point scadenza_;
  Arresto arresto_ = Arresto::Nessuno;
};

// The two counts on one text: the solution build's and the exercise build's.
struct Confronto {
  std::int64_t atteso = 0;
  std::int64_t ottenuto = 0;
};

// Both counts on a text; nothing when the exercise build gives no count on
// it, as when it crashes.
using Confronta = std::function<std::optional<Confronto>(std::string_view)>;

// Whether the two counts differ on a text; false for a text on which the
// question has no answer, such as a run that crashes.
using Disaccordo = std::function<bool(std::string_view)>;

// `testo`, on which `disaccordo` holds, cut into words, each with the
// whitespace after it (and the whitespace before the first on its own),
// and cut down to a part on which it still holds: halves, then quarters
// and the rest without each, and so on down to single words, until no
// word can be taken away. Each call of `disaccordo` is a trial of
// `risorse`: the smallest text found when they run out is the result.
std::string Riduci(std::string_view testo, const Disaccordo& disaccordo, Risorse& risorse);

// `testo` as the pieces that the cutting keeps or drops: each word with the
// whitespace after it, and the whitespace before the first word, if any, as
// a piece of its own. Joined in order, they are `testo`.
std::vector<std::string_view> Pezzi(std::string_view testo);

// The words of a text: runs of bytes that are not whitespace in the C locale.
std::size_t Parole(std::string_view testo);

// The first word of `testo` from byte `da` on, without the whitespace
// around it; empty when there is none.
std::string_view Parola(std::string_view testo, std::size_t da);

}  // namespace verifica
