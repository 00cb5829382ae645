// SHA-256 from the system: Windows' own BCrypt in the .exe, so that it needs
// no DLL beyond the system's; on the web page js-sha256, which the page's
// worker loads before the module (Web Crypto hashes only asynchronously,
// and the patcher's calls wait for their answer); nettle elsewhere.
#include "Sha256.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <nettle/sha2.h>
#endif

#ifdef __EMSCRIPTEN__
// The 32 bytes of the digest of size bytes at bytes, from the worker's
// global sha256 (js-sha256), into digest.
EM_JS(void, jsSha256, (const uint8_t* bytes, size_t size, uint8_t* digest), {
    HEAPU8.set(sha256.array(HEAPU8.subarray(bytes, bytes + size)), digest);
});
#endif

namespace patch {

namespace {

constexpr size_t digestSize = 32;

std::string hex(const uint8_t (&digest)[digestSize])
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

#ifdef _WIN32

// BCrypt fails only on a system without SHA-256, which every Windows since
// Vista has, and only the console tool runs there: it cannot work at all.
void check(NTSTATUS status)
{
    if (BCRYPT_SUCCESS(status))
        return;
    std::fputs("d88patch: internal error: the system's SHA-256 (BCrypt) does not work\n", stderr);
    std::exit(3);
}

#endif

}  // namespace

std::string sha256Hex(const repack::Bytes& bytes)
{
    uint8_t digest[digestSize];
#ifdef _WIN32
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    check(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
    check(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    // BCryptHashData takes at most a ULONG of bytes at a time.
    constexpr size_t chunk = 1u << 30;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const size_t length = bytes.size() - at < chunk ? bytes.size() - at : chunk;
        check(BCryptHashData(hash, const_cast<PUCHAR>(bytes.data() + at), static_cast<ULONG>(length), 0));
    }
    check(BCryptFinishHash(hash, digest, digestSize, 0));
    BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
#elif defined(__EMSCRIPTEN__)
    jsSha256(bytes.data(), bytes.size(), digest);
#else
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    sha256_digest(&context, digestSize, digest);
#endif
    return hex(digest);
}

}  // namespace patch
