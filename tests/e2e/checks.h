// The failures of one scenario, each a message that says what differed.
#pragma once
#include <string>
#include <vector>

struct Checks {
  std::vector<std::string> failures;
};

// Records the formatted message when `ok` is false; returns `ok`.
bool Expect(Checks& checks, bool ok, const char* format, ...) __attribute__((format(printf, 3, 4)));
