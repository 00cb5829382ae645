// The command lines' grammar: options may stand anywhere among the
// operands; a valued option ("-o OUT") takes the argument after it, once;
// as with getopt, --help and --version act where they stand: a wrong
// argument before them is still an error, anything after them is not read.
// A wrong command line is named on one line before the usage text.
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

// What is wrong with a command line, as answer() words it.
struct Mistake {
    enum Kind {
        none,
        unknownOption,    // "unknown option --bogus"
        missingValue,     // "-o is missing its value" (the last argument)
        repeatedOption,   // "-o given twice"
        extraArgument,    // "out.d88: one argument too many"
        missingArgument,  // "no FOLDER given" (argument names what is missing)
        other,            // the words alone, after the argument when there is one ("ARG: WORDS")
    };
    Kind kind = none;
    const char* argument = nullptr;
    const char* words = nullptr;  // added after "; " (for other, the whole problem)
};

// Takes an argument that is no option; false when it is one too many.
using TakeOperand = bool (*)(void* operands, const char* argument);

// A valued option that may be given again and again ("--author NAME"):
// each value goes to take, in the order given.
struct Repeated {
    const char* name;
    void (*take)(void* values, const char* value);
    void* values;
};

// Reads argv[1..]: help or version where they stand, wrong at the first
// argument that fits nothing (another one starting with "-", an operand too
// many, a valued option without its value or given twice), said in mistake;
// otherwise run. Whether the run has all it needs is the caller's to tell,
// and to say in mistake.
Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Flag> flags, TakeOperand take, void* operands, Mistake& mistake);
Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Repeated> repeated, std::initializer_list<Flag> flags, TakeOperand take,
                      void* operands, Mistake& mistake);

// Answers help, version or a wrong command line: the usage on standard
// output, the program's name and version, or the mistake after the
// program's name ("d88info: unknown option --bogus") and the usage on
// standard error. Returns the exit status.
int answer(Request request, const char* usage, const char* program, const Mistake& mistake = {});

}  // namespace cli

#endif
