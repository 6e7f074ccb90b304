/*
 * Names a sequence from an option and warns on err when the name had to be cut.
 */
#include "title_option.h"

#include "common/display_text.h"

#include <ostream>

void SetTitleOption(TSequence& s, const std::string& option, const std::string& name,
                    std::ostream& err) {
    s.SetTitle(name);
    // SetTitle may keep a shorter name, and any difference from the name asked for brings the
    // warning.
    if (s.Title() == name) return;
    err << "warning: " << option << " \"" << DisplayText(name)
        << "\": a sequence name holds at most " << sizeof(s.Name) - 1
        << " characters; the sequence is named \"" << DisplayText(s.Title()) << "\"\n";
}
