// d88patch's commands, as the command line gives them (PatchRun.cpp): make
// (MakeCommand.cpp), apply and show (ApplyCommand.cpp), and what they read
// (CommandParts.cpp). Each returns the exit status.
#ifndef D88EXTRACT_PATCH_COMMANDS_H
#define D88EXTRACT_PATCH_COMMANDS_H

#include "Chains.h"
#include "Patch.h"
#include "Program.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

extern const cli::Program tool;

struct Arguments {
    std::string command;
    std::vector<std::string> operands;  // the arguments that are neither options nor their values
    const char* out = nullptr;
    const char* title = nullptr;
    const char* release = nullptr;
    std::vector<const char*> authors;
    const char* notes = nullptr;  // the file's path
    bool grow = false;
    bool force = false;
    bool dryRun = false;
    bool json = false;
};

int makeCommand(const Arguments& args);
int applyCommand(const Arguments& args);
int showCommand(const Arguments& args);

// The D88 files at paths, read whole; false, said, when one cannot be.
bool readD88Files(const std::vector<std::string>& paths, std::vector<D88Input>& inputs);

// The patch at path, a patch file or a version-1 folder, checked, as apply
// and show take it; exit status success when it is sound. Damage is said
// of "the patch", or with named of the patch by its path.
int readPatch(const std::string& path, Patch& patch, bool named = false);

// The operands of apply and show split: each that is a patch (a folder, a
// NAME.d88patch, a file that reads as a patch file; the first always),
// and the D88 files.
void splitOperands(const std::vector<std::string>& operands, std::vector<std::string>& patches,
                   std::vector<std::string>& d88Files);

// The patches at paths read in turn, each named by its path; exit status
// success when all are sound.
int readPatches(const std::vector<std::string>& paths, std::vector<GivenPatch>& patches);

// What a command's library call said: out on standard output, flushed
// before err goes to standard error.
void print(const std::string& out, const std::string& err);

bool isFolder(const std::string& path);
bool exists(const std::string& path);  // also a link that leads nowhere

}  // namespace patch

#endif
