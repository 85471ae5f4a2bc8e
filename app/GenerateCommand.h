// parcelot --generate N K [--grade G] [--seed S] [--count M] [--table]: new
// puzzles without a window, each with one solution that reasoning reaches
// without a guess at the grade asked for, printed as links (and tables).
#pragma once

#include <optional>
#include <string>

// Answers --generate: the exit status, or nothing when --generate is not
// given (or --help or --version is, which the command line answers first).
// usageError reports a bad command line (the reason and a short usage on
// standard error) and gives its exit status.
// Exit statuses: 0 every puzzle asked for made, 1 none found within the
// bound on the work, 2 a bad command line or a size or grade the generator
// refuses. A puzzle that cannot be written ends the work at once; the
// command line then makes that status 4 with the reason.
std::optional<int> HandleGenerateCommand(int argc, char* argv[], int (*usageError)(const std::string& what));
