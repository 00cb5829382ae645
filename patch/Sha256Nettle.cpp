// SHA-256 from nettle, on every system but Windows and the web page.
#include "Sha256Digest.h"

#include <nettle/sha2.h>

namespace patch {

void sha256Digest(const uint8_t* bytes, size_t size, uint8_t (&digest)[digestSize])
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, size, bytes);
    sha256_digest(&context, digestSize, digest);
}

}  // namespace patch
