/*
 * Puts results into words and returns them as strings; nothing is printed here. The functions in
 * the unnamed namespace give clauses or blocks of text, and the others join these into whole
 * lines, with the prefix where they are meant for standard error. Text that comes from a patch
 * goes through oneLine() where its own letters should stay, or through printable() where plain
 * ASCII is wanted. In the functions that switch on a kind, the kind decides which other fields of
 * the result are read.
 */
#include "PatchWording.h"

#include "Limits.h"
#include "Sha256.h"
#include "Texts.h"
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
        // Where char is signed, a byte such as 0xE3 would be -29 and count as a control character.
        // As 227 it passes, so UTF-8 letters stay whole.
        const unsigned char byte = static_cast<unsigned char>(c);
        // A line feed becomes the four characters \x0A. A backslash stays as it is here, though
        // printable() would escape it.
        line += byte < 0x20 || byte == 0x7F ? printable(std::string(1, c)) : std::string(1, c);
    }
    return line;
}

// Each clause lacks its subject, which damageWords() puts before it: "it " for the file, "its
// content " for what the file holds.
std::string cborWords(const CborFault& fault)
{
    switch (fault.kind) {
    case CborFault::none: return "";
    case CborFault::notCbor: return "is not well-formed CBOR";
    case CborFault::tooDeep:
        return "nests lists and maps deeper than a patch does (" + std::to_string(deepestNesting) + " levels)";
    case CborFault::duplicateKey: return "holds a map with a key twice";
    case CborFault::notUtf8: return "holds text that is not UTF-8";
    case CborFault::tag: return "holds a CBOR tag, which a patch never has";
    case CborFault::trailing: return "has bytes after its end";
    }
    // Reached only by a kind that has no case above.
    return "";
}

// The clause that damageText() puts after "is damaged: ", without prefix, full stop or line end.
std::string damageWords(const PatchDamage& damage)
{
    const std::string inFiles = std::string(filesFolder) + "/";
    // Version 1 is a folder whose list is patch.json; in later versions the list is inside the
    // patch file itself.
    const std::string list = damage.version == 1 ? "patch.json" : "the patch";
    switch (damage.kind) {
    case PatchDamage::none: return "";
    case PatchDamage::noJson: return "it holds no patch.json";
    case PatchDamage::json: return damage.detail;
    // A name that failed the naming rule may hold any bytes, so it is quoted and made printable.
    case PatchDamage::notATitleName:
        return "\"" + printable(damage.name) + "\" in " + list + " is not a name d88extract gives a file";
    case PatchDamage::listedTwice: return damage.name + " is listed twice in " + list;
    case PatchDamage::noChangedFile: return list + " lists no file that it changes";
    case PatchDamage::tooLarge:
        return "it is " + repack::byteCount(static_cast<int64_t>(damage.found.size)) +
               ", larger than any patch of the title can be (" +
               repack::byteCount(static_cast<int64_t>(largestPatchFile)) + ")";
    case PatchDamage::zip:
        return "it is a ZIP file, not a d88patch file (a version-1 patch.zip holds the folder patch/: unzip it and "
               "give the folder)";
    case PatchDamage::badCbor: return (damage.inContent ? "its content " : "it ") + cborWords(damage.cbor);
    case PatchDamage::notAPatchFile: return "it is not a d88patch file (no map whose format is \"d88patch\")";
    case PatchDamage::unknownVersion:
        return "it is of a version this d88patch does not know (it knows version 2, and version-1 folders)";
    case PatchDamage::file: return damage.detail;
    case PatchDamage::contentDigest: return "its content does not match its sha256";
    case PatchDamage::delta:
        return "the delta of " + damage.name + " does not decode (" + vcdiff::damageName(damage.deltaDamage) +
               "): " + damage.detail;
    // The delta was decoded but its result differs: found is the digest of what came out, listed
    // the one the patch promises. wrongDigest uses the same two fields for a file in the folder.
    case PatchDamage::deltaDigest:
        return "the delta of " + damage.name + " gives " + digestWords(damage.found) +
               ", not the patched file the patch lists, " + digestWords(damage.listed);
    case PatchDamage::missing: return inFiles + damage.name + " is missing";
    case PatchDamage::wrongDigest:
        return inFiles + damage.name + " is " + digestWords(damage.found) +
               ", not the patched file patch.json lists, " + digestWords(damage.listed);
    case PatchDamage::notAFile: return inFiles + printable(damage.name) + " is not a file";
    case PatchDamage::notListed: return inFiles + printable(damage.name) + " is not a file patch.json lists";
    }
    return "";
}

