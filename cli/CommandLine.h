// The command lines' grammar: options may stand anywhere among the
// operands; a valued option ("-o OUT") takes the argument after it, once;
// as with getopt, --help and --version act where they stand: a wrong
// argument before them is still an error, anything after them is not read.
// Allocation-free, for d88info too.
#ifndef D88EXTRACT_CLI_COMMANDLINE_H
#define D88EXTRACT_CLI_COMMANDLINE_H

#include <initializer_list>

namespace cli {

enum class Request { run, help, version, wrong };

struct Flag {
    const char* name;  // "--force"
    bool* given;
};

struct Valued {
    const char* name;    // "-o"
    const char** value;  // stays null until given; a second one is wrong
};

// Takes an argument that is no option; false when it is one too many.
using TakeOperand = bool (*)(void* operands, const char* argument);

// A valued option that may be given again and again ("--author NAME"):
// each value goes to take, in the order given.
struct Repeated {
    const char* name;
    TakeOperand take;
    void* values;
};

// Reads argv[1..]: help or version where they stand, wrong at the first
// argument that fits nothing (another one starting with "-", an operand too
// many), otherwise run; whether the run has all it needs is the caller's
// to tell.
Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Flag> flags, TakeOperand take, void* operands);
Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Repeated> repeated, std::initializer_list<Flag> flags, TakeOperand take,
                      void* operands);

// Answers help, version or a wrong command line: the usage on standard
// output, the program's name and version, or the usage on standard error.
// Returns the exit status.
int answer(Request request, const char* usage, const char* program);

}  // namespace cli

#endif
