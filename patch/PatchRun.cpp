// d88patch's command line: the arguments, and the command they name
// (Commands.h); the work itself is the library's (Make.h, Apply.h, Show.h),
// over bytes in memory.
#include "PatchRun.h"

#include "CommandLine.h"
#include "Commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using patch::Arguments;

// The options here, the lists in parse() and the table in foreignOption() have to agree. An option
// that parse() reads but the table lacks would be accepted by every command without a word.
constexpr char usage[] =
    "Usage: d88patch make ORIGINAL.d88... FOLDER -o PATCH [--grow] [--title TEXT]\n"
    "                [--release TEXT] [--author NAME]... [--notes FILE] [--force]\n"
    "       d88patch apply PATCH... DUMP.d88... -o OUTFOLDER [--force] [--dry-run]\n"
    "       d88patch show PATCH [--json] | show PATCH... DUMP.d88...\n"
    "       d88patch --help | --version\n"
    "  make       write the patch file PATCH (NAME.d88patch): a delta of each file of\n"
    "             FOLDER that differs from what d88extract writes from the ORIGINALs\n"
    "  apply      write the whole set of DUMPs into OUTFOLDER, the patches applied\n"
    "             in the order given, and with several DUMPs a playlist\n"
    "  show       print what PATCH is and what it changes, or what each PATCH\n"
    "             finds on the DUMPs\n"
    "  -o         the patch file to write, or the folder for the patched D88 files\n"
    "  --grow     let files use the unused sectors after a disk's last file\n"
    "  --title    a title for the patch, stored in it\n"
    "  --release  its release (\"1.0\"), stored in it\n"
    "  --author   an author, stored in it; once for each\n"
    "  --notes    a UTF-8 text file stored in it: what it does, credits, how to play\n"
    "  --force    replace PATCH, or OUTFOLDER's files, if they exist\n"
    "  --dry-run  print what apply would do, write nothing\n"
    "  --json     print the patch as JSON\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// An option the command does not take, or nullptr.
const char* foreignOption(const Arguments& args)
{
    const bool show = args.command == "show";
    const bool make = args.command == "make";
    // One row for each option: whether it was given, whether this command takes it, and its name.
    // For "show PATCH --title X" the title is not null but make is false, so "--title" comes back.
    // The rows with !show count on misfit() having refused unknown commands before, since any word
    // but show would pass there.
    const struct {
        bool given;
        bool taken;
        const char* name;
    } options[] = {
        {args.out != nullptr, !show, "-o"},         {args.title != nullptr, make, "--title"},
        {args.release != nullptr, make, "--release"}, {!args.authors.empty(), make, "--author"},
        {args.notes != nullptr, make, "--notes"},   {args.grow, make, "--grow"},
        {args.force, !show, "--force"},             {args.dryRun, args.command == "apply", "--dry-run"},
        {args.json, show, "--json"},
    };
    // The order of the rows, not of the command line, decides which of several foreign options is
    // named.
    for (const auto& option : options)
        if (option.given && !option.taken)
            return option.name;
    return nullptr;
}

// What keeps the options and operands from fitting the command, in words;
// empty when they fit.
std::string misfit(const Arguments& args)
{
    // The checks go from the general to the particular, and the first that fails gives the words:
    // the command, then its options, then its operands, then the output.
    const std::string& command = args.command;
    if (command.empty())
        return "no command given (make, apply or show)";
    if (command != "make" && command != "apply" && command != "show")
        return command + ": not a command (make, apply or show)";
    if (const char* option = foreignOption(args))
        return command + ": " + option + " is not an option of " + command;
    const std::vector<std::string>& operands = args.operands;
    // show is done here: it needs one operand, and foreignOption() has already refused -o for it,
    // so the checks of the output below are for make and apply alone.
    if (command == "show")
        return operands.empty() ? "show: no PATCH given" : "";
    const char* wanted = command == "make" ? "ORIGINAL.d88... and then FOLDER" : "PATCH... and then DUMP.d88...";
    // Both kinds of operand stand in one list, so only their number is checked here. "make a.d88"
    // gives "make: give ORIGINAL.d88... and then FOLDER; only a.d88 is given".
    if (operands.size() < 2)
        return command + ": give " + wanted + (operands.empty() ? "" : "; only " + operands[0] + " is given");
    // A null pointer means that -o was not given, an empty string that it was given without a
    // name. The null test has to come first, as the next check reads through the pointer.
    if (args.out == nullptr)
        return command + ": no output given; give it with -o " + (command == "make" ? "PATCH" : "OUTFOLDER");
    if (*args.out == '\0')
        return "-o: the output's name is empty";
    return "";
}

// The command first, its operands after it; options may stand anywhere,
// before the command too.
bool takeOperand(void* operands, const char* argument)
{
    // The pointer is the &args that parse() hands to readArguments along with this function; the
    // two have to match in type.
    Arguments& args = *static_cast<Arguments*>(operands);
    if (args.command.empty())
        args.command = argument;
    else
        args.operands.push_back(argument);
    return true;
}

void takeAuthor(void* authors, const char* argument)
{
    // Only the pointer is kept, so the argument's text has to outlive the list. The cast needs the
    // &args.authors given beside this function in parse().
    static_cast<std::vector<const char*>*>(authors)->push_back(argument);
}

// Reads the command line into args, then checks that its parts fit together. words belongs to the
// caller because mistake may point into it.
cli::Request parse(int argc, const char* const* argv, Arguments& args, cli::Mistake& mistake, std::string& words)
{
    const cli::Request request = cli::readArguments(
        argc, argv, {{"-o", &args.out}, {"--title", &args.title}, {"--release", &args.release}, {"--notes", &args.notes}},
        {{"--author", takeAuthor, &args.authors}},
        {{"--grow", &args.grow}, {"--force", &args.force}, {"--dry-run", &args.dryRun}, {"--json", &args.json}},
        takeOperand, &args, mistake);
    // Anything but a run goes back before misfit(), so --help and --version need no command.
    if (request != cli::Request::run)
        return request;
    words = misfit(args);
    if (words.empty())
        return request;
    // mistake holds a bare pointer into words: words must not change or go away until the mistake
    // has been told.
    mistake = {cli::Mistake::other, nullptr, words.c_str()};
    return cli::Request::wrong;
}

int patchOver(int argc, const char* const* argv)
{
    Arguments args;
    cli::Mistake mistake;
    // Declared here, beside mistake, so that it still lives when cli::answer reads the mistake.
    std::string words;
    const cli::Request request = parse(argc, argv, args, mistake, words);
    if (request != cli::Request::run)
        return cli::answer(request, usage, patch::tool.name(), mistake);
    if (args.command == "make")
        return patch::makeCommand(args);
    if (args.command == "apply")
        return patch::applyCommand(args);
    // misfit() has let only make, apply and show through, so what is left is show.
    return patch::showCommand(args);
}

}  // namespace

int runPatch(int argc, const char* const* argv)
{
    // A status other than success is returned as it is, and standard output is then not asked
    // about.
    const int status = patchOver(argc, argv);
    // A run that printed all it had to (show, a dry run, --help) has not
    // done so until its text is written.
    return status == cli::success && !patch::tool.standardOutputWritten() ? cli::failure : status;
}
