#pragma once

#include "model/sequence.h"

#include <iosfwd>
#include <string>

// Names the sequence as option asks; a name longer than a title holds is
// cut, with a warning on err saying what the sequence is named.
void SetTitleOption(TSequence& s, const std::string& option, const std::string& name,
                    std::ostream& err);
