// The hashes from nettle, on every system but Windows and the web page.
#include "Digests.h"

#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <new>

namespace digest {

namespace {

// A Hash runs one algorithm for life, so both contexts share the storage and algorithm_ tells
// which one is live.
union Context {
    sha1_ctx sha1;
    sha256_ctx sha256;
};

}  // namespace

Hash::Hash(Algorithm algorithm) : algorithm_(algorithm)
{
    static_assert(sizeof(Context) <= sizeof state_ && alignof(Context) <= 16, "nettle's context fits");
    Context* context = new (state_) Context;
    if (algorithm_ == Algorithm::sha1)
        sha1_init(&context->sha1);
    else
        sha256_init(&context->sha256);
}

// The contexts are plain structs that own nothing, so there is nothing to release.
Hash::~Hash() = default;

void Hash::add(const uint8_t* bytes, size_t size)
{
    // state_ is declared as bytes, so std::launder is needed to reach the Context that the
    // constructor placed there.
    Context* context = std::launder(reinterpret_cast<Context*>(state_));
    if (algorithm_ == Algorithm::sha1)
        sha1_update(&context->sha1, size, bytes);
    else
        sha256_update(&context->sha256, size, bytes);
}

void Hash::finish(uint8_t* out)
{
    Context* context = std::launder(reinterpret_cast<Context*>(state_));
    // Besides writing the digest, nettle sets the context back to its initial state.
    if (algorithm_ == Algorithm::sha1)
        sha1_digest(&context->sha1, sha1Size, out);
    else
        sha256_digest(&context->sha256, sha256Size, out);
}

void sha256(const uint8_t* bytes, size_t size, uint8_t (&digest)[sha256Size])
{
    Hash hash(Algorithm::sha256);
    hash.add(bytes, size);
    hash.finish(digest);
}

}  // namespace digest
