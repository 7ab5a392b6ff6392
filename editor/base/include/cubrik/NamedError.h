#pragma once
// Errors of a named kind: an Error (its message a finished sentence for the user, which a
// Result carries) whose type says which step failed, so that a signature shows it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "cubrik/Result.h"

namespace cubrik {

// A name given as a template argument ("LevelError").
template <std::size_t N>
struct ErrorName {
    char text[N];
    constexpr ErrorName(const char (&s)[N]) { std::copy_n(s, N, text); }
};

template <ErrorName Name>
struct NamedError : Error {
    static constexpr std::string_view NAME{Name.text, sizeof(Name.text) - 1};

    NamedError() = default;
    explicit NamedError(std::string message) : Error{std::move(message)} {}
};

}  // namespace cubrik
