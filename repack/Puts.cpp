#include "Puts.h"

#include <algorithm>

namespace repack {

void Puts::add(const Put& put)
{
    puts_.push_back(put);
    longest_ = std::max<int64_t>(longest_, put.piece.length);
}

// Each write's pieces come in the order of its run, mostly already by
// position: each write's block sorted where it is not, then the blocks
// merged, far fewer steps than sorting them all.
void Puts::sortByStart()
{
    const auto byStart = [](const Put& a, const Put& b) { return a.piece.position < b.piece.position; };
    const auto at = [this](size_t index) { return puts_.begin() + static_cast<std::ptrdiff_t>(index); };
    std::vector<size_t> bounds = blockStarts_;
    bounds.push_back(puts_.size());
    for (size_t b = 0; b + 1 < bounds.size(); ++b)
        if (!std::is_sorted(at(bounds[b]), at(bounds[b + 1]), byStart))
            std::sort(at(bounds[b]), at(bounds[b + 1]), byStart);
    for (size_t width = 1; width + 1 < bounds.size(); width *= 2)
        for (size_t b = 0; b + width + 1 < bounds.size(); b += 2 * width) {
            const size_t last = std::min(b + 2 * width, bounds.size() - 1);
            std::inplace_merge(at(bounds[b]), at(bounds[b + width]), at(bounds[last]), byStart);
        }
}

// The first put that may reach into the bytes from at on (one that starts
// at least longest_ before it cannot). A file's pieces mostly go forward:
// the search starts where the last one ended, a few steps on, before it
// halves the rest.
size_t Puts::firstReaching(int64_t at)
{
    const int64_t from = at - longest_;
    const auto startsBefore = [](const Put& put, int64_t position) { return put.piece.position < position; };
    size_t i = hint_;
    if (i > puts_.size() || (i > 0 && puts_[i - 1].piece.position >= from))
        i = 0;
    for (int step = 0; step < 8 && i < puts_.size() && puts_[i].piece.position < from; ++step)
        ++i;
    if (i < puts_.size() && puts_[i].piece.position < from)
        i = static_cast<size_t>(
            std::lower_bound(puts_.begin() + static_cast<std::ptrdiff_t>(i), puts_.end(), from, startsBefore) -
            puts_.begin());
    hint_ = i;
    return i;
}

}  // namespace repack
