#pragma once

#include "model/sequence.h"

#include <string>
#include <vector>

// A read-only table as text: the headings, then one row per line of content.
// The first column is the row's key (position or electrode number).
struct TTextTable {
    std::vector<std::string> Headings;
    std::vector<std::vector<std::string>> Rows;
};

// One row per quadripole in table order: its position from 1, A, B, M, N and
// K to the digits its float coordinates hold.
TTextTable QuadripoleTable(const TSequence& s);

// One row per electrode of the sequence (active or skipped) that lies in a
// segment of its cable set, by ascending number: number, X, Y, Z with two
// decimals, and the segment's name.
TTextTable ElectrodeTable(const TSequence& s);
