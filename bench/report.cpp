/*
 * Turns benchmark rows into a Markdown table or a CSV file. Both writers walk the rows in the
 * order given and share no state. The table rounds its figures for reading and marks estimates,
 * while the CSV keeps more digits and shows an estimate only by its run count of 0.
 */
#include "bench/report.h"

namespace {

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Three significant digits are what run-to-run noise leaves.
std::string Seconds(double s) {
  return s >= 100 ? Format("%.0f", s) : s >= 10 ? Format("%.1f", s) : s >= 1 ? Format("%.2f", s) : Format("%.3g", s);
}

std::string Ratio(double r) { return r <= 0 ? "-" : r >= 100 ? Format("%.0f", r) : r >= 10 ? Format("%.1f", r) : Format("%.2f", r); }

}  // namespace

void PrintMarkdownTable(const std::vector<BenchRow>& rows, std::FILE* out) {
  std::fprintf(out,
               "| picture | nodes | band | solver | runs | time (s) | CPU (s) | time / sparse-1t | peak RSS (MiB) "
               "| RSS / sparse-1t | max abs dU | conductance | check |\n"
               "|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
  for (const BenchRow& r : rows) {
    // Neither run nor estimated: the row keeps its names, sizes and check, and dashes stand in for
    // the figures.
    if (r.runs == 0 && r.seconds == 0.0) {
      std::fprintf(out, "| %s | %d | %d | %s | - | - | - | - | - | - | - | - | %s |\n", r.picture.c_str(), r.nodes,
                   r.bandwidth, r.solver.c_str(), r.check.c_str());
      continue;
    }
    // A time without a run is an estimate: time, memory and ratios get a tilde, and what only a
    // real run can give gets a dash.
    const bool estimated = r.runs == 0;
    const std::string mark = estimated ? "~" : "";
    std::fprintf(out, "| %s | %d | %d | %s | %s | %s%s | %s | %s%s | %s%.0f | %s%s | %s | %s | %s |\n",
                 r.picture.c_str(), r.nodes, r.bandwidth, r.solver.c_str(),
                 estimated ? "-" : std::to_string(r.runs).c_str(), mark.c_str(), Seconds(r.seconds).c_str(),
                 estimated ? "-" : Seconds(r.cpuSeconds).c_str(), mark.c_str(), Ratio(r.timeRatio).c_str(), mark.c_str(), r.peakRssMiB, mark.c_str(),
                 Ratio(r.rssRatio).c_str(), estimated ? "-" : Format("%.1e", r.maxDifference).c_str(),
                 estimated ? "-" : Format("%.7g", r.conductance).c_str(), r.check.c_str());
  }
}

// Fields are written without quoting, so the text members must not contain commas. Nine
// significant digits bring the float conductance back exactly.
bool WriteCsv(const std::vector<BenchRow>& rows, const char* path) {
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return false;
  std::fprintf(f, "picture,family,nodes,bandwidth,solver,runs,median_s,cpu_s,peak_rss_mib,time_ratio,rss_ratio,"
                  "max_dpot,conductance,check\n");
  for (const BenchRow& r : rows) {
    std::fprintf(f, "%s,%s,%d,%d,%s,%d,%.6g,%.6g,%.1f,%.4g,%.4g,%.3g,%.9g,%s\n", r.picture.c_str(),
                 r.family.c_str(), r.nodes, r.bandwidth, r.solver.c_str(), r.runs, r.seconds, r.cpuSeconds, r.peakRssMiB, r.timeRatio,
                 r.rssRatio, r.maxDifference, static_cast<double>(r.conductance), r.check.c_str());
  }
  // Buffered rows may reach the disk only at the close, so a failed close counts as a failed
  // write.
  return std::fclose(f) == 0;
}
