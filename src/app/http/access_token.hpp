// The per-start secret that keeps the service to the user who started it.
// Other accounts on the same computer reach 127.0.0.1 too; only the user's own
// window (which is given the token) and the user's own programs (which can
// read the token file in the working folder) can show it.
#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace hakgeup {

class AccessToken {
 public:
  // The name of the cookie the window's page carries the token in.
  static constexpr std::string_view COOKIE_NAME = "hakgeup_token";

  // A fresh token of 256 random bits from the operating system, as 64
  // lower-case hexadecimal digits. Throws std::system_error when the system
  // gives no random bytes.
  static AccessToken generate();

  explicit AccessToken(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }

  // Whether `candidate` is the token. Takes the same time wherever the two
  // differ, so a caller cannot learn the token one digit at a time.
  bool matches(std::string_view candidate) const;

  // Whether the request carries the token: as the cookie, or as
  // "Authorization: Bearer <token>".
  bool admits(const httplib::Request& req) const;

  // The address of the service's page that hands a browser this token: the
  // service answers it with the cookie and sends the browser on to the page.
  std::string entry_address() const;

  // The Set-Cookie value that gives a browser the token: for every path of
  // this service, out of reach of the page's scripts, and never sent along
  // with a request that another site starts.
  std::string cookie() const;

 private:
  std::string text_;
};

}  // namespace hakgeup
