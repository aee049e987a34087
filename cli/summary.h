// What the CLI reports about a finished analysis.
#pragma once
#include <string>

#include "headless/picture_analysis.h"

// `sheetResistance` (ohms of one square) above 0 adds the resistance in
// ohms: after the status text, and as the JSON field "ohms".
void PrintSummaryText(const PictureAnalysis& analysis, double sheetResistance);
// `picture` null: the built-in sample.
void PrintSummaryJson(const PictureAnalysis& analysis, const char* picture, double sheetResistance);
// The line of a picture that failed: {"picture": ..., "error": reason}.
void PrintErrorJson(const char* picture, const std::string& reason);
