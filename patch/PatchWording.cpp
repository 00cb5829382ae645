#include "PatchWording.h"

#include "TitleFileName.h"
#include "Wording.h"

#include <cstdint>

namespace patch {

namespace {

// The title on one line: control characters as \xNN, the rest as it is.
std::string oneLine(const std::string& title)
{
    std::string line;
    for (const char c : title) {
        const unsigned char byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? printable(std::string(1, c)) : std::string(1, c);
    }
    return line;
}

std::string damageWords(const PatchDamage& damage)
{
    const std::string inFiles = std::string(filesFolder) + "/";
    switch (damage.kind) {
    case PatchDamage::none: return "";
    case PatchDamage::noJson: return "it holds no patch.json";
    case PatchDamage::json: return damage.detail;
    case PatchDamage::notATitleName:
        return "\"" + printable(damage.name) + "\" in patch.json is not a name d88extract gives a file";
    case PatchDamage::listedTwice: return damage.name + " is listed twice in patch.json";
    case PatchDamage::noChangedFile: return "patch.json lists no file that it changes";
    case PatchDamage::missing: return inFiles + damage.name + " is missing";
    case PatchDamage::wrongDigest:
        return inFiles + damage.name + " is " + digestWords(damage.found) +
               ", not the patched file patch.json lists, " + digestWords(damage.listed);
    case PatchDamage::notAFile: return inFiles + printable(damage.name) + " is not a file";
    case PatchDamage::notListed: return inFiles + printable(damage.name) + " is not a file patch.json lists";
    }
    return "";
}

}  // namespace

std::string prefixedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += prefix + line + "\n";
    return text;
}

std::string lettersWords(const std::set<char>& letters)
{
    std::string list;
    for (const char letter : letters)
        list += (list.empty() ? "" : ", ") + std::string(1, letter);
    return (letters.size() == 1 ? "disk " : "disks ") + list;
}

std::string digestWords(const Digest& digest)
{
    return repack::byteCount(static_cast<int64_t>(digest.size)) + " (sha256 " + digest.sha256 + ")";
}

std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
            continue;
        }
        static const char digits[] = "0123456789ABCDEF";
        shown += "\\x";
        shown += digits[byte >> 4];
        shown += digits[byte & 0x0F];
    }
    return shown;
}

std::string fileCount(size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string setProblemText(const SetProblem& problem, const std::vector<D88Input>& inputs)
{
    std::string lines = prefix + repack::describe(problem.contents, inputs[problem.input].name) + "\n";
    if (statusOf(problem) == repack::Status::refused)
        lines += std::string(prefix) + "nothing written\n";
    return lines;
}

std::vector<std::string> changeLines(const D88Repack& repack)
{
    std::vector<std::string> lines;
    for (const repack::DiskChange& change : repack.outcome.changes)
        lines.push_back(repack.d88File + ": " + repack::describe(change));
    return lines;
}

std::vector<std::string> problemLines(const D88Repack& repack)
{
    std::vector<std::string> lines;
    for (const std::string& line : repack::problemLines(repack.outcome, repackNames(repack)))
        lines.push_back(repack.d88File + ": " + line);
    return lines;
}

std::string checkText(const PatchCheck& check)
{
    if (check.damage.kind == PatchDamage::none)
        return "";
    return std::string(prefix) + "the patch is damaged: " + damageWords(check.damage) + "\n";
}

std::string showText(const PatchSummary& summary)
{
    std::string text = "title: " + (summary.title.empty() ? std::string("(none)") : oneLine(summary.title)) + "\n";
    text += std::string("grow: ") + (summary.grow ? "yes" : "no") + "\n";
    text += "needs " + lettersWords(summary.needed) + "\n";
    // Names in a column as wide as PROG.
    for (const PatchSummary::File& file : summary.files)
        text += file.name + std::string(titledisk::TitleFileName::maxLength + 1 - file.name.size(), ' ') +
                repack::withCommas(static_cast<int64_t>(file.originalSize)) + " -> " +
                repack::byteCount(static_cast<int64_t>(file.patchedSize)) + "\n";
    text += fileCount(summary.unchanged) + " unchanged\n";
    return text;
}

}  // namespace patch
