// The operator's command file with its sections of Command, ReplyFilter and Compare lines.
#include "common/command_file.h"
#include "fuzz_input.h"

using namespace nodequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CommandFileParse parse = ParseCommandFile(fuzz::AsText(data, size));
    fuzz::Require(!parse.formatError || (parse.file.sections.empty() && parse.errorLine > 0));
    for (const CommandSection& section : parse.file.sections) {
        fuzz::Require(section.command.size() <= kCommandFileValueLimit);
    }
    return 0;
}
