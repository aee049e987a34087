#include "tests/e2e/checks.h"

#include <cstdarg>
#include <cstdio>

bool Expect(Checks& checks, bool ok, const char* format, ...) {
  if (ok) return true;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  checks.failures.push_back(text);
  return false;
}
