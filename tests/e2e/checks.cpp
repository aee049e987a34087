/*
 * Formats printf-style messages and appends them to a Checks: Expect to the failures when its
 * condition is false, Skip to the skipped checks.
 */
#include "tests/e2e/checks.h"

#include <cstdarg>
#include <cstdio>

static std::string Format(const char* format, va_list args) {
  // A message longer than 1023 bytes is cut, still terminated.
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

bool Expect(Checks& checks, bool ok, const char* format, ...) {
  if (ok) return true;
  va_list args;
  va_start(args, format);
  checks.failures.push_back(Format(format, args));
  va_end(args);
  return false;
}

void Skip(Checks& checks, const char* format, ...) {
  va_list args;
  va_start(args, format);
  checks.skipped.push_back(Format(format, args));
  va_end(args);
}
