#include "RepackCall.h"

#include <sstream>
#include <utility>

namespace patch {

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

RepackResult repackInput(const D88Input& input, const repack::HandedFiles& handed, bool grow)
{
    repack::Options options;
    options.grow = grow;
    // The repack patches a copy in place: the input stays as it is for the
    // check of what the patch gives.
    Bytes image = input.bytes;
    const repack::Outcome outcome =
        repack::repackBytes(image.data(), image.size(), handed, options, {input.name, "the patch", {}});
    RepackResult result{outcome.status, {}, {}, {}};
    if (outcome.status == repack::written)
        result.image = std::move(image);
    // Its standard output: a line per disk that changes ("image 1, data disk
    // 1 (B): ..."), then lines about the handed files, which here are the
    // patch's own.
    for (const std::string& line : linesOf(outcome.out))
        if (line.rfind("image ", 0) == 0)
            result.changes.push_back(line);
    const std::string name = "d88repack: ";
    for (const std::string& line : linesOf(outcome.err))
        if (line != name + "nothing written")
            result.problems.push_back(line.rfind(name, 0) == 0 ? line.substr(name.size()) : line);
    return result;
}

}  // namespace patch
