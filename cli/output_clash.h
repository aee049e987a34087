// Outputs that would cost the user a file: a map that is one of the
// pictures read, or two maps that are one file.
#pragma once
#include <string>

#include "cli/options.h"

// False with `error` naming both files when a map of any picture would be
// the same file as a picture or as another map, of the same picture or of
// another. Files are compared by identity, not by spelling.
bool OutputsDistinct(const CliOptions& options, std::string* error);
