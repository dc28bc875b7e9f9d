#pragma once

#include <cstdint>
#include <string>

namespace nodequest::sim {

// A baseline JPEG of 8 by 8 pixels in one colour, made here so a simulated camera needs no image library:
// each component is one block holding only its DC value, with the smallest Huffman tables that code it.
std::string SolidColourJpeg(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace nodequest::sim
