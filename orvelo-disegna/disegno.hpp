// The picture of a tour as an SVG 1.1 document: every point as a dot, the
// tour as one polyline from point 1 through every point and back, the leg
// back to point 1 dashed over it, point 1 ringed and labelled, and a text as
// the document's title and as the caption below the drawing. The canvas and
// the scale are those of scala.hpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "punti.hpp"

namespace disegna {

using namespace orvelo;

// The document for the tour `ordine` through `punti`: the point numbers in
// tour order, each point once and point 1 first; at least one point.
// `didascalia` is written as it is: the caller gives a text without
// characters that XML escapes.
std::string Disegna(const Punti& punti, std::span<const std::uint32_t> ordine, std::string_view didascalia);

}  // namespace disegna
