#include "platform/device/EmailComposer.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/device/Device.h"
#include "platform/storage/Files.h"
#include "platform/window/Screen.h"

extern char** environ;

namespace Kavro::EmailComposer {
namespace {

std::function<void(const Message&)> composer;

const ResetRegistration reset(ResetPhase::Work, [] { composer = nullptr; });

std::string Escape(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

void OpenMailLink(const Message& message) {
    Device::OpenLink("mailto:" + message.recipient + "?subject=" + Escape(message.subject) +
                     "&body=" + Escape(message.body));
}

// The desktop's mail opener takes the file by its path. The arguments go to it as they are, with no shell between, and
// each text follows its option, so none of them is read as an option of its own.
bool OpenMailProgram(const Message& message, const std::filesystem::path& attachment) {
    std::vector<std::string> arguments = {"xdg-email",  "--utf8",   "--subject",         message.subject,  "--body",
                                          message.body, "--attach", attachment.string(), message.recipient};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The mail program may stay open as long as the player writes; the game does not wait for it.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace

void Compose(const Message& message) {
    if (composer) return composer(message);

    std::optional<std::filesystem::path> attached;
    if (message.attachment) {
        try {
            const auto path = Files::DataFolder() / "outbox" / message.attachment->name;
            std::filesystem::create_directories(path.parent_path());
            Files::WriteAtomic(path, message.attachment->bytes);
            attached = path;
        } catch (const std::exception& error) {
            Log::Warning(std::string("The mail's attachment could not be written: ") + error.what());
        }
    }

    Log::Info(fmt::format("Mail to {}: {}{}", message.recipient, message.subject,
                          attached ? " with " + attached->string() : std::string()));
    if (attached && Screen::HasDisplay() && OpenMailProgram(message, *attached)) return;
    OpenMailLink(message);
}

void SetComposer(std::function<void(const Message&)> compose) {
    composer = std::move(compose);
}

}  // namespace Kavro::EmailComposer
