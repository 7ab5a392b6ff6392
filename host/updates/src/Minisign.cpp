/*
 * Reads minisign public keys and signatures with libsodium and checks a package against them
 * without holding the package in memory. StreamingHash feeds pieces into a BLAKE2b state and
 * yields a 64-byte digest. verifySignature checks the Ed25519 signature over that digest, then the
 * global signature, both under the key whose id matches. signedVersion pulls the version out of
 * the trusted comment so callers can match it with the offer.
 */
#include "cubrik/host/updates/Minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace cubrik::host::updates {
namespace {

constexpr std::string_view UNTRUSTED = "untrusted comment: ";
constexpr std::string_view TRUSTED = "trusted comment: ";
constexpr std::size_t LINE_LIMIT = 8192;

// sodium_init runs once, on the first call, as a function-local static; if it fails, every parse
// and check here fails.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    // Room for the decoded bytes plus slack: 56 characters give space for 45 bytes. Whitespace is
    // skipped; anything else that isn't Base64 fails.
    std::vector<std::uint8_t> out(text.size() * 3 / 4 + 3);
    std::size_t length = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

// Splits text into lines without their line ends; a final empty line is dropped.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    // At most 8 lines are read, so text with more never matches the exact counts callers demand.
    // For a\r\nb\n the result is a and b.
    while (!text.empty() && lines.size() < 8) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

Result<MinisignKey> readPublicKey(std::string_view setting) {
    const Error bad{"The update key isn't a minisign public key."};
    if (!sodiumReady() || setting.size() > LINE_LIMIT) return bad;
    std::string text(setting);
    // The setting is either the key file's two lines or those lines Base64-encoded as one string.
    if (text.rfind(UNTRUSTED, 0) != 0) {
        auto decoded = fromBase64(setting);
        if (!decoded) return bad;
        text.assign(decoded->begin(), decoded->end());
    }
    auto lines = linesOf(text);
    if (lines.size() != 2 || lines[0].rfind(UNTRUSTED, 0) != 0) return bad;
    auto raw = fromBase64(lines[1]);
    // Decoded, the key holds a 2-byte tag, an 8-byte key id at offset 2 and a 32-byte key at
    // offset 10: 42 bytes in all.
    if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') return bad;
    MinisignKey key;
    std::memcpy(key.id.data(), raw->data() + 2, 8);
    std::memcpy(key.key.data(), raw->data() + 10, 32);
    return key;
}

Result<MinisignSignature> readSignature(std::string_view text) {
    const Error bad{"its signature isn't a minisign signature"};
    if (!sodiumReady() || text.size() > 4 * LINE_LIMIT) return bad;
    auto lines = linesOf(text);
    if (lines.size() != 4 || lines[0].rfind(UNTRUSTED, 0) != 0 || lines[2].rfind(TRUSTED, 0) != 0)
        return bad;
    // The signature line decodes to 74 bytes: the tag, an 8-byte id at offset 2 and a 64-byte
    // signature at offset 10. The fourth line must be the 64-byte global signature.
    auto raw = fromBase64(lines[1]);
    // "Ed" signs the whole file, which would have to sit in memory: only the hashed kind is taken.
    if (!raw || raw->size() != 74 || (*raw)[0] != 'E' || (*raw)[1] != 'D') return bad;
    auto global = fromBase64(lines[3]);
    if (!global || global->size() != 64) return bad;
    MinisignSignature sig;
    std::memcpy(sig.id.data(), raw->data() + 2, 8);
    std::memcpy(sig.signature.data(), raw->data() + 10, 64);
    sig.trustedComment = std::string(lines[2].substr(TRUSTED.size()));
    std::memcpy(sig.global.data(), global->data(), 64);
    return sig;
}

StreamingHash::StreamingHash() {
    static_assert(sizeof(state_) >= sizeof(crypto_generichash_state));
    sodiumReady();
    // The state lives in the object's own buffer; the output length of 64 is fixed here, and
    // finish writes hash.size() bytes.
    crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(state_), nullptr, 0, 64);
}

void StreamingHash::add(const void* data, std::size_t size) {
    crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(state_),
                              static_cast<const unsigned char*>(data), size);
}

PackageHash StreamingHash::finish() {
    PackageHash hash{};
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(state_), hash.data(), hash.size());
    return hash;
}

bool verifySignature(const MinisignKey& key, const MinisignSignature& sig, const PackageHash& hash) {
    // A key id mismatch fails before any cryptography; the package signature is checked over the
    // hash, not the file.
    if (!sodiumReady() || key.id != sig.id) return false;
    if (crypto_sign_verify_detached(sig.signature.data(), hash.data(), hash.size(), key.key.data()) != 0)
        return false;
    // The trusted comment is signed together with the file's signature.
    std::vector<std::uint8_t> global(sig.signature.begin(), sig.signature.end());
    global.insert(global.end(), sig.trustedComment.begin(), sig.trustedComment.end());
    return crypto_sign_verify_detached(sig.global.data(), global.data(), global.size(), key.key.data()) == 0;
}

std::optional<std::string> signedVersion(std::string_view comment) {
    constexpr std::string_view TAG = "version:";
    // Scans words split by space or tab for the first that starts with version: and has text after
    // it. In file:a version:1.2.0 rest it gives 1.2.0; a bare version: is skipped.
    while (!comment.empty()) {
        std::size_t space = comment.find_first_of(" \t");
        std::string_view word = comment.substr(0, space);
        if (word.rfind(TAG, 0) == 0 && word.size() > TAG.size()) return std::string(word.substr(TAG.size()));
        if (space == std::string_view::npos) break;
        comment.remove_prefix(space + 1);
    }
    return std::nullopt;
}

}  // namespace cubrik::host::updates
