#pragma once

#include "common/file_status.h"
#include "design/quadripole_row.h"

#include <filesystem>
#include <string>
#include <vector>

// The plain exchange form of a design: one quadripole per line, "A B M N",
// electrodes numbered 1 to n along the line (the design itself counts from
// 0). Blank lines and lines starting with "#" are skipped on reading; fields
// may be separated by blanks, tabs or commas.

std::string QuadripoleListText(const std::vector<TDesignQuadripole>& quadripoles);
TFileStatus WriteQuadripoleList(const std::filesystem::path& path,
                                const std::vector<TDesignQuadripole>& quadripoles);

// Fails naming the file and the line when a line does not hold four whole
// numbers from 1 to electrodes, or names one electrode twice.
TFileStatus ReadQuadripoleList(const std::filesystem::path& path, int electrodes,
                               std::vector<TDesignQuadripole>& quadripoles);
