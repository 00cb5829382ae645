// The hashes from Windows' own BCrypt, so that the .exe files need no DLL
// beyond the system's.
#include "Digests.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include <windows.h>
#include <bcrypt.h>

namespace digest {

namespace {

struct Handles {
    BCRYPT_ALG_HANDLE algorithm;
    BCRYPT_HASH_HANDLE hash;
};

// BCrypt fails only on a system without these hashes, which every Windows
// since Vista has, and only the console tools run there: they cannot work
// at all, and end with the status of an internal error (3).
void check(NTSTATUS status)
{
    if (BCRYPT_SUCCESS(status))
        return;
    std::fputs("internal error: the system's SHA-1 and SHA-256 (BCrypt) do not work\n", stderr);
    std::exit(3);
}

Handles& handlesIn(unsigned char* state)
{
    return *reinterpret_cast<Handles*>(state);
}

}  // namespace

Hash::Hash(Algorithm algorithm) : algorithm_(algorithm)
{
    static_assert(sizeof(Handles) <= sizeof state_, "the handles fit");
    Handles& handles = *new (state_) Handles{nullptr, nullptr};
    check(BCryptOpenAlgorithmProvider(&handles.algorithm,
                                      algorithm_ == Algorithm::sha1 ? BCRYPT_SHA1_ALGORITHM : BCRYPT_SHA256_ALGORITHM,
                                      nullptr, 0));
    check(BCryptCreateHash(handles.algorithm, &handles.hash, nullptr, 0, nullptr, 0, 0));
}

Hash::~Hash()
{
    Handles& handles = handlesIn(state_);
    if (handles.hash != nullptr)
        BCryptDestroyHash(handles.hash);
    BCryptCloseAlgorithmProvider(handles.algorithm, 0);
}

void Hash::add(const uint8_t* bytes, size_t size)
{
    // BCryptHashData takes at most a ULONG of bytes at a time.
    constexpr size_t chunk = 1u << 30;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t length = size - at < chunk ? size - at : chunk;
        check(BCryptHashData(handlesIn(state_).hash, const_cast<PUCHAR>(bytes + at), static_cast<ULONG>(length), 0));
    }
}

void Hash::finish(uint8_t* out)
{
    Handles& handles = handlesIn(state_);
    const ULONG size = algorithm_ == Algorithm::sha1 ? sha1Size : sha256Size;
    check(BCryptFinishHash(handles.hash, out, size, 0));
    BCryptDestroyHash(handles.hash);
    handles.hash = nullptr;
}

void sha256(const uint8_t* bytes, size_t size, uint8_t (&digest)[sha256Size])
{
    Hash hash(Algorithm::sha256);
    hash.add(bytes, size);
    hash.finish(digest);
}

}  // namespace digest
