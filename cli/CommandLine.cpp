#include "CommandLine.h"

#include "ExitStatus.h"

#include <cstdio>
#include <cstring>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace cli {

Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Flag> flags, TakeOperand take, void* operands)
{
    return readArguments(argc, argv, valued, {}, flags, take, operands);
}

Request readArguments(int argc, const char* const* argv, std::initializer_list<Valued> valued,
                      std::initializer_list<Repeated> repeated, std::initializer_list<Flag> flags, TakeOperand take,
                      void* operands)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0)
            return Request::help;
        if (std::strcmp(arg, "--version") == 0)
            return Request::version;
        bool known = false;
        for (const Valued& option : valued)
            if (!known && std::strcmp(arg, option.name) == 0 && i + 1 < argc && *option.value == nullptr) {
                *option.value = argv[++i];
                known = true;
            }
        for (const Repeated& option : repeated)
            if (!known && std::strcmp(arg, option.name) == 0 && i + 1 < argc) {
                if (!option.take(option.values, argv[++i]))
                    return Request::wrong;
                known = true;
            }
        for (const Flag& flag : flags)
            if (!known && std::strcmp(arg, flag.name) == 0) {
                *flag.given = true;
                known = true;
            }
        if (!known && (arg[0] == '-' || !take(operands, arg)))
            return Request::wrong;
    }
    return Request::run;
}

int answer(Request request, const char* usage, const char* program)
{
    switch (request) {
    case Request::help:
        std::fputs(usage, stdout);
        return success;
    case Request::version:
        std::printf("%s %s\n", program, D88EXTRACT_VERSION);
        return success;
    case Request::wrong:
    case Request::run:
        break;
    }
    std::fputs(usage, stderr);
    return failure;
}

}  // namespace cli
