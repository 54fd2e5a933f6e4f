/*
 * Makes and checks the per-start token. generate turns 32 bytes from fill_random into hexadecimal
 * text. admits looks for that text first in the Bearer credentials of each Authorization header,
 * then in each cookie named COOKIE_NAME, and tests every candidate with matches. entry_address and
 * cookie hand the same text to a browser: one in a query, the other in a Set-Cookie value.
 */
#include "app/http/access_token.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <system_error>

#include "app/http/header_text.hpp"
#include "app/http/service_port.hpp"
#include "app/http/system_random.hpp"

namespace hakgeup {

namespace {

constexpr size_t TOKEN_BYTES = 32;
constexpr std::string_view BEARER = "Bearer";

// The value of "Bearer <credentials>", or an empty view for any other scheme.
std::string_view bearer_credentials(std::string_view authorization) {
  // The scheme must be followed by a space and something more, and its case is ignored. "bearer
  // abc" gives "abc"; "Bearer", "Bearer   " (trimmed to "Bearer") and "Bearerabc" give an empty
  // view, which matches refuses.
  authorization = without_blanks(authorization);
  if (authorization.size() <= BEARER.size() ||
      !equal_ignoring_case(authorization.substr(0, BEARER.size()), BEARER) ||
      authorization[BEARER.size()] != ' ') {
    return {};
  }
  return without_blanks(authorization.substr(BEARER.size()));
}

// Calls `take` with the value of every cookie named `name` in one Cookie
// header ("a=1; b=2"); stops early when `take` returns true.
template <typename Take>
bool any_cookie(std::string_view header, std::string_view name, Take take) {
  while (!header.empty()) {
    const size_t end = header.find(';');
    const std::string_view pair = without_blanks(header.substr(0, end));
    // When no ';' is left, this pair is the last and the loop ends after it. A pair without '=' is
    // skipped.
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && without_blanks(pair.substr(0, equals)) == name &&
        take(without_blanks(pair.substr(equals + 1)))) {
      return true;
    }
  }
  return false;
}

}  // namespace

AccessToken AccessToken::generate() {
  std::array<std::byte, TOKEN_BYTES> bytes;
  fill_random(bytes);
  constexpr std::string_view DIGITS = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  // The high four bits come first, so the byte 0xa5 becomes "a5" and 32 bytes become 64 digits.
  for (const std::byte b : bytes) {
    text += DIGITS[std::to_integer<size_t>(b >> 4)];
    text += DIGITS[std::to_integer<size_t>(b & std::byte{0x0f})];
  }
  return AccessToken(std::move(text));
}

bool AccessToken::matches(std::string_view candidate) const {
  // Lengths that differ are refused at once. Otherwise every position is compared, ORing the XORs,
  // so the loop runs the full length wherever the first difference lies. An empty stored text
  // matches nothing.
  if (candidate.size() != text_.size() || text_.empty()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    difference |= static_cast<unsigned char>(text_[i] ^ candidate[i]);
  }
  return difference == 0;
}

bool AccessToken::admits(const httplib::Request& req) const {
  const auto [authorizations_begin, authorizations_end] = req.headers.equal_range("Authorization");
  for (auto header = authorizations_begin; header != authorizations_end; ++header) {
    if (matches(bearer_credentials(header->second))) return true;
  }
  const auto [cookies_begin, cookies_end] = req.headers.equal_range("Cookie");
  for (auto header = cookies_begin; header != cookies_end; ++header) {
    // Every Cookie header is tried, and every cookie of that name within it; the first one that
    // matches admits the request.
    if (any_cookie(header->second, COOKIE_NAME,
                   [this](std::string_view value) { return matches(value); })) {
      return true;
    }
  }
  return false;
}

std::string AccessToken::entry_address() const {
  return "http://" + std::string(SERVICE_HOST) + ":" + std::to_string(SERVICE_PORT) +
         "/?token=" + text_;
}

std::string AccessToken::cookie() const {
  return std::string(COOKIE_NAME) + "=" + text_ + "; Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace hakgeup
