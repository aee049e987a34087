// What the CLI reports about a finished analysis.
#pragma once
#include <string>

#include "headless/picture_analysis.h"

void PrintSummaryText(const PictureAnalysis& analysis);
// `picture` null: the built-in sample.
void PrintSummaryJson(const PictureAnalysis& analysis, const char* picture);
// The line of a picture that failed: {"picture": ..., "error": reason}.
void PrintErrorJson(const char* picture, const std::string& reason);