// The notes under "notes:", each line indented by two spaces; a line break
// is LF or CR LF.
std::string notesLines(const std::string& notes)
{
    if (notes.empty())
        return "notes: (none)\n";
    std::string text = "notes:\n";
    // An empty line gets no indent, so no blanks trail: "ab" gives "  ab" and an empty line stays
    // empty.
    for (const std::string& line : linesOf(notes))
        text += (line.empty() ? "" : "  " + oneLine(line)) + "\n";
    return text;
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
    // A std::set runs in ascending order, so the letters come sorted however they were put in: D,
    // A and B give "disks A, B, D".
    for (const char letter : letters)
        list += (list.empty() ? "" : ", ") + std::string(1, letter);
    return (letters.size() == 1 ? "disk " : "disks ") + list;
}

std::string digestWords(const Digest& digest)
{
    return repack::byteCount(static_cast<int64_t>(digest.size)) + " (sha256 " + hexOf(digest.sha256) + ")";
}

std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, as \x5C, so a \x in the result always starts an
        // escaped byte and two different texts never look alike.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
            continue;
        }
        static const char digits[] = "0123456789ABCDEF";
        shown += "\\x";
        // The high four bits give the first digit, the low four the second: 0xE3 gives 14 and 3,
        // thus "E3".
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
    // problem.input is an index, so inputs has to be the same list, in the same order, that the
    // problem was found in.
    std::string lines = prefix + repack::describe(problem.contents, inputs[problem.input].name) + "\n";
    // The second line is for a refusal alone; a problem with another status ends after the first.
    if (statusOf(problem) == repack::Status::refused)
        lines += std::string(prefix) + "nothing written\n";
    return lines;
}

std::vector<std::string> changeLines(const D88Repack& repack)
{
    std::vector<std::string> lines;
    // The parameter does not hide the namespace of the same name: before :: only namespaces and
    // types are looked up. The lines carry neither prefix nor line end, which prefixedLines() can
    // add.
    for (const repack::DiskChange& change : repack.outcome.changes)
        lines.push_back(repack.d88File + ": " + repack::describe(change));
    return lines;
}

std::vector<std::string> problemLines(const D88Repack& repack)
{
    std::vector<std::string> lines;
    // The qualified name calls the repack library's function; without repack:: the call would name
    // this function's own overloads.
    for (const std::string& line : repack::problemLines(repack.outcome, repackNames(repack)))
        lines.push_back(repack.d88File + ": " + line);
    return lines;
}

std::string damageText(const PatchDamage& damage, const std::string& name)
{
    // No damage gives an empty text, so a caller can append the result without a test of its own.
    if (damage.kind == PatchDamage::none)
        return "";
    return std::string(prefix) + "the patch " + (name.empty() ? "" : name + " ") + "is damaged: " +
           damageWords(damage) + "\n";
}

std::string checkText(const PatchCheck& check, const std::string& name)
{
    return damageText(check.damage, name);
}

std::string patchWords(const GivenPatch& patch)
{
    // The title goes through oneLine(), so a line break stored in it cannot split the message.
    return patch.patch.title.empty() ? patch.name : patch.name + " (\"" + oneLine(patch.patch.title) + "\")";
}

std::string textProblemWords(const TextProblem& problem)
{
    static const char* const fields[] = {"the title is", "the release is", "an author is", "the notes are"};
    // The field is used as an index into the list above, so the list has to follow the order of
    // the enumerators. It is read before the kind is looked at and must be in range even when
    // there is no problem.
    const std::string field = fields[problem.field];
    switch (problem.kind) {
    case TextProblem::none: return "";
    case TextProblem::notUtf8: return field + " not UTF-8 text";
    case TextProblem::tooLong:
        return field + " longer than " + repack::byteCount(static_cast<int64_t>(problem.limit));
    // Here limit is a number of authors, while for tooLong it is a number of bytes.
    case TextProblem::tooMany: return "more than " + std::to_string(problem.limit) + " authors";
    }
    return "";
}

// Each line is made from the summary alone. In the file lines the padding is maxLength + 1 less
// the name's length, so a name of maxLength characters still gets one blank. The subtraction is
// unsigned: a name longer than maxLength + 1 would wrap to a huge count, so names have to keep to
// the title's limit.
std::string showText(const PatchSummary& summary)
{
    const auto orNone = [](const std::string& text) { return text.empty() ? std::string("(none)") : oneLine(text); };
    std::string authors;
    for (const std::string& author : summary.authors)
        authors += (authors.empty() ? "" : ", ") + oneLine(author);
    std::string text = "title: " + orNone(summary.title) + "\n";
    text += "release: " + orNone(summary.release) + "\n";
    // The authors were put on one line each already; orNone() escapes the joined text again, which
    // changes nothing because no control character is left in it.
    text += "authors: " + orNone(authors) + "\n";
    text += notesLines(summary.notes);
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
