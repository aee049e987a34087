/*
 * Runs each measurement in a forked child and carries the result back as the raw bytes of a plain
 * record. The child draws the picture into its own copy of g_leftImage, so the parent's image
 * stays as it was. The parent first checks that the child ended well and sent a whole record, then
 * checks the numbers, and puts the verdict in the row's check text.
 */
#include "bench/breakdown_runs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "image/image_surface.h"

namespace {

// Raw bytes of a record of plain fields, to bring it back from a child.
template <typename Record>
bool RecordFromChild(const ChildResult& child, Record* record) {
  // The size test comes before the copy, so a short payload never fills part of a record; on
  // failure *record is left untouched.
  if (!child.ok || child.payload.size() != sizeof(Record)) return false;
  std::memcpy(record, child.payload.data(), sizeof(Record));
  return true;
}

// Parent and child are the same program, so layout and padding agree. Record must hold no pointers
// or owning members, since their targets would stay behind in the child.
template <typename Record>
std::string RecordBytes(const Record& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

PhaseRow MeasurePhases(const BenchPicture& picture, const SolveOutcome& sparse1t, std::int32_t runs) {
  PhaseRow row;
  row.picture = picture.name;
  std::vector<SparsePhases> measured;
  for (std::int32_t run = 0; run < runs; ++run) {
    const ChildResult child = RunInChild([&] {
      SparsePhases t;
      if (DrawPicture(picture, g_leftImage)) t = TimeSparsePhases();
      return RecordBytes(t);
    });
    SparsePhases t;
    if (!RecordFromChild(child, &t) || !t.ok) {
      row.check = "FAILED: " + (child.ok ? std::string("a step ran out of memory") : child.failure);
      return row;
    }
    // A single run with a different hash fails the whole row, whatever the earlier runs gave.
    if (t.resultHash != HashOfResult(sparse1t.potentials, sparse1t.conductance)) {
      row.check = "FAILED: not sparse-1t's bits";
      return row;
    }
    measured.push_back(t);
  }
  const auto total = [](const SparsePhases& p) {
    return p.grid + p.ordering + p.symbolic + p.factor + p.solves + p.evaluation;
  };
  std::sort(measured.begin(), measured.end(),
            [&](const SparsePhases& a, const SparsePhases& b) { return total(a) < total(b); });
  // One whole run is kept rather than a median per step, so the printed shares belong together. Of
  // 5 runs this is the third fastest; of 4, the slower of the middle two.
  row.phases = measured[measured.size() / 2];
  row.check = "sparse-1t's bits";
  return row;
}

// Our order's nonzeros, counted by CHOLMOD, cannot exceed what our fronts
// store for it: more means the order handed over was not ours.
FillRow MeasureFill(const BenchPicture& picture) {
  FillRow row;
  row.picture = picture.name;
  const ChildResult child = RunInChild([&] {
    OrderFill f;
    if (DrawPicture(picture, g_leftImage)) f = CountOrderFill();
    return RecordBytes(f);
  });
  if (!RecordFromChild(child, &row.fill) || !row.fill.ok) {
    row.check = "FAILED: " + (child.ok ? std::string("not counted") : child.failure);
    // Cleared here as well, because PrintFillTable looks at this flag to print the stored size as
    // a dash.
    row.fill.ok = false;
  } else if (row.fill.ours > row.fill.oursStored) {
    row.check = "FAILED: more than our fronts hold";
  } else {
    row.check = "ok";
  }
  return row;
}

KernelRate MeasureKernelPeak(std::int32_t runs) {
  const ChildResult child = RunInChild([&] { return RecordBytes(TimeUpdateTrailing(2000, 32, runs)); });
  KernelRate rate;
  // Without a record from the child, the flag makes PrintKernelRate report a failure and keeps
  // PrintPhaseTable from dividing by the rate.
  if (!RecordFromChild(child, &rate)) rate.ok = false;
  return rate;
}
