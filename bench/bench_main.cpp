// vellumox_bench: our solver against the literal elimination, LAPACK's band
// solver and CHOLMOD on generated pictures. Every run is a forked child, so
// each peak-memory figure belongs to one solver alone. Before anything is
// reported, every result is checked against ours.
//
//   vellumox_bench [--quick] [--csv FILE] [--literal-max NODES] [--only NAME,NAME...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "bench/agreement.h"
#include "bench/child_process.h"
#include "bench/display_frames.h"
#include "bench/outcome_codec.h"
#include "bench/pictures.h"
#include "bench/report.h"
#include "bench/solvers.h"
#include "image/image_surface.h"

extern "C" void openblas_set_num_threads(int threads);

namespace {

struct Options {
  bool quick = false;
  std::string csvPath;
  std::int32_t literalMax = 21000;  // about 1.8 GB written and a minute at 21k
  std::vector<std::string> only;
};

struct Measurement {
  SolveOutcome outcome;  // of the first run; seconds is the median of all
  std::int32_t runs = 0;
  double cpuSeconds = 0.0;  // median, of the whole child
  double peakRssMiB = 0.0;
  bool repeatable = true;  // every run gave the first run's bits
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--quick") {
      o->quick = true;
    } else if (arg == "--csv" && hasValue) {
      o->csvPath = argv[++i];
    } else if (arg == "--literal-max" && hasValue) {
      o->literalMax = std::atoi(argv[++i]);
    } else if (arg == "--only" && hasValue) {
      std::stringstream names(argv[++i]);
      for (std::string name; std::getline(names, name, ',');) o->only.push_back(name);
    } else {
      return false;
    }
  }
  return true;
}

SolveOutcome SolveInChild(const BenchPicture& picture, Solver solver, double* peakRssMiB, double* cpuSeconds) {
  const ChildResult child = RunInChild([&] {
    SolveOutcome out;
    if (DrawPicture(picture, g_leftImage)) {
      out = RunSolver(solver);
    } else {
      out.error = "picture not drawn";
    }
    return EncodeOutcome(out);
  });
  *peakRssMiB = child.peakRssKiB / 1024.0;
  *cpuSeconds = child.cpuSeconds;
  SolveOutcome out;
  if (!child.ok) {
    out.error = child.failure;
  } else if (!DecodeOutcome(child.payload, &out)) {
    out.error = "garbled result";
  }
  return out;
}

// The first run decides how many follow: fewer for slow solvers.
Measurement Measure(const BenchPicture& picture, Solver solver, bool quick) {
  Measurement m;
  std::vector<double> seconds;
  std::vector<double> cpu;
  std::int32_t planned = 1;
  while (m.runs < planned) {
    double rss = 0.0;
    double cpuSeconds = 0.0;
    SolveOutcome run = SolveInChild(picture, solver, &rss, &cpuSeconds);
    m.peakRssMiB = std::max(m.peakRssMiB, rss);
    if (!run.ok) {
      if (m.runs == 0) m.outcome = run;
      break;
    }
    if (m.runs == 0) {
      m.outcome = run;
      planned = quick ? 1 : run.seconds < 1.0 ? 5 : run.seconds < 10.0 ? 3 : 1;
    } else if (run.potentials != m.outcome.potentials ||
               std::memcmp(&run.conductance, &m.outcome.conductance, sizeof(float)) != 0) {
      m.repeatable = false;
    }
    seconds.push_back(run.seconds);
    cpu.push_back(cpuSeconds);
    ++m.runs;
  }
  if (!seconds.empty()) {
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    m.outcome.seconds = seconds[seconds.size() / 2];
    m.cpuSeconds = cpu[cpu.size() / 2];
  }
  return m;
}

BenchRow RowOf(const BenchPicture& p, Solver solver, const Measurement& m, const Measurement& ours,
               const Agreement& agreement) {
  BenchRow r;
  r.picture = p.name;
  r.family = p.family;
  r.nodes = static_cast<std::int32_t>(ours.outcome.potentials.size());
  r.bandwidth = ours.outcome.bandwidth;
  r.solver = SolverName(solver);
  r.runs = m.runs;
  r.seconds = m.outcome.seconds;
  r.cpuSeconds = m.cpuSeconds;
  r.peakRssMiB = m.peakRssMiB;
  r.timeRatio = ours.outcome.seconds > 0 ? m.outcome.seconds / ours.outcome.seconds : 0.0;
  r.rssRatio = ours.peakRssMiB > 0 ? m.peakRssMiB / ours.peakRssMiB : 0.0;
  r.maxDifference = agreement.maxDifference;
  r.conductance = m.outcome.conductance;
  r.check = m.repeatable ? agreement.verdict : "FAILED: runs differ";
  return r;
}

