/*
 * Turns the arguments into CliOptions in one pass, then checks them as a whole. Each value parser
 * writes its target only when the entire text is acceptable, and the first error ends the parse
 * with a message. Options may stand before, between or after the pictures, and a repeated option
 * keeps its last value. The map checks wait for the end because they depend on the full list of
 * pictures.
 */
#include "cli/options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "cli/output_clash.h"

// The limits and defaults told here are set in code elsewhere, such as the 1 to 64 of
// ParseThreads, and must be changed together with it.
const char* const kUsage =
    "usage: vellumox-cli [PICTURE...] [--json] [--current-map FILE.png]\n"
    "                    [--potential-map FILE.png] [--time T]\n"
    "                    [--solver exact|sparse|auto] [--threads N]\n"
    "                    [--sheet-resistance OHMS]\n"
    "Prints the resistance between the red and the blue terminal of the\n"
    "conductor drawn in each PICTURE (PNG, GIF or BMP; the built-in sample\n"
    "when none is given), in units of the resistance of one square.\n"
    "  --json               one JSON object a picture, one line each, instead\n"
    "                       of the text lines; a picture that fails gets\n"
    "                       {\"picture\": ..., \"error\": REASON}\n"
    "  --current-map FILE   write the current-density map as a PNG file\n"
    "  --potential-map FILE write the potential map at time T as a PNG file\n"
    "  --time T             animation time of the potential map (default 0.0)\n"
    "  --solver S           exact: the row-by-row elimination; sparse: nested\n"
    "                       dissection; auto (default): exact up to 10000\n"
    "                       conducting squares, sparse above\n"
    "  --threads N          threads of the sparse engine, 1 to 64 (default:\n"
    "                       one per processor)\n"
    "  --sheet-resistance OHMS  ohms of one square of the sheet: the resistance\n"
    "                       is also given in ohms (JSON field \"ohms\")\n"
    "With several pictures each text block is headed by its picture's name,\n"
    "and the map names must hold {}, which stands for the picture's name\n"
    "without folder and extension: --current-map maps/{}-current.png.\n"
    "A map that would be the same file as a picture or as another map is\n"
    "refused before anything runs. Maps are written whole or not at all: when\n"
    "one cannot be written, an earlier file of its name stays as it was.\n"
    "Exit codes: 0 done, 1 picture not read or map not written, 2 nothing\n"
    "conducts, 3 out of memory, 64 command line not understood, 130 (143)\n"
    "stopped by Ctrl+C (SIGTERM). With several pictures the gravest of\n"
    "theirs: 3, then 1, then 2, then 0.\n";

namespace {

bool ParseTime(const char* text, double* time) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // `end == text` refuses an empty value, `*end` refuses a rest as in "1.5x", and isfinite refuses
  // "inf", "nan" and an overflowing "1e999". Negative times pass.
  if (end == text || *end != '\0' || !std::isfinite(value)) return false;
  *time = value;
  return true;
}

bool ParseSolver(const char* text, SolverEngine* solver) {
  const struct {
    const char* name;
    SolverEngine engine;
  } kSolvers[] = {{"auto", ENGINE_AUTO}, {"exact", ENGINE_EXACT}, {"sparse", ENGINE_SPARSE}};
  for (const auto& known : kSolvers) {
    // The match is exact and case-sensitive: "Auto" or "spars" is refused.
    if (std::strcmp(text, known.name) == 0) {
      *solver = known.engine;
      return true;
    }
  }
  return false;
}

bool ParseSheetResistance(const char* text, double* ohms) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Zero is refused because a sheetResistance of 0 means the option was not given.
  if (end == text || *end != '\0' || !std::isfinite(value) || !(value > 0.0)) return false;
  *ohms = value;
  return true;
}

bool ParseThreads(const char* text, int* threads) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // An overflowing number needs no check of its own: strtol returns the largest or smallest long,
  // which is out of range too. "4.5" stops at the dot and is refused, and so is 0, which inside
  // CliOptions stands for one thread per processor.
  if (end == text || *end != '\0' || value < 1 || value > 64) return false;
  *threads = static_cast<int>(value);
  return true;
}

// With several pictures a map name must change with the picture, or every
// picture would write the same file.
bool MapPatternsNamePicture(const CliOptions& options, std::string* error) {
  // One picture, or the built-in sample, writes each map once, so a fixed name will do.
  if (options.pictures.size() < 2) return true;
  for (const char* pattern : {options.currentMap, options.potentialMap}) {
    if (pattern != nullptr && std::strstr(pattern, "{}") == nullptr) {
      *error = std::string("with several pictures a map name needs {} for the picture's name, not '") +
               pattern + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, CliOptions* options, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool takesValue = std::strcmp(arg, "--current-map") == 0 ||
                            std::strcmp(arg, "--potential-map") == 0 ||
                            std::strcmp(arg, "--time") == 0 || std::strcmp(arg, "--solver") == 0 ||
                            std::strcmp(arg, "--threads") == 0 || std::strcmp(arg, "--sheet-resistance") == 0;
    // Checked once here, so that each ++i below stays within the arguments. The value is taken
    // whatever it looks like: "--time -1" sets the time to -1.
    if (takesValue && i + 1 >= argc) {
      *error = std::string(arg) + " needs a value";
      return false;
    }
    if (std::strcmp(arg, "--json") == 0) {
      options->json = true;
    } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      // The parse goes on after --help, so a bad option later in the line is still reported as an
      // error.
      options->help = true;
    } else if (std::strcmp(arg, "--current-map") == 0) {
      options->currentMap = argv[++i];
    } else if (std::strcmp(arg, "--potential-map") == 0) {
      options->potentialMap = argv[++i];
    } else if (std::strcmp(arg, "--time") == 0) {
      // The increment moves i to the value, which is why the message quotes argv[i].
      if (!ParseTime(argv[++i], &options->time)) {
        *error = std::string("--time needs a finite number, not '") + argv[i] + "'";
        return false;
      }
    } else if (std::strcmp(arg, "--solver") == 0) {
      if (!ParseSolver(argv[++i], &options->solver)) {
        *error = std::string("--solver takes exact, sparse or auto, not '") + argv[i] + "'";
        return false;
      }
    } else if (std::strcmp(arg, "--threads") == 0) {
      if (!ParseThreads(argv[++i], &options->threads)) {
        *error = std::string("--threads takes a whole number from 1 to 64, not '") + argv[i] + "'";
        return false;
      }
    } else if (std::strcmp(arg, "--sheet-resistance") == 0) {
      if (!ParseSheetResistance(argv[++i], &options->sheetResistance)) {
        *error = std::string("--sheet-resistance takes a positive number of ohms, not '") + argv[i] + "'";
        return false;
      }
    } else if (arg[0] == '-' && arg[1] != '\0') {
      *error = std::string("unknown option ") + arg;
      return false;
    } else {
      // A lone "-" ends up here as an ordinary file name. Only the pointer is kept, so argv must
      // outlive the options.
      options->pictures.push_back(arg);
    }
  }
  // The pattern check goes first: "map.png" for two pictures is then explained as a missing {}
  // rather than as two maps in one file. OutputsDistinct still has work after it, since x/a.png
  // and y/a.png both turn "{}-m.png" into "a-m.png".
  return MapPatternsNamePicture(*options, error) && OutputsDistinct(*options, error);
}
