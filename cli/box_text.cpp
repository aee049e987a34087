/*
 * Copies the text and replaces each "\r\n" pair; a lone '\n' or '\r' stays.
 */
#include "cli/box_text.h"

std::string BoxText(const char* text, const char* lineBreak) {
  std::string lines = text;
  for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at)) {
    lines.replace(at, 2, lineBreak);
  }
  return lines;
}
