// The tables of where the sparse engine's time goes and how much fill the
// orders leave, in markdown.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "bench/kernel_peak.h"
#include "bench/order_fill.h"
#include "bench/sparse_phases.h"

struct PhaseRow {
  std::string picture;
  SparsePhases phases;
  std::string check;  // "same bits as sparse-1t", or what failed
};

struct FillRow {
  std::string picture;
  OrderFill fill;
  std::string check;
};

// The factorisation's rate in flops a second, and as a share of the
// kernel's best rate (0 where either is not known).
double FactorRate(const SparsePhases& p);
double ShareOfPeak(const SparsePhases& p, const KernelRate& rate);

// The system splits a process's time between it and the program by clock
// ticks: its share of a factorisation is shown from this many seconds on.
constexpr double SYSTEM_SHARE_FROM = 0.1;

void PrintKernelRate(const KernelRate& rate, std::FILE* out);
// The factor's rate is also given as a share of the kernel's best rate.
void PrintPhaseTable(const std::vector<PhaseRow>& rows, const KernelRate& rate, std::FILE* out);
void PrintFillTable(const std::vector<FillRow>& rows, std::FILE* out);
