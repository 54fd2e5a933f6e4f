// Header fields the service refuses whatever the request is for: values the
// HTTP library would cut short, and the fields that name the request's
// destination and source (Host, Origin) given more than once, where the first
// would be taken unseen.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

// The HTTP library leaves out a header field whose value is empty. Adds each
// such field of `head` (the request line and header lines as the client sent
// them) to `headers` with its empty value, so that the checks see it.
void add_empty_fields(std::string_view head, httplib::Headers& headers);

// Why the request's header fields make it malformed (status 400), or nullopt.
// A value may hold no control character but the tab: NUL, line breaks and the
// like cut or split it for whoever reads it next.
std::optional<std::string> malformed_header_refusal(const httplib::Headers& headers);

}  // namespace hakgeup
