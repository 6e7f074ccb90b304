#pragma once

#include "cable/cable.h"
#include "design/design.h"
#include "model/grid.h"
#include "model/sequence.h"
#include "planning/design_sequence.h"

#include <string>

// The rules of the design dialog's line or grid that need no window.

// What a design laid as the line says is made for: a line of its
// electrodes, or its grid with the line spacing counted in electrode
// spacings.
TDesignSurvey DesignSurveyOf(const TDesignLine& line);

// Empty when a design can be laid on the record's cable set as the line
// says; otherwise why not, one sentence without its full stop.
std::string DesignPlaceProblem(const TDesignLine& line, const TSequence& s);

// The record a design starts from, on a cable set chosen for it: every node
// on the cable and none laid out, so no longer a grid either; the design
// lays its own line or grid.
void ChooseDesignCable(TSequence& s, const TCable& cable);

// The grid offered for a record: a grid's own shape as it is, even beyond
// what a design takes (fewer nodes per line would put the design's lines
// where the cable's are not); for a line, DesignGridOn its cable set and a.
TGridShape OfferedDesignGrid(const TSequence& s);

// The cable set's nodes shared among four lines a apart, within what a
// design takes.
TGridShape DesignGridOn(const TCable& cable, float a);
