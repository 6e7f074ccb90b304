#pragma once

#include "design/design.h"

#include <string>
#include <vector>

// What a design cannot do as asked, for a person, one sentence each (no
// full stop): the command line writes them on stderr, the design dialog
// under its result.

// Before the run: base readings on more current pairs than the limit asked,
// and base readings whose |K| passes the largest allowed; both are kept.
std::vector<std::string> BaseNotes(const TDesignSurvey& survey, const TDesignOptions& options);

// Before the run: empty, or why an injection budget leaves nothing to add.
std::string BudgetProblem(const TDesignSurvey& survey, const TDesignOptions& options, int channels);

// After the run: empty, or how far the design fell short of its target and
// which limit stopped it.
std::string ShortfallNote(const TDesignResult& result, const TDesignOptions& options, int channels);