// The literal elimination does about n^2 w / 2 row operations, each row
// from its first non-zero to the right-hand side, so it writes about half of
// the n (n + 1) doubles: its time grows with n^2 w, its memory with n^2.
BenchRow EstimateLiteral(const BenchRow& oursRow, const BenchRow& reference) {
  BenchRow r = oursRow;
  r.solver = SolverName(SOLVER_LITERAL);
  r.runs = 0;
  const double nScale = static_cast<double>(oursRow.nodes) / reference.nodes;
  r.seconds = reference.seconds * nScale * nScale * oursRow.bandwidth / reference.bandwidth;
  r.cpuSeconds = 0.0;
  r.peakRssMiB = reference.peakRssMiB * nScale * nScale;
  r.timeRatio = r.seconds / oursRow.seconds;
  r.rssRatio = r.peakRssMiB / oursRow.peakRssMiB;
  r.check = "estimated from " + reference.picture;
  return r;
}

void PrintLiteralModelCheck(const std::vector<BenchRow>& rows) {
  std::map<std::string, std::vector<const BenchRow*>> measured;
  for (const BenchRow& r : rows) {
    if (r.solver == SolverName(SOLVER_LITERAL) && r.runs > 0) measured[r.family].push_back(&r);
  }
  for (auto& [family, list] : measured) {
    if (list.size() < 2) continue;
    std::sort(list.begin(), list.end(), [](const BenchRow* a, const BenchRow* b) { return a->nodes < b->nodes; });
    const BenchRow& small = *list[list.size() - 2];
    const BenchRow& large = *list.back();
    const double nScale = static_cast<double>(large.nodes) / small.nodes;
    const double predicted = small.seconds * nScale * nScale * large.bandwidth / small.bandwidth;
    std::printf("Literal model check (%s): n^2 w scaling from %s predicts %.3g s for %s; measured %.3g s.\n",
                family.c_str(), small.picture.c_str(), predicted, large.picture.c_str(), large.seconds);
  }
}

