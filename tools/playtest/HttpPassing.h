// What a stand-in between the game and its services does with each request: reads its body whole, as the services
// read them, and passes it on. Included only by the few files that already speak HTTP themselves.
#pragma once

#include <httplib.h>

#include <string>

namespace Kavro::HttpPassing {

// Sends `request` on to `upstream` ("http://host:port") with its headers, less those that the sending sets itself.
inline httplib::Result PassOn(const std::string& upstream, const httplib::Request& request) {
    httplib::Client client(upstream);
    client.set_read_timeout(60, 0);
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers) {
        if (name != "Host" && name != "Content-Length" && name != "Content-Type" && !name.starts_with("REMOTE_") &&
            !name.starts_with("LOCAL_"))
            headers.emplace(name, value);
    }
    const std::string contentType = request.get_header_value("Content-Type");
    return request.method == "GET" ? client.Get(request.target, headers)
           : request.method == "DELETE"
               ? client.Delete(request.target, headers)
               : client.Post(request.target, headers, request.body, contentType.empty() ? "text/plain" : contentType);
}

// Hands every request to `handler`, a POST with its body read whole: a form of analytics passes the library's limit
// for forms.
inline void HandleAll(httplib::Server& server, httplib::Server::Handler handler) {
    server.Get(".*", handler).Delete(".*", handler);
    server.Post(".*", [handler](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& reader) {
        httplib::Request whole = request;
        reader([&whole](const char* data, std::size_t length) {
            whole.body.append(data, length);
            return true;
        });
        handler(whole, response);
    });
}

}  // namespace Kavro::HttpPassing
