// Update signatures and keys as the update service sends them: read without a crash.
#include "cubrik/host/updates/Minisign.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)cubrik::host::updates::readPublicKey(text);
    if (auto sig = cubrik::host::updates::readSignature(text))
        (void)cubrik::host::updates::signedVersion(sig->trustedComment);
    return 0;
}