void RunDisplayFrames(const BenchPicture& picture, bool quick, bool* failed) {
  const std::int32_t paintRuns = quick ? 3 : 21;
  const std::int32_t animateRuns = quick ? 3 : 101;
  const ChildResult child = RunInChild([&] {
    FrameTimes t;
    if (DrawPicture(picture, g_leftImage)) t = TimeDisplayFrames(paintRuns, animateRuns);
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
  });
  FrameTimes t;
  if (!child.ok || child.payload.size() != sizeof t) {
    std::printf("Display frames on %s: FAILED (%s)\n", picture.name.c_str(), child.failure.c_str());
    *failed = true;
    return;
  }
  std::memcpy(&t, child.payload.data(), sizeof t);
  if (t.nodes == 0) {
    std::printf("Display frames on %s: FAILED (not solved)\n", picture.name.c_str());
    *failed = true;
    return;
  }
  std::printf("\nDisplay frames on %s (%d nodes, native pixel store):\n\n"
              "| frame | runs | median (ms) | max (ms) |\n|---|---:|---:|---:|\n"
              "| PaintCurrentDensity | %d | %.2f | %.2f |\n| AnimatePotentials | %d | %.2f | %.2f |\n",
              picture.name.c_str(), t.nodes, t.paintRuns, t.paintMedianMs, t.paintMaxMs, t.animateRuns,
              t.animateMedianMs, t.animateMaxMs);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s [--quick] [--csv FILE] [--literal-max NODES] [--only NAME,NAME...]\n", argv[0]);
    return 2;
  }
  // Ours runs on one thread; so do the peers, for a like-for-like comparison.
  openblas_set_num_threads(1);

  std::vector<BenchPicture> pictures = options.quick ? QuickPictureSet() : FullPictureSet();
  if (!options.only.empty()) {
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [&](const BenchPicture& p) {
                                    return std::find(options.only.begin(), options.only.end(), p.name) ==
                                           options.only.end();
                                  }),
                   pictures.end());
  }

  double loadAtStart[1] = {0.0};
  getloadavg(loadAtStart, 1);
  const ChildResult idle = RunInChild([] {
    DrawPicture(StripOf(100000), g_leftImage);
    return std::string();
  });
  const double baselineMiB = idle.peakRssKiB / 1024.0;

  std::vector<BenchRow> rows;
  std::vector<std::pair<std::size_t, std::size_t>> literalToEstimate;  // (ours row, literal row)
  bool failed = false;
  for (const BenchPicture& p : pictures) {
    const Measurement ours = Measure(p, SOLVER_OURS, options.quick);
    Agreement self;
    self.ok = ours.outcome.ok;
    self.verdict = ours.outcome.ok ? "reference" : "FAILED: " + ours.outcome.error;
    rows.push_back(RowOf(p, SOLVER_OURS, ours, ours, self));
    std::fprintf(stderr, "%-12s %-13s %8.3f s %8.0f MiB  %s\n", p.name.c_str(), "ours", ours.outcome.seconds,
                 ours.peakRssMiB, rows.back().check.c_str());
    if (!ours.outcome.ok || !ours.repeatable) {
      failed = true;
      continue;
    }
    const std::size_t oursRow = rows.size() - 1;
    for (Solver solver : {SOLVER_LITERAL, SOLVER_BANDED, SOLVER_SPARSE}) {
      if (solver == SOLVER_LITERAL && rows[oursRow].nodes > options.literalMax) {
        literalToEstimate.push_back({oursRow, rows.size()});
        rows.push_back(BenchRow{});
        continue;
      }
      const Measurement m = Measure(p, solver, options.quick);
      const Agreement a = solver == SOLVER_LITERAL ? CompareBitForBit(ours.outcome, m.outcome)
                                                   : CompareWithinTolerance(ours.outcome, m.outcome);
      rows.push_back(RowOf(p, solver, m, ours, a));
      failed = failed || !a.ok || !m.repeatable;
      std::fprintf(stderr, "%-12s %-13s %8.3f s %8.0f MiB  %s\n", p.name.c_str(), SolverName(solver),
                   m.outcome.seconds, m.peakRssMiB, rows.back().check.c_str());
    }
  }

  for (const auto& [oursRow, literalRow] : literalToEstimate) {
    const BenchRow* reference = nullptr;
    for (const BenchRow& r : rows) {
      if (r.solver == SolverName(SOLVER_LITERAL) && r.runs > 0 && r.family == rows[oursRow].family &&
          (reference == nullptr || r.nodes > reference->nodes)) {
        reference = &r;
      }
    }
    if (reference != nullptr) {
      rows[literalRow] = EstimateLiteral(rows[oursRow], *reference);
    } else {
      BenchRow& skipped = rows[literalRow];
      skipped.picture = rows[oursRow].picture;
      skipped.family = rows[oursRow].family;
      skipped.nodes = rows[oursRow].nodes;
      skipped.bandwidth = rows[oursRow].bandwidth;
      skipped.solver = SolverName(SOLVER_LITERAL);
      skipped.check = "skipped, nothing to estimate from";
    }
  }

  double loadAtEnd[1] = {0.0};
  getloadavg(loadAtEnd, 1);
  // Other work on the machine shows in the times; the load says how much there was.
  std::printf("Peak RSS of a child that only draws the largest picture: %.1f MiB (included in every figure).\n"
              "Peers and ours run on one thread; times are medians, from the grid to the hand-over.\n"
              "Load average (1 min) at the start: %.2f, after the solvers: %.2f.\n\n",
              baselineMiB, loadAtStart[0], loadAtEnd[0]);
  PrintMarkdownTable(rows, stdout);
  std::printf("\n");
  PrintLiteralModelCheck(rows);
  RunDisplayFrames(options.quick ? BlockOf(1000) : BlockOf(100000), options.quick, &failed);
  RunWindowFrames(options.quick, &failed);

  if (!options.csvPath.empty() && !WriteCsv(rows, options.csvPath.c_str())) {
    std::fprintf(stderr, "cannot write %s\n", options.csvPath.c_str());
    failed = true;
  }
  if (failed) std::printf("\nSOME CHECKS FAILED\n");
  return failed ? 1 : 0;
}
