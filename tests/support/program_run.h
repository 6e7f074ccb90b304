#pragma once

#include "support/file_contents.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

// A built program run as a process, as a user or a script runs it: its exit
// status (-1 when a signal ended it) and what it printed.
struct TProgramRun {
    int Status = -1;
    std::string Out, Err;
};

// Runs program with args, its output caught in files of scratch.
inline TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& scratch) {
    const auto quoted = [](const std::string& text) {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    };
    const std::filesystem::path out = scratch / "stdout", err = scratch / "stderr";
    std::string command = quoted(program);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    command += " </dev/null >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    TProgramRun run;
    // The shell reports a program ended by a signal as 128 + its number.
    if (WIFEXITED(status) && WEXITSTATUS(status) < 128) run.Status = WEXITSTATUS(status);
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
}
