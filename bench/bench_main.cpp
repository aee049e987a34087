// vellumox_bench: our two engines against the literal elimination, LAPACK's
// band solver, CHOLMOD and hypre's BoomerAMG on generated pictures. Every run
// is a forked child, so each peak-memory figure belongs to one solver alone.
// Before anything is reported, every result is checked: against the sparse
// engine on one thread, the literal elimination against the exact engine.
//
//   vellumox_bench [--quick] [--csv FILE] [--literal-max NODES] [--band-max NODES] [--only NAME,NAME...]
//   vellumox_bench --write-bmp NAME FILE    (draws one picture into a BMP file and stops)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include <unistd.h>

#include "bench/agreement.h"
#include "bench/amg_solver.h"
#include "bench/bmp_file.h"
#include "bench/breakdown_report.h"
#include "bench/breakdown_runs.h"
#include "bench/child_process.h"
#include "bench/display_frames.h"
#include "bench/outcome_codec.h"
#include "bench/pictures.h"
#include "bench/report.h"
#include "bench/solvers.h"
#include "image/image_surface.h"

// Declared by hand; C linkage is needed for the name to match the symbol in OpenBLAS.
extern "C" void openblas_set_num_threads(int threads);

namespace {

// Both node limits are inclusive: a picture with exactly literalMax nodes is still run. An empty
// `only` keeps the whole picture set.
struct Options {
  bool quick = false;
  std::string csvPath;
  std::int32_t literalMax = 21000;  // about 1.8 GB written and a minute at 21k
  std::int32_t bandMax = 100000;    // the exact engine and dgbsv: seconds and 1.3 GB at 100k, n w^2 beyond
  std::vector<std::string> only;
  std::string bmpPicture;  // --write-bmp: this picture, into bmpPath, and nothing else
  std::string bmpPath;
};

// The result of one solver on one picture. `runs` counts successful runs, so 0 means that the
// first one failed and that `outcome` carries its error.
struct Measurement {
  SolveOutcome outcome;  // of the first run; seconds is the median of all
  std::int32_t runs = 0;
  double cpuSeconds = 0.0;  // median, of the whole child
  double peakRssMiB = 0.0;
  bool repeatable = true;  // every run gave the first run's bits
};

// Returns false for an unknown flag and also for a known flag whose value is missing, since the
// hasValue test then falls through to the last branch. Main answers with the usage text.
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
    } else if (arg == "--band-max" && hasValue) {
      o->bandMax = std::atoi(argv[++i]);
    } else if (arg == "--write-bmp" && i + 2 < argc) {
      // Takes two values, hence the stricter bound in the condition; each ++i consumes one so that
      // the loop does not read it as a flag.
      o->bmpPicture = argv[++i];
      o->bmpPath = argv[++i];
    } else if (arg == "--only" && hasValue) {
      std::stringstream names(argv[++i]);
      // Names are appended, so several --only flags add up.
      for (std::string name; std::getline(names, name, ',');) o->only.push_back(name);
    } else {
      return false;
    }
  }
  return true;
}

