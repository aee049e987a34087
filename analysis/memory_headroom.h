// Whether a block of the solver's fits in what the process can still
// commit, so that the solver refuses a system it cannot hold instead of
// taking the whole address space and starving every other allocation.
#pragma once
#include <cstdint>

// Kept free for the rest of the process (the window, the decoders, the
// run-time) while the solver holds its rows.
constexpr std::uint64_t MEMORY_RESERVE_BYTES = std::uint64_t{16} << 20;

// True when `bytes` more, plus the reserve, fit both into the memory the
// system can still commit and into the process's free address space.
bool FitsInMemory(std::uint64_t bytes);
