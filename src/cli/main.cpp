/*
 * Entry point of nodequest-cli: builds one CLI11 command tree whose subcommands all share a
 * CliContext, parses the command line and returns the exit code that a subcommand callback left in
 * the context. Subcommand callbacks run inside app.parse, so a UsageError thrown from one is
 * caught here like any other parse error and ends the program with kExitUsage.
 */
#include <cstdlib>
#include <iostream>

#include "cli/cli_context.h"
#include "platform/terminal.h"

namespace nodequest::cli {

void UsageError(const std::string& message) {
    // ValidationError is a CLI11 ParseError, so it is caught by the handler around app.parse in
    // main.
    throw CLI::ValidationError(message);
}

}  // namespace nodequest::cli

int main(int argc, char** argv) {
    using namespace nodequest::cli;
    nodequest::WriteStandardStreamsUnchanged();
    CliContext context;
    CLI::App app{"Nodequest: find and manage the network video devices on this network.", "nodequest-cli"};
    // With a positive count, CLI11 requires exactly one subcommand at the top level.
    app.require_subcommand(1);
    // Subcommands made after this pass the options they do not know on to the program, so the global
    // options may also follow the subcommand, as users type them.
    app.fallthrough();
    std::string logFile;
    // The environment value is read before the option is added, so it becomes the default and
    // --log overrides it.
    if (const char* fromEnvironment = std::getenv("NODEQUEST_LOG")) {
        logFile = fromEnvironment;
    }
    app.add_option("--log", logFile, "Mirror the diagnostic log to FILE (also NODEQUEST_LOG)");
    app.parse_complete_callback([&] {
        // An unopenable log file is reported as a usage error through the same ParseError path.
        if (!logFile.empty() && !context.log.mirrorTo(logFile)) {
            UsageError("cannot open log file " + logFile);
        }
    });

    AddSearchCommand(app, context);
    AddUpnpCommand(app, context);
    AddOnvifCommand(app, context);
    AddSetupCommands(app, context);
    AddPlanCommands(app, context);
    AddDeviceCommands(app, context);
    AddPasswordCommand(app, context);
    AddReportCommand(app, context);
    AddUploadCommands(app, context);
    AddRolloutCommand(app, context);
    AddAdaptersCommand(app, context);
    AddPacketCommands(app, context);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& success) {
        // CLI11 signals --help and similar with Success; app.exit prints the output and supplies
        // the exit code.
        return app.exit(success);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the parse error; its own return value is dropped in favour of
        // kExitUsage.
        app.exit(error);
        return kExitUsage;
    }
    return context.exitCode;
}