// Runs one solve in a forked child. What the child draws and computes lives in its own memory, so
// the outcome has to travel back as an encoded string, and the parent's g_leftImage stays as it
// was for the next run. An error can come from the solver itself, from the child as a process or
// from decoding; all three end up in `error` of the returned outcome.
SolveOutcome SolveInChild(const BenchPicture& picture, Solver solver, double* peakRssMiB, double* cpuSeconds) {
  const ChildResult child = RunInChild([&] {
    SolveOutcome out;
    // Drawing inside the child puts the picture's memory into the child's peak, which is why main
    // also measures a child that only draws.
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
  // Here the child gave no usable payload, so its own failure text replaces the solver's error.
  if (!child.ok) {
    out.error = child.failure;
  } else if (!DecodeOutcome(child.payload, &out)) {
    out.error = "garbled result";
  }
  return out;
}

// Whether two runs gave the same potentials and conductance, bit for bit.
bool SameBits(const SolveOutcome& a, const SolveOutcome& b) {
  return a.potentials == b.potentials && std::memcmp(&a.conductance, &b.conductance, sizeof(float)) == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The first run decides how many follow: fewer for slow solvers, none after
// it when `once`.
Measurement Measure(const BenchPicture& picture, Solver solver, bool once) {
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
      planned = once ? 1 : run.seconds < 1.0 ? 5 : run.seconds < 10.0 ? 3 : 1;
    } else if (!SameBits(run, m.outcome)) {
      m.repeatable = false;
    }
    seconds.push_back(run.seconds);
    cpu.push_back(cpuSeconds);
    ++m.runs;
  }
  if (!seconds.empty()) {
    m.outcome.seconds = Median(seconds);
    m.cpuSeconds = Median(cpu);
  }
  return m;
}

// A user analyses one picture and looks at it: each run here comes after a
// pause long enough for the host to take back the memory the last run freed
// (the machines this is measured on give it back within 2 s), where the
// benchmark's other runs follow each other at once.
constexpr unsigned PAUSE_SECONDS = 3;
constexpr int PAUSED_ROUNDS = 3;

struct PausedRow {
  std::string picture;
  std::int32_t nodes = 0;
  double sparseSeconds = 0.0;  // sparse-1t, median of the rounds
  double cholmodSeconds = 0.0;
  std::string check;
};

PausedRow MeasureAfterPauses(const BenchPicture& p, const SolveOutcome& reference) {
  PausedRow row;
  row.picture = p.name;
  row.nodes = static_cast<std::int32_t>(reference.potentials.size());
  std::vector<double> sparse;
  std::vector<double> cholmod;
  row.check = "sparse-1t's bits";
  for (int round = 0; round < PAUSED_ROUNDS; ++round) {
    for (Solver solver : {SOLVER_SPARSE_ENGINE_1T, SOLVER_CHOLMOD}) {
      sleep(PAUSE_SECONDS);
      double rss = 0.0;
      double cpu = 0.0;
      const SolveOutcome out = SolveInChild(p, solver, &rss, &cpu);
      if (!out.ok) {
        row.check = "FAILED: " + std::string(SolverName(solver)) + ": " + out.error;
      } else if (solver == SOLVER_SPARSE_ENGINE_1T && !SameBits(out, reference)) {
        row.check = "FAILED: sparse-1t differs from its earlier runs";
      }
      (solver == SOLVER_CHOLMOD ? cholmod : sparse).push_back(out.seconds);
    }
  }
  row.sparseSeconds = Median(sparse);
  row.cholmodSeconds = Median(cholmod);
  return row;
}

void PrintPausedTable(const std::vector<PausedRow>& rows) {
  std::printf("\nA single run after a pause of %u s, as a user runs one picture: the host has taken back the memory "
              "the last run freed. One thread, median of %d runs, sparse-1t and cholmod alternating:\n\n",
              PAUSE_SECONDS, PAUSED_ROUNDS);
  std::printf("| picture | nodes | sparse-1t (s) | cholmod (s) | sparse-1t / cholmod | check |\n"
              "|---|---:|---:|---:|---:|---|\n");
  for (const PausedRow& r : rows) {
    std::printf("| %s | %d | %.3g | %.3g | %.2f | %s |\n", r.picture.c_str(), r.nodes, r.sparseSeconds,
                r.cholmodSeconds, r.cholmodSeconds > 0 ? r.sparseSeconds / r.cholmodSeconds : 0.0, r.check.c_str());
  }
}

// Builds the table row of a measured solver. Node count and bandwidth are taken from the
// reference, so that a solver that failed and has no potentials still gets them. The reference's
// own row is made by passing the same measurement twice, which gives ratios of 1.
BenchRow RowOf(const BenchPicture& p, Solver solver, const Measurement& m, const Measurement& reference,
               const Agreement& agreement) {
  BenchRow r;
  r.picture = p.name;
  r.family = p.family;
  r.nodes = static_cast<std::int32_t>(reference.outcome.potentials.size());
  r.bandwidth = reference.outcome.bandwidth;
  r.solver = SolverName(solver);
  r.runs = m.runs;
  r.seconds = m.outcome.seconds;
  r.cpuSeconds = m.cpuSeconds;
  r.peakRssMiB = m.peakRssMiB;
  // A ratio of 0.0 stands for "none" where the reference has no figure to divide by.
  r.timeRatio = reference.outcome.seconds > 0 ? m.outcome.seconds / reference.outcome.seconds : 0.0;
  r.rssRatio = reference.peakRssMiB > 0 ? m.peakRssMiB / reference.peakRssMiB : 0.0;
  r.maxDifference = agreement.maxDifference;
  r.conductance = m.outcome.conductance;
  r.check = m.repeatable ? agreement.verdict : "FAILED: runs differ";
  return r;
}

// A row without a measurement: it identifies the picture and solver, gives the reason in `check`,
// and leaves the figures at their defaults.
BenchRow SkippedRow(const BenchRow& reference, Solver solver, const std::string& why) {
  BenchRow r;
  r.picture = reference.picture;
  r.family = reference.family;
  r.nodes = reference.nodes;
  r.bandwidth = reference.bandwidth;
  r.solver = SolverName(solver);
  r.check = why;
  return r;
}

// The literal elimination does about n^2 w / 2 row operations, each row
// from its first non-zero to the right-hand side, so it writes about half of
// the n (n + 1) doubles: its time grows with n^2 w, its memory with n^2.
BenchRow EstimateLiteral(const BenchRow& sparseRow, const BenchRow& reference) {
  // The copy brings along picture, family, nodes and bandwidth of the row being estimated; the
  // solver, the times, the memory and the ratios are replaced below.
  BenchRow r = sparseRow;
  r.maxDifference = 0.0;
  r.solver = SolverName(SOLVER_LITERAL);
  // Zero runs marks the row as not measured, so FindRow, PrintGoal and PrintLiteralModelCheck pass
  // over it.
  r.runs = 0;
  const double nScale = static_cast<double>(sparseRow.nodes) / reference.nodes;
  // From 60 s at 20000 nodes and bandwidth 150, a picture of 40000 nodes and bandwidth 200 gets 60
  // * 2 * 2 * 200 / 150 = 320 s, and its memory grows by 2 * 2 = 4.
  r.seconds = reference.seconds * nScale * nScale * sparseRow.bandwidth / reference.bandwidth;
  r.cpuSeconds = 0.0;
  r.peakRssMiB = reference.peakRssMiB * nScale * nScale;
  r.timeRatio = r.seconds / sparseRow.seconds;
  r.rssRatio = r.peakRssMiB / sparseRow.peakRssMiB;
  r.check = "estimated from " + reference.picture;
  return r;
}

// Tests the scaling law of EstimateLiteral where the answer is known: within each family the
// second largest measured picture predicts the time of the largest. Estimated rows are left out,
// since they would only confirm the formula that made them.
void PrintLiteralModelCheck(const std::vector<BenchRow>& rows) {
  std::map<std::string, std::vector<const BenchRow*>> measured;
  for (const BenchRow& r : rows) {
    if (r.solver == SolverName(SOLVER_LITERAL) && r.runs > 0) measured[r.family].push_back(&r);
  }
  for (auto& [family, list] : measured) {
    // One picture alone has nothing to be predicted from.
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

// Returns the first measured row, or nullptr if that solver was skipped, failed or only estimated.
// The pointer goes into `rows` and is valid only until the vector grows.
const BenchRow* FindRow(const std::vector<BenchRow>& rows, const std::string& picture, Solver solver) {
  for (const BenchRow& r : rows) {
    if (r.picture == picture && r.solver == SolverName(solver) && r.runs > 0) return &r;
  }
  return nullptr;
}

// One goal: on every picture of `minNodes` .. `maxNodes` nodes (of one
// family, or of any if `family` is empty) where both ran, `value(ours,
// peer)` must be at most `limit`. Prints the worst case and every picture
// that misses.
template <typename Value>
void PrintGoal(const std::vector<BenchRow>& rows, const char* goal, const std::string& family, Solver ours,
               Solver peer, std::int32_t minNodes, std::int32_t maxNodes, double limit, const char* unit,
               Value value) {
  std::string misses;
  std::string worstPicture;
  double worst = 0.0;
  for (const BenchRow& r : rows) {
    if (r.solver != SolverName(ours) || r.runs == 0 || r.nodes < minNodes || r.nodes > maxNodes) continue;
    if (!family.empty() && r.family != family) continue;
    // A goal with an absolute limit has no peer and passes the same solver twice; the row is then
    // paired with itself and `value` ignores its second argument.
    const BenchRow* other = peer == ours ? &r : FindRow(rows, r.picture, peer);
    // Without a measured peer there is no ratio, so the picture counts neither as met nor as
    // missed.
    if (other == nullptr) continue;
    const double v = value(r, *other);
    // The empty name marks that nothing was seen yet, so the first value is taken even if it is 0.
    if (worstPicture.empty() || v > worst) {
      worst = v;
      worstPicture = r.picture;
    }
    // Negated so that a NaN, as from 0 / 0, counts as a miss.
    if (!(v <= limit)) {
      char text[96];
      std::snprintf(text, sizeof text, " %s (%.3g%s)", r.picture.c_str(), v, unit);
      misses += text;
    }
  }
  if (worstPicture.empty()) {
    std::printf("- %s: no picture in this run\n", goal);
  } else if (misses.empty()) {
    std::printf("- %s: met (worst: %s, %.3g%s)\n", goal, worstPicture.c_str(), worst, unit);
  } else {
    std::printf("- %s: MISSED on%s\n", goal, misses.c_str());
  }
}

// The targets the sparse engine was built for, read off this run's rows;
// the factorisation's rate from the phase rows, against the kernel's peak
// measured in the same run.
void PrintGoals(const std::vector<BenchRow>& rows, const std::vector<PhaseRow>& phaseRows, const KernelRate& kernel) {
  const auto timeRatio = [](const BenchRow& ours, const BenchRow& peer) { return ours.seconds / peer.seconds; };
  const auto rssRatio = [](const BenchRow& ours, const BenchRow& peer) { return ours.peakRssMiB / peer.peakRssMiB; };
  const auto seconds = [](const BenchRow& ours, const BenchRow&) { return ours.seconds; };
  const auto gigabytes = [](const BenchRow& ours, const BenchRow&) { return ours.peakRssMiB * 1048576.0 / 1e9; };
  const std::int32_t all = 1 << 30;
  // Node counts stray from the pictures' names by up to 1 %: the bounds leave room for that.
  std::printf("\nGoals:\n\n");
  PrintGoal(rows, "sparse-1t at least 3 times faster than cholmod from 100k nodes (time / cholmod's <= 0.333)", "",
            SOLVER_SPARSE_ENGINE_1T, SOLVER_CHOLMOD, 94000, all, 1.0 / 3.0, "", timeRatio);
  PrintGoal(rows, "sparse-1t at least 1.5 times faster than cholmod from 20k nodes (time / cholmod's <= 0.667)", "",
            SOLVER_SPARSE_ENGINE_1T, SOLVER_CHOLMOD, 18000, all, 1.0 / 1.5, "", timeRatio);
  PrintGoal(rows, "sparse-1t never slower than cholmod from 5k nodes (time / cholmod's <= 1)", "",
            SOLVER_SPARSE_ENGINE_1T, SOLVER_CHOLMOD, 4900, all, 1.0, "", timeRatio);
  PrintGoal(rows, "sparse-1t faster than boomeramg up to 4M nodes (time / boomeramg's < 1)", "", SOLVER_SPARSE_ENGINE_1T,
            SOLVER_BOOMERAMG, 0, 4500000, 0.9999, "", timeRatio);
  PrintGoal(rows, "sparse-2t solves block-4M within 2.5 s", "block", SOLVER_SPARSE_ENGINE_2T, SOLVER_SPARSE_ENGINE_2T,
            3500000, 4500000, 2.5, " s", seconds);
  PrintGoal(rows, "sparse-2t solves block-16M within 20 s", "block", SOLVER_SPARSE_ENGINE_2T, SOLVER_SPARSE_ENGINE_2T,
            15000000, all, 20.0, " s", seconds);
  PrintGoal(rows, "sparse-2t solves block-16M in under 6.5 GB peak", "block", SOLVER_SPARSE_ENGINE_2T,
            SOLVER_SPARSE_ENGINE_2T, 15000000, all, 6.5, " GB", gigabytes);
  PrintGoal(rows, "sparse-1t peak memory at most cholmod's from 100k nodes (RSS / cholmod's <= 1)", "",
            SOLVER_SPARSE_ENGINE_1T, SOLVER_CHOLMOD, 94000, all, 1.0, "", rssRatio);
  const char* rateGoal = "the factorisation of block-4M at half the kernel's peak or better (factor GFLOP/s / peak >= 0.5)";
  const PhaseRow* block4M = nullptr;
  for (const PhaseRow& r : phaseRows) {
    if (r.picture == "block-4M" && r.phases.ok) block4M = &r;
  }
  const double share = block4M != nullptr ? ShareOfPeak(block4M->phases, kernel) : 0.0;
  if (share <= 0) {
    std::printf("- %s: no picture in this run\n", rateGoal);
  } else {
    // The system's share is almost all first touches of fresh pages, which
    // depend on what the machine did before as much as on the engine.
    const SparsePhases& p = block4M->phases;
    const double outside = p.factor > p.factorSystem ? share * p.factor / (p.factor - p.factorSystem) : 0.0;
    std::printf("- %s: %s (%.2f; %.2f s of its %.2f s in the system, %.2f of the peak outside it)\n", rateGoal,
                share >= 0.5 ? "met" : "MISSED", share, p.factorSystem, p.factor, outside);
  }
}

// Times the display code in a child and prints the table here. `failed` is only ever raised, so an
// earlier failure in main survives a good result.
void RunDisplayFrames(const BenchPicture& picture, bool quick, bool* failed) {
  const std::int32_t paintRuns = quick ? 3 : 21;
  const std::int32_t animateRuns = quick ? 3 : 101;
  const ChildResult child = RunInChild([&] {
    FrameTimes t;
    if (DrawPicture(picture, g_leftImage)) t = TimeDisplayFrames(paintRuns, animateRuns);
    // The struct crosses as raw bytes. That works because the child is a fork of this very program
    // with the same layout, and as long as FrameTimes holds plain values and no pointers or
    // strings.
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
  });
  FrameTimes t;
  // The size is checked before the memcpy below, so a short or empty payload is not read past its
  // end.
  if (!child.ok || child.payload.size() != sizeof t) {
    std::printf("Display frames on %s: FAILED (%s)\n", picture.name.c_str(), child.failure.c_str());
    *failed = true;
    return;
  }
  std::memcpy(&t, child.payload.data(), sizeof t);
  // The child itself ended well, but zero nodes means that there was no solved picture to time.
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

// --write-bmp: the picture of that name from either set.
int WriteBmp(const Options& options) {
  // The full set comes first, so its picture wins if a name occurs in both sets. The exit code is
  // 0 once the file is written, 1 if drawing or writing fails and 2 for an unknown name.
  std::vector<BenchPicture> set = FullPictureSet();
  for (const BenchPicture& p : QuickPictureSet()) set.push_back(p);
  for (const BenchPicture& p : set) {
    if (p.name != options.bmpPicture) continue;
    ImageSurface surface;
    if (!DrawPicture(p, surface) || !WriteBmpFile(surface, options.bmpPath.c_str())) {
      std::fprintf(stderr, "cannot write %s\n", options.bmpPath.c_str());
      return 1;
    }
    DestroySurface(surface);
    return 0;
  }
  std::fprintf(stderr, "no picture named %s\n", options.bmpPicture.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: %s [--quick] [--csv FILE] [--literal-max NODES] [--band-max NODES] [--only NAME,NAME...]\n"
                 "       %s --write-bmp NAME FILE\n",
                 argv[0], argv[0]);
    return 2;
  }
  if (!options.bmpPicture.empty()) return WriteBmp(options);
  // One thread for the peers, as for ours but sparse-2t: like for like.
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
  const BenchPicture largest = *std::max_element(
      pictures.begin(), pictures.end(),
      [](const BenchPicture& a, const BenchPicture& b) { return std::int64_t{a.a} * a.b < std::int64_t{b.a} * b.b; });
  const ChildResult idle = RunInChild([&] {
    DrawPicture(largest, g_leftImage);
    return std::string();
  });
  const ChildResult mpiOnly = RunInChild([] {
    if (StartMpi()) StopMpi();
    return std::string();
  });

  std::vector<BenchRow> rows;
  std::vector<PhaseRow> phaseRows;
  std::vector<FillRow> fillRows;
  std::vector<std::pair<BenchPicture, SolveOutcome>> paused;  // measured after the others, with pauses
  std::vector<std::pair<std::size_t, std::size_t>> literalToEstimate;  // (sparse-1t row, literal row)
  bool failed = false;
  auto report = [&](const BenchRow& r, bool ok) {
    rows.push_back(r);
    failed = failed || !ok;
    std::fprintf(stderr, "%-12s %-13s %8.3f s %8.0f MiB  %s\n", r.picture.c_str(), r.solver.c_str(), r.seconds,
                 r.peakRssMiB, r.check.c_str());
  };
  for (const BenchPicture& p : pictures) {
    // The sparse engine on one thread runs every picture: the others are
    // measured and checked against it. The largest run once, on two
    // threads alone.
    const Solver reference = p.onlyTwoThreads ? SOLVER_SPARSE_ENGINE_2T : SOLVER_SPARSE_ENGINE_1T;
    const Measurement sparse = Measure(p, reference, options.quick || p.onlyTwoThreads);
    Agreement self;
    self.ok = sparse.outcome.ok;
    self.verdict = !sparse.outcome.ok   ? "FAILED: " + sparse.outcome.error
                   : p.onlyTwoThreads ? "the only run"
                                      : "reference";
    BenchRow referenceRow = RowOf(p, reference, sparse, sparse, self);
    if (p.onlyTwoThreads) referenceRow.timeRatio = referenceRow.rssRatio = 0.0;  // no sparse-1t to divide by
    report(referenceRow, self.ok && sparse.repeatable);
    if (!sparse.outcome.ok) continue;
    const std::size_t sparseRow = rows.size() - 1;
    const std::int32_t nodes = rows[sparseRow].nodes;
    if (p.onlyTwoThreads) {
      for (Solver solver : {SOLVER_SPARSE_ENGINE_1T, SOLVER_EXACT_ENGINE, SOLVER_LITERAL, SOLVER_DGBSV,
                            SOLVER_CHOLMOD, SOLVER_BOOMERAMG}) {
        report(SkippedRow(rows[sparseRow], solver, "skipped: sparse-2t alone at this size"), true);
      }
      continue;
    }

    Measurement exact;
    for (Solver solver : {SOLVER_SPARSE_ENGINE_2T, SOLVER_EXACT_ENGINE, SOLVER_LITERAL, SOLVER_DGBSV,
                          SOLVER_CHOLMOD, SOLVER_BOOMERAMG}) {
      const bool bandSolver = solver == SOLVER_EXACT_ENGINE || solver == SOLVER_DGBSV;
      if (bandSolver && nodes > options.bandMax) {
        report(SkippedRow(rows[sparseRow], solver, "skipped: above " + std::to_string(options.bandMax) + " nodes"),
               true);
        continue;
      }
      if (solver == SOLVER_LITERAL && (nodes > options.literalMax || !exact.outcome.ok)) {
        literalToEstimate.push_back({sparseRow, rows.size()});
        rows.push_back(BenchRow{});
        continue;
      }
      const Measurement m = Measure(p, solver, options.quick);
      Agreement a;
      switch (solver) {
        case SOLVER_SPARSE_ENGINE_2T:
          a = CompareBitForBit(sparse.outcome, m.outcome);
          if (a.ok) a.verdict += " to sparse-1t";
          break;
        case SOLVER_LITERAL:
          a = CompareBitForBit(exact.outcome, m.outcome);
          if (a.ok) a.verdict += " to exact";
          break;
        case SOLVER_EXACT_ENGINE:
        case SOLVER_CHOLMOD:
          a = CompareWithinTolerance(sparse.outcome, m.outcome, 1e-8, 1e-7);
          break;
        default:
          a = CompareWithinTolerance(sparse.outcome, m.outcome, 1e-6, 1e-6);
          break;
      }
      if (solver == SOLVER_EXACT_ENGINE) exact = m;
      report(RowOf(p, solver, m, sparse, a), a.ok && m.repeatable);
    }
    phaseRows.push_back(MeasurePhases(p, sparse.outcome, options.quick ? 1 : 3));
    failed = failed || phaseRows.back().check.rfind("FAILED", 0) == 0;
    if (!options.quick && nodes >= 95000 && nodes <= 1100000) paused.push_back({p, sparse.outcome});
    if (options.quick || nodes >= 19500) {
      fillRows.push_back(MeasureFill(p));
      failed = failed || fillRows.back().check.rfind("FAILED", 0) == 0;
    }
  }

  for (const auto& [sparseRow, literalRow] : literalToEstimate) {
    const BenchRow* reference = nullptr;
    for (const BenchRow& r : rows) {
      if (r.solver == SolverName(SOLVER_LITERAL) && r.runs > 0 && r.family == rows[sparseRow].family &&
          (reference == nullptr || r.nodes > reference->nodes)) {
        reference = &r;
      }
    }
    if (rows[sparseRow].nodes > options.bandMax) {
      rows[literalRow] = SkippedRow(rows[sparseRow], SOLVER_LITERAL,
                                    "skipped: above " + std::to_string(options.bandMax) + " nodes");
    } else if (reference != nullptr) {
      rows[literalRow] = EstimateLiteral(rows[sparseRow], *reference);
    } else {
      rows[literalRow] = SkippedRow(rows[sparseRow], SOLVER_LITERAL, "skipped, nothing to estimate from");
    }
  }

  std::vector<PausedRow> pausedRows;
  for (const auto& [p, reference] : paused) {
    pausedRows.push_back(MeasureAfterPauses(p, reference));
    failed = failed || pausedRows.back().check.rfind("FAILED", 0) == 0;
  }

  double loadAtEnd[1] = {0.0};
  getloadavg(loadAtEnd, 1);
  // Other work on the machine shows in the times; the load says how much there was.
  std::printf("Peak RSS of a child that only draws the largest picture (%s): %.1f MiB (included in every figure);\n"
              "of one that only starts and stops MPI, as boomeramg does outside its timing: %.1f MiB.\n"
              "sparse-2t runs on two threads, everything else on one; times are medians, from the grid to the "
              "hand-over.\n"
              "Load average (1 min) at the start: %.2f, after the solvers: %.2f.\n\n",
              largest.name.c_str(), idle.peakRssKiB / 1024.0, mpiOnly.peakRssKiB / 1024.0, loadAtStart[0],
              loadAtEnd[0]);
  PrintMarkdownTable(rows, stdout);
  std::printf("\n");
  PrintLiteralModelCheck(rows);
  // Where sparse-1t's time goes, against the rate its kernel reaches on a
  // front large enough to run at full speed.
  const KernelRate kernel = MeasureKernelPeak(options.quick ? 5 : 30);
  failed = failed || !kernel.ok;
  PrintGoals(rows, phaseRows, kernel);

  std::printf("\nThe sparse engine's steps on one thread (%s), timed one by one; the factor's arithmetic "
              "counted from its fronts. \"Factor in the system\": the seconds of the factorisation the process "
              "spent in the system, almost all of them first touches of fresh pages; the system splits its time "
              "by clock ticks, so it is shown only for factorisations of %.1f s or more:\n\n",
              options.quick ? "one run" : "of three runs, the one of the median total", SYSTEM_SHARE_FROM);
  PrintKernelRate(kernel, stdout);
  std::printf("\n");
  PrintPhaseTable(phaseRows, kernel, stdout);
  std::printf("\nFill of the orders: nonzeros of L as CHOLMOD's symbolic analysis counts them, in MB of doubles; "
              "\"ours, stored\": what our fronts hold for our order (a leaf its fill only, the others dense).\n\n");
  PrintFillTable(fillRows, stdout);
  if (!pausedRows.empty()) PrintPausedTable(pausedRows);
  RunDisplayFrames(options.quick ? BlockOf(1000) : BlockOf(100000), options.quick, &failed);
  RunWindowFrames(options.quick, &failed);

  if (!options.csvPath.empty() && !WriteCsv(rows, options.csvPath.c_str())) {
    std::fprintf(stderr, "cannot write %s\n", options.csvPath.c_str());
    failed = true;
  }
  if (failed) std::printf("\nSOME CHECKS FAILED\n");
  return failed ? 1 : 0;
}
