/*
 * Asks the platform's isatty about stderr's descriptor; Windows reports yes as any nonzero value.
 */
#include "cli/terminal.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
#else
#include <unistd.h>

bool StderrIsTerminal() { return isatty(fileno(stderr)) == 1; }
#endif
