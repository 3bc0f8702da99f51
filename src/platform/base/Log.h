// The platform's log, and the guard that turns an escaping exception into an error line. Safe on any thread.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Kavro {

enum class LogLevel { Info, Warning, Error };

namespace Log {

using Handler = std::function<void(LogLevel, std::string_view)>;

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
inline void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

// Replaces what prints the lines (the console at first) and returns the old handler, which the new one may wrap.
Handler SetHandler(Handler handler);

// Sees every line while it exists, on the thread that wrote the line.
class Listener {
public:
    explicit Listener(Handler handler);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    friend void Write(LogLevel, std::string_view);
    Handler _handler;
};

}  // namespace Log

// The type and message of an exception; a file's failure in words alone ("The file F can't be read: it is a folder").
std::string DescribeException(const std::exception& exception);
// Inside a catch block: the exception being handled, described so.
std::string DescribeCurrentException();

// Runs the function and logs what it throws. Returns whether it ran to its end.
template <class Function>
bool Guarded(Function&& function) {
    try {
        function();
        return true;
    } catch (...) {
        Log::Error(DescribeCurrentException());
        return false;
    }
}

}  // namespace Kavro
