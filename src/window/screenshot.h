#pragma once
// The window's picture as a PNG file.
#include <string>

namespace bistro {

// Reads the back buffer (what was just drawn, before it is shown) of a
// `width` x `height` framebuffer. False with `error` set when the file
// cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace bistro
