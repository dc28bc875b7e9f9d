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
[[noreturn]] void UsageError(const std::string& message);

void AddPacketCommands(CLI::App& app, CliContext& context);
void AddAdaptersCommand(CLI::App& app, CliContext& context);
void AddUpnpCommand(CLI::App& app, CliContext& context);
void AddOnvifCommand(CLI::App& app, CliContext& context);
// `onvif time`, beside the onvif command's own search; returns it so the search can stand aside.
CLI::App* AddOnvifTimeCommand(CLI::App& onvif, CliContext& context);
// `onvif snapshot` and `onvif password`, likewise.
CLI::App* AddOnvifSnapshotCommand(CLI::App& onvif, CliContext& context);
CLI::App* AddOnvifPasswordCommand(CLI::App& onvif, CliContext& context);
void AddDeviceCommands(CLI::App& app, CliContext& context);
void AddPasswordCommand(CLI::App& app, CliContext& context);
void AddReportCommand(CLI::App& app, CliContext& context);
void AddSearchCommand(CLI::App& app, CliContext& context);
void AddSetupCommands(CLI::App& app, CliContext& context);
void AddPlanCommands(CLI::App& app, CliContext& context);
void AddUploadCommands(CLI::App& app, CliContext& context);
void AddRolloutCommand(CLI::App& app, CliContext& context);

}  // namespace nodequest::cli
