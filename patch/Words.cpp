/*
 * Turns problems, disk letters, digests and raw bytes into the text d88patch shows. Each function
 * works from its arguments alone and keeps no state, so calls need no order. Disk names and byte
 * counts are taken from repack's functions, so both share one phrasing.
 */
#include "Words.h"

#include "HandedFiles.h"
#include "Repack.h"
#include "Wording.h"

#include <cstdint>

namespace patch {

std::string prefixedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += prefix + line + "\n";
    return text;
}

std::string problemLines(int status, const std::string& problem)
{
    std::string lines = prefix + problem + "\n";
    if (status == repack::refused)
        lines += std::string(prefix) + "nothing written\n";
    return lines;
}

char letterOf(const std::string& name)
{
    return repack::diskOfName(name).letter;
}

std::string diskOfLetter(char letter)
{
    // The disk number counts from 0 at A, so 'C' gives {2, 'C'}.
    return repack::kindName({letter - 'A', letter});
}

std::string lettersWords(const std::set<char>& letters)
{
    std::string list;
    // A set iterates in ascending order, so the letters come out sorted however they were
    // inserted.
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
        // The backslash is escaped too, as \x5C, so one in the result always starts an escape.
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

bool isUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // C0, C1 and anything above F4 can start no valid sequence; they get length 0, as do stray
        // continuation bytes.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                              : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point for each length, indexed by it: E0 80 80 decodes to 0, below 0x800,
        // and is refused as overlong, while E2 82 AC gives 0x20AC and passes.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string fileCount(size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace patch
