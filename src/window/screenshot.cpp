/*
 * Copies the framebuffer into memory as tightly packed RGB bytes, turns it upright in place and
 * passes it to the PNG writer; a GL context must be current.
 */
#include "window/screenshot.h"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "window/gfx/gl.h"

namespace bistro {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<unsigned char> pixels(w * h * 3);
  // The default alignment pads rows to four bytes: a row 5 pixels wide would take 16 bytes, not
  // 15, and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up, a picture's top down.
  std::vector<unsigned char> row(w * 3);
  for (std::size_t y = 0; y < h / 2; ++y) {
    unsigned char* a = &pixels[y * w * 3];
    unsigned char* b = &pixels[(h - 1 - y) * w * 3];
    std::memcpy(row.data(), a, w * 3);
    std::memcpy(a, b, w * 3);
    std::memcpy(b, row.data(), w * 3);
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
    error = "cannot write the screenshot to '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace bistro
