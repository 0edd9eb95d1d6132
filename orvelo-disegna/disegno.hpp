// The picture of a tour as an SVG 1.1 document: every point as a dot; the
// tour from point 1 to the last point visited as runs of legs coloured from
// its start to its end, with arrowheads that show its way; the leg back to
// point 1 dashed over everything; point 1 ringed and labelled; a text as the
// document's title and as the caption below the drawing, and beside it a
// legend of the colours and of the leg back. The dots and the line are the
// thinner the more points there are. The canvas and the scale are those of
// scala.hpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "punti.hpp"

namespace disegna {

// The document for the tour `ordine` through `punti`: the point numbers in
// tour order, each point once and point 1 first; at least one point.
// `didascalia` is written as it is: the caller gives a text without
// characters that XML escapes.
std::string Disegna(const orvelo::Punti& punti, std::span<const std::uint32_t> ordine, std::string_view didascalia);

}  // namespace disegna
