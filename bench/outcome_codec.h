// SolveOutcome as bytes, to bring it back from a child process.
#pragma once
#include <string>

#include "bench/solvers.h"

std::string EncodeOutcome(const SolveOutcome& outcome);
// False if the bytes are not a whole outcome.
bool DecodeOutcome(const std::string& bytes, SolveOutcome* outcome);
