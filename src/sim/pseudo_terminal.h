#pragma once

#include <string>

// A pseudo-terminal whose program side is raw from the start. The simulator
// keeps one program-side descriptor open for its whole life, so a client
// closing and reopening the device never leaves the master without a peer.
class TPseudoTerminal {
public:
    TPseudoTerminal(); // throws std::system_error when the system has no terminal to give
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    int Master() const { return master_; }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int held_ = -1;
    std::string path_;
};
