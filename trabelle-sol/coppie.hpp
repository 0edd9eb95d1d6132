// The square-pair report: every pair (a, b) with a from the first list, b
// from the second and b = a * a, in the order of a nested loop over the
// first list, then the second.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "common.hpp"
#include "vint.hpp"

namespace trabelle {

// Where the pair report goes, in pieces of at most the buffer's size.
using Destinazione = std::function<void(std::string_view)>;

inline constexpr std::size_t BUFFER_SCRITTURA = std::size_t{256} << 10;

// Every pair "(a,b) " with a = V1[i1], b = V2[i2] and b = a * a exactly, i1
// outermost, i2 inside, each followed by one blank and nothing at the end.
// The text is composed in blocks of `capacita` bytes (raised to room for the
// longest pair) on up to `fili` threads, and handed to `scrivi` in order, in
// pieces no larger than that, from one thread at a time; the pieces are the
// same on any number of threads.
void StampaTrabelle(const comune::vint& V1, const comune::vint& V2, unsigned fili,
                    const Destinazione& scrivi = comune::Scrivi, std::size_t capacita = BUFFER_SCRITTURA);

}  // namespace trabelle
