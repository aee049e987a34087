// The failures of one scenario, each a message that says what differed,
// and the checks it could not make, each with the reason.
#pragma once
#include <string>
#include <vector>

struct Checks {
  std::vector<std::string> failures;
  std::vector<std::string> skipped;
};

// Records the formatted message when `ok` is false; returns `ok`.
bool Expect(Checks& checks, bool ok, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Records a check that cannot be made here: reported as skipped, never as
// passed.
void Skip(Checks& checks, const char* format, ...) __attribute__((format(printf, 2, 3)));
