#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

#include "platform/log.h"

namespace nodequest::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// What every subcommand shares: the log and the exit code its callback leaves behind.
struct CliContext {
    Log log;
    int exitCode = kExitOk;
};

// A usage error found after parsing (a bad value CLI11 cannot check on its own).
[[noreturn]] void usageError(const std::string& message);

void addPacketCommands(CLI::App& app, CliContext& context);
void addAdaptersCommand(CLI::App& app, CliContext& context);
void addUpnpCommand(CLI::App& app, CliContext& context);
void addDeviceCommands(CLI::App& app, CliContext& context);
void addSearchCommand(CLI::App& app, CliContext& context);
void addSetupCommands(CLI::App& app, CliContext& context);
void addUploadCommands(CLI::App& app, CliContext& context);

}  // namespace nodequest::cli
