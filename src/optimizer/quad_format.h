#pragma once

#include "optimizer_state.h"

#include <string>
#include <string_view>
#include <vector>

// The input lines hold the fields index, A, B, M, N (and maybe more); these
// turn them into the A, B, M, N the optimized file writes.

// Current electrodes by ascending value, potential electrodes as read.
TQuad FormatSortedInjection(const std::vector<std::string>& fields);
// As FormatSortedInjection, with M and N exchanged when `swap` is set.
TQuad FormatChainedQuad(const std::vector<std::string>& fields, bool swap);
// Both pairs by ascending value.
TQuad FormatSortedQuad(const std::vector<std::string>& fields);
// Remote current electrode first (numbered ones as B, A); the remote
// potential electrode first, or last with `remoteLast`.
TQuad FormatPoleQuad(const std::vector<std::string>& fields, bool remoteLast);

// Same current electrodes, in either order, compared as texts.
bool SameInjection(const TQuad& first, const TQuad& second);

// Orders by the values of A, then B, M, N: negative when line1 comes first.
int CompareQuadripoles(std::string_view line1, std::string_view line2);

// The line as the optimized file lists it after its number.
std::string OptimizedLineText(const TOptimizedLine& line);
