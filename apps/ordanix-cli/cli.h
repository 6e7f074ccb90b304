#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file could not be written, an upload failed
inline constexpr int kExitUsage = 2;   // a bad argument or input; nothing written

// Runs ordanix-cli with its arguments (program name excluded).
int RunOrdanixCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCableCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGenerateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunUploadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReciprocalCommand(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err);
int RunModemCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
