/*
 * Turns phase timings, fill counts and the kernel's rate into Markdown tables and a line of text.
 * The small functions at the top do the arithmetic and settle the missing cases, so the printers
 * can format a row without dividing by zero. Nothing is kept between calls, and output appears in
 * the order the printers are called.
 */
#include "bench/breakdown_report.h"

#include <cstdint>

namespace {

// Entries of 8 bytes, in MB.
std::string Megabytes(std::int64_t entries) {
  // A negative count means there is no figure; zero is a real count and prints as 0.
  if (entries < 0) return "-";
  char text[32];
  // Three significant digits: 1,250,000 entries print as 10, but 154,250,000 (1234 MB) as
  // 1.23e+03.
  std::snprintf(text, sizeof text, "%.3g", entries * 8.0 / 1e6);
  return text;
}

}  // namespace

double FactorRate(const SparsePhases& p) { return p.factor > 0 ? p.factorFlops / p.factor : 0.0; }

// A fraction, not a percentage: 20e9 operations in 2 s against a peak of 25e9 per second give 0.4.
// Without a usable peak it is 0, which PrintGoals takes as nothing to judge.
double ShareOfPeak(const SparsePhases& p, const KernelRate& rate) {
  return rate.ok && rate.bestFlopsPerSecond > 0 ? FactorRate(p) / rate.bestFlopsPerSecond : 0.0;
}

void PrintKernelRate(const KernelRate& rate, std::FILE* out) {
  if (!rate.ok) {
    std::fprintf(out, "Dense kernel peak: FAILED (the test front's panel did not factor)\n");
    return;
  }
  std::fprintf(out,
               "Dense kernel peak: UpdateTrailing after a panel of %d columns over a front of order %d, one thread, "
               "%d doubles a vector: %.2f GFLOP/s at best, %.2f median of %d runs.\n",
               rate.panel, rate.order, rate.vectorWidth, rate.bestFlopsPerSecond / 1e9,
               rate.medianFlopsPerSecond / 1e9, rate.runs);
}

void PrintPhaseTable(const std::vector<PhaseRow>& rows, const KernelRate& rate, std::FILE* out) {
  std::fprintf(out,
               "| picture | unknowns | fronts | factor (MB) | factor GFLOP | GFLOP/s | of kernel peak | factor in the "
               "system (s) | grid | ordering | symbolic | factor | solves | evaluation | total (s) | check |\n"
               "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
  for (const PhaseRow& r : rows) {
    const SparsePhases& p = r.phases;
    if (!p.ok) {
      // The fourteen dashes must match the header's columns between picture and check.
      std::fprintf(out, "| %s | - | - | - | - | - | - | - | - | - | - | - | - | - | - | %s |\n", r.picture.c_str(),
                   r.check.c_str());
      continue;
    }
    // factorSystem is left out because factor already includes it.
    const double total = p.grid + p.ordering + p.symbolic + p.factor + p.solves + p.evaluation;
    const double flopRate = FactorRate(p);
    const auto share = [&](double s) { return total > 0 ? 100.0 * s / total : 0.0; };
    // The dash stays for factorisations too short for a meaningful system time.
    char system[32] = "-";
    if (p.factor >= SYSTEM_SHARE_FROM) std::snprintf(system, sizeof system, "%.2f", p.factorSystem);
    std::fprintf(out,
                 "| %s | %d | %d | %s | %.3g | %.2f | %.0f %% | %s | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.0f %% | "
                 "%.0f %% | %.3g | %s |\n",
                 r.picture.c_str(), p.unknowns, p.fronts, Megabytes(p.factorEntries).c_str(), p.factorFlops / 1e9,
                 flopRate / 1e9, 100.0 * ShareOfPeak(p, rate), system, share(p.grid),
                 share(p.ordering), share(p.symbolic), share(p.factor), share(p.solves), share(p.evaluation), total,
                 r.check.c_str());
  }
}

void PrintFillTable(const std::vector<FillRow>& rows, std::FILE* out) {
  std::fprintf(out,
               "| picture | unknowns | ours, stored | ours | CHOLMOD AMD | CHOLMOD METIS | CHOLMOD NESDIS | check |\n"
               "|---|---:|---:|---:|---:|---:|---:|---|\n");
  for (const FillRow& r : rows) {
    const OrderFill& f = r.fill;
    // Only the stored figure depends on f.ok; each other count turns into a dash by itself when
    // negative.
    std::fprintf(out, "| %s | %d | %s | %s | %s | %s | %s | %s |\n", r.picture.c_str(), f.unknowns,
                 Megabytes(f.ok ? f.oursStored : -1).c_str(), Megabytes(f.ours).c_str(), Megabytes(f.amd).c_str(),
                 Megabytes(f.metis).c_str(), Megabytes(f.nesdis).c_str(), r.check.c_str());
  }
}
