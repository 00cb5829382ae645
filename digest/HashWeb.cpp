// SHA-256 on the web page: js-sha256, which the page's worker loads before
// the module (Web Crypto hashes only asynchronously, and the patcher's calls
// wait for their answer). The page reports no sums: Hash and Sums are not
// built for it.
#include "Digests.h"

#include <emscripten.h>

// The 32 bytes of the digest of size bytes at bytes, from the worker's
// global sha256 (js-sha256), into digest.
EM_JS(void, jsSha256, (const uint8_t* bytes, size_t size, uint8_t* digest), {
    HEAPU8.set(sha256.array(HEAPU8.subarray(bytes, bytes + size)), digest);
});

namespace digest {

void sha256(const uint8_t* bytes, size_t size, uint8_t (&digest)[sha256Size])
{
    jsSha256(bytes, size, digest);
}

}  // namespace digest
