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

// A geometric factor in the shortest decimal form of up to 15 significant
// digits: "-94.2477796076938", "7", "0.5".
std::string KFactorText(long double k);

// One row per quadripole in table order: its position from 1, A, B, M, N and K.
TTextTable QuadripoleTable(const TSequence& s);

// One row per electrode of the sequence (active or skipped) that lies in a
// segment of its cable set, by ascending number: number, X, Y, Z with two
// decimals, and the segment's name.
TTextTable ElectrodeTable(const TSequence& s);
