#pragma once
// Update signatures in minisign's format, checked with libsodium. Only prehashed signatures
// ("ED": Ed25519 over the BLAKE2b-512 hash of the file) are taken, so a package of any size is
// checked while it streams, never held in memory.
#include "cubrik/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cubrik::host::updates {

using KeyId = std::array<std::uint8_t, 8>;
using PackageHash = std::array<std::uint8_t, 64>;

struct MinisignKey {
    KeyId id{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    KeyId id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> global{};
};

// The key from the build's setting: Base64 of the two-line public-key text (or that text
// itself). Fails when it isn't one.
Result<MinisignKey> readPublicKey(std::string_view setting);

// The four-line signature text. Fails on anything else, including legacy signatures.
Result<MinisignSignature> readSignature(std::string_view text);

// BLAKE2b-512 over bytes fed in pieces.
class StreamingHash {
public:
    StreamingHash();
    void add(const void* data, std::size_t size);
    PackageHash finish();

private:
    alignas(64) unsigned char state_[384];
};

// True when the signature is the key's, over the hash, and its trusted comment is signed too.
bool verifySignature(const MinisignKey& key, const MinisignSignature& sig, const PackageHash& hash);

// The version a trusted comment names as "version:{V}" among its space-separated words.
std::optional<std::string> signedVersion(std::string_view trustedComment);

}  // namespace cubrik::host::updates
