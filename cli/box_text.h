// The window program's error boxes, as the CLI says them: the same words.
#pragma once
#include <string>

// The box's text with each of its line breaks replaced by `lineBreak`.
std::string BoxText(const char* text, const char* lineBreak);
