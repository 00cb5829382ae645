// SHA-256 from Windows' own BCrypt, so that the .exe needs no DLL beyond
// the system's.
#include "Sha256Digest.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>
#include <bcrypt.h>

namespace patch {

namespace {

// BCrypt fails only on a system without SHA-256, which every Windows since
// Vista has, and only the console tool runs there: it cannot work at all,
// and ends with the status of an internal error.
void check(NTSTATUS status)
{
    if (BCRYPT_SUCCESS(status))
        return;
    std::fputs("d88patch: internal error: the system's SHA-256 (BCrypt) does not work\n", stderr);
    std::exit(3);
}

}  // namespace

void sha256Digest(const uint8_t* bytes, size_t size, uint8_t (&digest)[digestSize])
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    check(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    check(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    // BCryptHashData takes at most a ULONG of bytes at a time.
    constexpr size_t chunk = 1u << 30;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t length = size - at < chunk ? size - at : chunk;
        check(BCryptHashData(hash, const_cast<PUCHAR>(bytes + at), static_cast<ULONG>(length), 0));
    }
    check(BCryptFinishHash(hash, digest, digestSize, 0));
    BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
}

}  // namespace patch
