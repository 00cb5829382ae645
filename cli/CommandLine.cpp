/*
 * Walks a command line argument by argument, sorts each into option, value or operand, and turns
 * the result into printed text and an exit status. The caller's own variables hold the results:
 * readArguments writes through the pointers in the option lists and hands operands to a callback,
 * so nothing is allocated. A caller reads the arguments first, then passes whatever is not a plain
 * run to answer(), together with the same Mistake that readArguments filled in. The mistake goes
 * to standard error before the usage text.
 */
#include "CommandLine.h"

#include "ExitStatus.h"

#include <cstdio>
#include <cstring>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace cli {

namespace {

// An option of the list, by name; nullptr for none.
template <typename Option>
const Option* named(std::initializer_list<Option> options, const char* arg)
{
    // A linear search with exact matching: neither "--for" nor "--force=x" finds "--force". With
    // the same name listed twice, the first entry wins.
    for (const Option& option : options)
        if (std::strcmp(arg, option.name) == 0)
            return &option;
    return nullptr;
}

// The mistake on one line of standard error, after the program's name.
void say(const Mistake& mistake, const char* program)
{
    // Some mistakes carry no argument; an empty string keeps a null pointer from reaching %s.
    const char* arg = mistake.argument != nullptr ? mistake.argument : "";
    std::fprintf(stderr, "%s: ", program);
    switch (mistake.kind) {
    case Mistake::none: return;
    case Mistake::unknownOption: std::fprintf(stderr, "unknown option %s", arg); break;
    case Mistake::missingValue: std::fprintf(stderr, "%s is missing its value", arg); break;
    case Mistake::repeatedOption: std::fprintf(stderr, "%s given twice", arg); break;
    case Mistake::extraArgument: std::fprintf(stderr, "%s: one argument too many", arg); break;
    case Mistake::missingArgument: std::fprintf(stderr, "no %s given", arg); break;
    case Mistake::other:
        if (mistake.argument != nullptr)
            std::fprintf(stderr, "%s: ", arg);
        break;
    }
    // For other, the words are the problem itself and follow directly; for the rest they are an
    // addition. With argument FOLDER and words "see below", missingArgument ends as "no FOLDER
    // given; see below", while other gives "FOLDER: see below".
    if (mistake.words != nullptr)
        std::fprintf(stderr, "%s%s", mistake.kind == Mistake::other ? "" : "; ", mistake.words);
    std::fputc('\n', stderr);
}

}  // namespace

Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Flag> flags, TakeOperand take, void* operands, Mistake& mistake)
{
    return readArguments(argc, argv, valued, {}, flags, take, operands, mistake);
}

Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Repeated> repeated, std::initializer_list<Flag> flags, TakeOperand take,
                      void* operands, Mistake& mistake)
{
    // Starts at 1 because argv[0] is not an argument of the user's. What earlier arguments stored
    // stays stored when a later one ends the loop with help, version or wrong.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0)
            return Request::help;
        if (std::strcmp(arg, "--version") == 0)
            return Request::version;
        if (const Valued* option = named(valued, arg)) {
            // A value still null means the option has not been seen, so the caller must set it to
            // null beforehand. The missing value is tested first: in "-o A -o" the second -o is
            // reported as missing its value, in "-o A -o B" as repeated. The value is taken
            // unexamined, so "-o --help" stores "--help" and shows no help.
            if (i + 1 >= argc || *option->value != nullptr) {
                mistake = {i + 1 >= argc ? Mistake::missingValue : Mistake::repeatedOption, arg, nullptr};
                return Request::wrong;
            }
            *option->value = argv[++i];
        } else if (const Repeated* again = named(repeated, arg)) {
            if (i + 1 >= argc) {
                mistake = {Mistake::missingValue, arg, nullptr};
                return Request::wrong;
            }
            again->take(again->values, argv[++i]);
        } else if (const Flag* flag = named(flags, arg)) {
            *flag->given = true;
        } else if (arg[0] == '-') {
            // Reached only after all three lists have been searched. A lone "-" ends here too,
            // unless a list names it; an empty argument does not, and goes to take as an operand.
            mistake = {Mistake::unknownOption, arg, nullptr};
            return Request::wrong;
        } else if (!take(operands, arg)) {
            mistake = {Mistake::extraArgument, arg, nullptr};
            return Request::wrong;
        }
    }
    return Request::run;
}

int answer(Request request, const char* usage, const char* program, const Mistake& mistake)
{
    switch (request) {
    case Request::help:
        std::fputs(usage, stdout);
        return success;
    case Request::version:
        std::printf("%s %s\n", program, D88EXTRACT_VERSION);
        return success;
    case Request::wrong:
    // A run comes here when the caller found something lacking after the arguments themselves had
    // read well.
    case Request::run:
        break;
    }
    // With the default Mistake only the usage is printed.
    if (mistake.kind != Mistake::none)
        say(mistake, program);
    std::fputs(usage, stderr);
    return failure;
}

}  // namespace cli
