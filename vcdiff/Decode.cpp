// Reading a delta: every field is outside input, checked where it enters
// against what it may name before it is used.
#include "Vcdiff.h"

#include "AddressCache.h"
#include "Adler32.h"
#include "CodeTable.h"
#include "Format.h"
#include "Integers.h"

#include <cstdio>

namespace vcdiff {

namespace {

std::string number(std::uint64_t value) { return std::to_string(value); }

std::string hexByte(std::uint8_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Where a window's copies read from: its source or target segment, then
// the window's own bytes as they are rebuilt.
// The bytes themselves are looked up only once the window's target bytes
// have their room: a target segment lies in the same buffer.
struct Segment {
    // Null when the window has no segment; size is then 0, so no copy reads through it.
    const Bytes* base = nullptr;
    std::size_t position = 0;
    std::uint64_t size = 0;
    const std::uint8_t* bytes() const { return base == nullptr ? nullptr : base->data() + position; }
};

// Three separate cursors over one window's body: instructions drives the loop in run, while data
// and addresses advance only as an instruction needs them.
struct Sections {
    ByteReader data;
    ByteReader instructions;
    ByteReader addresses;
};

// Rebuilds the target window by window into one buffer. Call header once, then window as long as
// it returns true and the delta has bytes left, then finish once. A failed check records its
// damage and words through fail, and the false it returns is passed up unchanged, so decoding
// stops at the first damage.
class Decoder {
public:
    Decoder(const Bytes& original, std::size_t limit) : original_(original), limit_(limit) {}

    bool header(ByteReader& delta);
    bool window(ByteReader& delta);
    Decoded finish();

private:
    bool fail(Damage damage, const std::string& words);
    bool read(ByteReader& reader, std::uint64_t& value, const char* what);
    bool readByte(ByteReader& reader, std::uint8_t& value, const char* what);
    bool segment(std::uint8_t indicator, ByteReader& delta, Segment& segment);
    bool run(Sections& sections, const Segment& segment, std::size_t start, std::size_t size);
    bool copy(ByteReader& addresses, AddressCache& cache, const Instruction& copy, std::uint64_t size,
              const Segment& segment, std::size_t start, std::size_t produced);

    // Held by reference: the original must outlive the decoder.
    const Bytes& original_;
    // The most bytes target_ may hold over all windows. window checks it before it grows target_,
    // so limit_ - target_.size() cannot wrap.
    const std::size_t limit_;
    // What all windows so far rebuilt; later windows may use it as their segment.
    Bytes target_;
    // 0 while the header is read, then the number of the current window from 1 on; it only serves
    // the words of a failure.
    int window_ = 0;
    Damage damage_ = Damage::none;
    std::string words_;
};

// Puts the place before the words, as in "window 2: a RUN beyond the data section". Returns false
// so that a check can fail and return in one statement.
bool Decoder::fail(Damage damage, const std::string& words)
{
    damage_ = damage;
    words_ = (window_ == 0 ? std::string("header: ") : "window " + number(window_) + ": ") + words;
    return false;
}

// Reads a variable-length integer and turns a bad status into damage; what names the field and is
// put into the words.
bool Decoder::read(ByteReader& reader, std::uint64_t& value, const char* what)
{
    switch (reader.readInteger(value)) {
    case ReadStatus::ok:
        return true;
    case ReadStatus::overflow:
        return fail(Damage::overflow, std::string(what) + " does not fit in 64 bits");
    case ReadStatus::truncated:
        break;
    }
    return fail(Damage::truncated, std::string("ends inside ") + what);
}

bool Decoder::readByte(ByteReader& reader, std::uint8_t& value, const char* what)
{
    if (reader.readByte(value) == ReadStatus::ok)
        return true;
    return fail(Damage::truncated, std::string("ends before ") + what);
}

bool Decoder::header(ByteReader& delta)
{
    // A delta that ends inside the magic counts as not VCDIFF, not as truncated, since nothing yet
    // shows that it is one.
    for (const std::uint8_t expected : magic) {
        std::uint8_t byte = 0;
        if (delta.readByte(byte) != ReadStatus::ok || byte != expected)
            return fail(Damage::notVcdiff, "not a VCDIFF delta of version 0");
    }
    std::uint8_t indicator = 0;
    if (!readByte(delta, indicator, "the header indicator"))
        return false;
    if (indicator & headerSecondaryCompression)
        return fail(Damage::unsupported, "secondary compression");
    if (indicator & headerCodeTable)
        return fail(Damage::unsupported, "a code table of its own");
    // The two bits with words of their own are ruled out above, so whatever is left besides the
    // application data bit is unknown.
    if (indicator & ~headerApplicationData)
        return fail(Damage::unsupported, "unknown header indicator bits " + hexByte(indicator));
    if (indicator & headerApplicationData) {
        std::uint64_t size = 0;
        if (!read(delta, size, "the application header's length"))
            return false;
        // Compared in 64 bits before the cast below, which then cannot lose bits. The application
        // data itself is skipped unread.
        if (size > delta.remaining())
            return fail(Damage::truncated, "an application header of " + number(size) + " bytes with " +
                                               number(delta.remaining()) + " left");
        delta.skip(static_cast<std::size_t>(size));
    }
    if (delta.atEnd())
        return fail(Damage::truncated, "no window after the header");
    return true;
}

// Fills segment from the length and position that follow the indicator. With neither segment bit
// set it reads nothing and leaves segment empty, and the window can then copy only from its own
// bytes.
bool Decoder::segment(std::uint8_t indicator, ByteReader& delta, Segment& segment)
{
    if ((indicator & (windowFromSource | windowFromTarget)) == 0)
        return true;
    const bool fromSource = indicator & windowFromSource;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    if (!read(delta, size, "the segment's length") || !read(delta, position, "the segment's position"))
        return false;
    // A target segment is what the earlier windows rebuilt.
    const std::uint64_t available = fromSource ? original_.size() : target_.size();
    // Testing size first keeps available - size from wrapping, and position + size, which could
    // overflow, is never formed. With 1000 bytes available, a segment of 300 may start at 700 at
    // most.
    if (size > available || position > available - size)
        return fail(Damage::outOfRange, "a segment of " + number(size) + " bytes at " + number(position) +
                                            " outside the " + number(available) + " bytes of the " +
                                            (fromSource ? "original" : "target so far"));
    segment.base = fromSource ? &original_ : &target_;
    segment.position = static_cast<std::size_t>(position);
    segment.size = size;
    return true;
}

// Carries out one window's instructions, writing at start in target_, which window has already
// resized to hold size more bytes. produced counts the bytes written and never exceeds size.
// Success means that the instructions filled the window exactly and used up all three sections.
bool Decoder::run(Sections& sections, const Segment& segment, std::size_t start, std::size_t size)
{
    const CodeTable& table = defaultCodeTable();
    // A fresh cache for each window: its addresses count from the start of the window's own
    // segment, so those of an earlier window would mean other bytes.
    AddressCache cache;
    std::size_t produced = 0;
    while (!sections.instructions.atEnd()) {
        std::uint8_t code = 0;
        // Cannot fail, as the loop has just seen that a byte is left.
        sections.instructions.readByte(code);
        // A code's explicit sizes follow it in the order of its instructions, so the first
        // instruction must be finished before the second one's size is read.
        for (const Instruction& instruction : {table[code].first, table[code].second}) {
            if (instruction.op == Op::noop)
                continue;
            std::uint64_t count = instruction.size;
            // A size of 0 in the table says that the real one follows in the instructions section.
            // That one may itself be 0: a RUN then still uses its data byte and a COPY its
            // address.
            if (count == 0 && !read(sections.instructions, count, "an instruction's size"))
                return false;
            // produced is at most size, so the subtraction cannot wrap. This also bounds count for
            // the pointer below and for the cast that adds it to produced.
            if (count > size - produced)
                return fail(Damage::mismatch, "an instruction of " + number(count) + " bytes at " +
                                                  number(produced) + " runs past the window's " + number(size));
            std::uint8_t* out = target_.data() + start + produced;
            if (instruction.op == Op::add) {
                // Checking the whole count here means that the byte reads in the loop cannot run
                // out.
                if (count > sections.data.remaining())
                    return fail(Damage::mismatch, "an ADD of " + number(count) + " bytes beyond the data section");
                for (std::uint64_t i = 0; i < count; ++i)
                    sections.data.readByte(out[i]);
            } else if (instruction.op == Op::run) {
                // A RUN takes one data byte, however long it is.
                std::uint8_t byte = 0;
                if (sections.data.readByte(byte) != ReadStatus::ok)
                    return fail(Damage::mismatch, "a RUN beyond the data section");
                for (std::uint64_t i = 0; i < count; ++i)
                    out[i] = byte;
            } else if (!copy(sections.addresses, cache, instruction, count, segment, start, produced)) {
                return false;
            }
            produced += static_cast<std::size_t>(count);
        }
    }
    if (produced != size)
        return fail(Damage::mismatch, "instructions for " + number(produced) + " of the window's " + number(size) +
                                          " bytes");
    // Leftover bytes mean that the sections and the instructions disagree, even though the window
    // is full.
    if (!sections.data.atEnd() || !sections.addresses.atEnd())
        return fail(Damage::mismatch, "data or addresses left over after the instructions");
    return true;
}

// Decodes one COPY address and copies size bytes to produced in the window. run has already
// checked that they fit.
bool Decoder::copy(ByteReader& addresses, AddressCache& cache, const Instruction& copy, std::uint64_t size,
                   const Segment& segment, std::size_t start, std::size_t produced)
{
    std::uint64_t value = 0;
    // Same modes store one raw byte, the others a variable-length integer; reading the wrong kind
    // would shift all later addresses.
    if (AddressCache::isSameMode(copy.mode)) {
        std::uint8_t byte = 0;
        if (addresses.readByte(byte) != ReadStatus::ok)
            return fail(Damage::mismatch, "a COPY beyond the addresses section");
        value = byte;
    } else if (!read(addresses, value, "a COPY's address")) {
        return false;
    }
    // Addresses run through the segment first, then the window. With a segment of 100 bytes and 20
    // produced, here is 120, and a COPY of 10 from address 95 takes the segment's last 5 bytes,
    // then the window's first 5.
    const std::uint64_t here = segment.size + produced;
    std::uint64_t address = 0;
    // An address before here means that each byte the loop reads, at address + i, was written
    // before it is needed, even when the copy runs into its own output.
    if (!cache.decode(copy.mode, value, here, address))
        return fail(Damage::outOfRange, "a COPY address (mode " + number(copy.mode) + ", " + number(value) +
                                            ") not before " + number(here));
    cache.update(address);
    // Byte by byte: a copy from the window's own bytes may overlap what it
    // writes, repeating them.
    std::uint8_t* window = target_.data() + start;
    // Taken only now, after window has resized target_, and valid for the whole loop because
    // nothing here resizes it again.
    const std::uint8_t* source = segment.bytes();
    for (std::uint64_t i = 0; i < size; ++i) {
        const std::uint64_t from = address + i;
        // From address 118 with here at 120 and a segment of 100, window bytes 18 and 19 are
        // repeated for as long as the copy runs.
        window[produced + i] = from < segment.size ? source[from] : window[from - segment.size];
    }
    return true;
}

// Reads one window in the order of its fields: indicator, segment, length, target size, delta
// indicator, section lengths, checksum, sections. On success delta stands right after the window.
// On failure target_ may hold a half-built window, which finish does not hand out.
bool Decoder::window(ByteReader& delta)
{
    // Counted before the first read, so that a failure there already names this window.
    ++window_;
    std::uint8_t indicator = 0;
    if (!readByte(delta, indicator, "the window indicator"))
        return false;
    if (indicator & ~(windowFromSource | windowFromTarget | windowChecksum))
        return fail(Damage::unsupported, "unknown window indicator bits " + hexByte(indicator));
    if ((indicator & windowFromSource) && (indicator & windowFromTarget))
        return fail(Damage::unsupported, "both a source and a target segment");
    Segment source;
    if (!segment(indicator, delta, source))
        return false;
    std::uint64_t length = 0;
    if (!read(delta, length, "the window's length"))
        return false;
    ByteReader body;
    // The body gets a reader of its own, so a bad field inside it cannot run on into the next
    // window. The comparison comes first because the cast could otherwise cut a large length down
    // to one that fits.
    if (length > delta.remaining() || !delta.split(static_cast<std::size_t>(length), body))
        return fail(Damage::truncated, "a window of " + number(length) + " bytes with " +
                                           number(delta.remaining()) + " left");
    std::uint64_t size = 0;
    if (!read(body, size, "the target window's length"))
        return false;
    // Must come before the resize, or a few bytes of delta could ask for any amount of memory.
    // With a limit of 1000 and 900 bytes rebuilt, a window of 100 passes and one of 101 fails.
    if (size > limit_ - target_.size())
        return fail(Damage::tooLarge, number(size) + " more bytes after " + number(target_.size()) +
                                          " exceed the limit of " + number(limit_));
    std::uint8_t compressed = 0;
    if (!readByte(body, compressed, "the delta indicator"))
        return false;
    if (compressed != 0)
        return fail(Damage::unsupported, "compressed sections (delta indicator " + hexByte(compressed) + ")");
    std::uint64_t lengths[3] = {};
    // The lengths come in the order data, instructions, addresses, the order in which the sections
    // are split off below.
    for (std::uint64_t& sectionLength : lengths)
        if (!read(body, sectionLength, "a section's length"))
            return false;
    std::uint32_t checksum = 0;
    if (indicator & windowChecksum) {
        for (int i = 0; i < checksumSize; ++i) {
            std::uint8_t byte = 0;
            if (!readByte(body, byte, "the checksum's end"))
                return false;
            // The high byte comes first.
            checksum = (checksum << 8) | byte;
        }
    }
    const std::uint64_t left = body.remaining();
    // Each subtraction relies on the test before it, so none can wrap. The three must fill the
    // body exactly: with 10 bytes left, 4, 3 and 3 pass, while 4, 3 and 2 fail.
    if (lengths[0] > left || lengths[1] > left - lengths[0] || lengths[2] != left - lengths[0] - lengths[1])
        return fail(Damage::mismatch, "sections of " + number(lengths[0]) + ", " + number(lengths[1]) + " and " +
                                          number(lengths[2]) + " bytes in the window's " + number(left));
    Sections sections;
    // The check above makes these splits fit, so their results are not looked at.
    body.split(static_cast<std::size_t>(lengths[0]), sections.data);
    body.split(static_cast<std::size_t>(lengths[1]), sections.instructions);
    body.split(static_cast<std::size_t>(lengths[2]), sections.addresses);

    // Taken before the resize, as it marks where this window's bytes begin.
    const std::size_t start = target_.size();
    const std::size_t windowSize = static_cast<std::size_t>(size);
    // May move the buffer, so a pointer into target_ taken earlier would dangle.
    target_.resize(start + windowSize);
    if (!run(sections, source, start, windowSize))
        return false;
    // Covers this window's bytes alone, not the target so far.
    if ((indicator & windowChecksum) && adler32(target_.data() + start, windowSize) != checksum)
        return fail(Damage::badChecksum, "the rebuilt bytes do not match the window's Adler-32");
    return true;
}

// Hands over the target only when nothing failed; otherwise it stays empty beside the damage and
// its words. The buffer is moved out, so the decoder is used up afterwards.
Decoded Decoder::finish()
{
    Decoded decoded;
    decoded.damage = damage_;
    decoded.words = words_;
    if (damage_ == Damage::none)
        decoded.target = std::move(target_);
    return decoded;
}

}  // namespace

const char* damageName(Damage damage)
{
    // Without a default case, compilers that check enum switches can point out a Damage value
    // added without a name.
    switch (damage) {
    case Damage::none: return "none";
    case Damage::notVcdiff: return "not a VCDIFF delta";
    case Damage::unsupported: return "unsupported";
    case Damage::truncated: return "truncated";
    case Damage::overflow: return "integer overflow";
    case Damage::tooLarge: return "too large";
    case Damage::outOfRange: return "out of range";
    case Damage::mismatch: return "lengths mismatch";
    case Damage::badChecksum: return "bad checksum";
    }
    return "unknown";
}

// Succeeds only if the header and all windows up to the delta's end decode. One damaged window
// discards the ones rebuilt before it.
Decoded decode(const Bytes& original, const Bytes& delta, std::size_t limit)
{
    Decoder decoder(original, limit);
    ByteReader reader(delta.data(), delta.size());
    // header has made sure that at least one window follows, so an undamaged result comes from one
    // window or more.
    if (decoder.header(reader))
        while (!reader.atEnd() && decoder.window(reader)) {
        }
    return decoder.finish();
}

}  // namespace vcdiff
