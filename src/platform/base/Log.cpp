/*
 * Passes each line to one replaceable handler and then to the listeners, and puts exceptions into
 * words for such lines. One lock covers both writing and changes to the handler or listeners, so
 * lines from several threads reach them one at a time.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/storage/Files.h"

namespace Kavro {
namespace {

void PrintToConsole(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

struct Sinks {
    // Recursive, so that a handler or listener can itself write a line on the same thread without
    // deadlock.
    std::recursive_mutex mutex;
    Log::Handler handler = PrintToConsole;
    std::vector<Log::Listener*> listeners;
};

// Never freed: destructors of other statics still log.
Sinks& TheSinks() {
    static auto* sinks = new Sinks;
    return *sinks;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
    Sinks& sinks = TheSinks();
    const std::lock_guard lock(sinks.mutex);
    if (sinks.handler) sinks.handler(level, message);
    // Goes by index because a listener may add another while it runs, which can move the vector's
    // storage and would invalidate an iterator.
    for (size_t i = 0; i < sinks.listeners.size(); ++i) sinks.listeners[i]->_handler(level, message);
}

Handler SetHandler(Handler handler) {
    const std::lock_guard lock(TheSinks().mutex);
    return std::exchange(TheSinks().handler, std::move(handler));
}

Listener::Listener(Handler handler) : _handler(std::move(handler)) {
    const std::lock_guard lock(TheSinks().mutex);
    TheSinks().listeners.push_back(this);
}

Listener::~Listener() {
    // Waits for a line being written on another thread, so the handler isn't destroyed while that
    // thread is calling it.
    const std::lock_guard lock(TheSinks().mutex);
    std::erase(TheSinks().listeners, this);
}

}  // namespace Log

std::string DescribeException(const std::exception& exception) {
    // A file's failure is told in words; the library's own text of one is not.
    if (dynamic_cast<const Files::FileError*>(&exception)) return exception.what();
    if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&exception))
        return Files::FileError(file->path1(), "can't be handled", file->code()).what();
    return FullTypeName(typeid(exception)) + ": " + exception.what();
}

std::string DescribeCurrentException() {
    try {
        // Rethrows the exception being handled to recover its type; with none in flight this would
        // end the process.
        throw;
    } catch (const std::exception& exception) {
        return DescribeException(exception);
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace Kavro
