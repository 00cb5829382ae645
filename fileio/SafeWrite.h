// Writing a user's file safely, as d88repack and d88patch do: the bytes go
// to a new file beside the target, are flushed to the disk and read back,
// and only a file that holds exactly them is renamed into place. On any
// failure nothing of the new file is left.
#ifndef D88EXTRACT_FILEIO_SAFEWRITE_H
#define D88EXTRACT_FILEIO_SAFEWRITE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fileio {

// Why a step failed, in the words that follow the program's name.
struct Failure {
    // The bytes read back are not those written: a fault of the program, or
    // of the system under it, not of the user's files.
    bool notAsWritten = false;
    std::string message;
};

// Makes a temporary file beside target and removes it at once: the folder
// takes the file that writing target needs.
bool canCreateBeside(const std::string& target, Failure& failure);

// Writes bytes to a new temporary file beside target, named in temporary,
// and checks it: read back in chunks and compared with the bytes, of which
// no second copy is made.
bool stageBeside(const uint8_t* bytes, size_t size, const std::string& target, std::string& temporary,
                 Failure& failure);
bool stageBeside(const std::vector<uint8_t>& bytes, const std::string& target, std::string& temporary,
                 Failure& failure);

// Writes bytes to the new file path (none may exist there) and checks it.
bool writeNew(const std::vector<uint8_t>& bytes, const std::string& path, Failure& failure);

// Removes a staged temporary file that is not to be put in place.
void discardStaged(const std::string& temporary);

// Renames a staged temporary file to target; without replace, a file at
// target (also one that appeared since it was looked for) is left as it is.
// On failure the temporary file is removed.
bool putInPlace(const std::string& temporary, const std::string& target, bool replace, Failure& failure);

}  // namespace fileio

#endif
