// Whether the progress line has someone to show it to.
#pragma once

bool StderrIsTerminal();
