#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of a batch run.
inline constexpr int kBatchFinished = 0;
inline constexpr int kBatchInputError = 1;
inline constexpr int kBatchNotOptimizable = 2;
inline constexpr int kBatchWriteFailed = 3;
inline constexpr int kBatchUsage = 64;

// braidor --batch INPUT.txt [--channels N] [--sort] [--no-dummy] [--rest K] [--json]
// (arguments after the program name). Runs one optimization without a
// window, writes the two files as the window would and prints the statistics.
int RunBraidorBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True when the arguments ask for the window: none, or Qt's own options
// first (one dash, "-style fusion"), which the application object takes;
// the batch's all start with two.
bool IsWindowCommandLine(const std::vector<std::string>& args);

extern const std::string kBraidorHelp;
