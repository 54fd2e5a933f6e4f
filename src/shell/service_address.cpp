/*
 * Parses a URI with GLib and accepts only plain http at the service's host and port.
 */
#include "shell/service_address.hpp"

#include <glib.h>

#include <memory>

#include "app/http/service_port.hpp"

namespace hakgeup {

bool is_service_address(const char* uri) {
  // A string GLib cannot parse gives null, which is rejected.
  const std::unique_ptr<GUri, decltype(&g_uri_unref)> parsed(
      g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr), g_uri_unref);
  return parsed && g_strcmp0(g_uri_get_scheme(parsed.get()), "http") == 0 &&
         g_strcmp0(g_uri_get_host(parsed.get()), SERVICE_HOST) == 0 &&
         g_uri_get_port(parsed.get()) == SERVICE_PORT;
}

}  // namespace hakgeup
