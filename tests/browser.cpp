/*
 * Runs Chromium without a window and drives it with DevTools protocol messages over a pair of
 * pipes, each message being JSON ended by a zero byte. The constructor starts the process, and
 * `open` has to succeed before `call` or the evaluations, since it sets the session they are sent
 * to. Sending a command waits for the reply with its id and keeps whatever else arrives in
 * `events_`, where `open` looks for the page's load and tests can look later.
 */
#include "browser.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Bounds the wait for one message, not for a whole command: each call of `receive` starts the time
// afresh.
constexpr auto PATIENCE = std::chrono::seconds(60);

}  // namespace

HeadlessBrowser::HeadlessBrowser() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvil-chromium-XXXXXX").string();
    // `mkdtemp` puts the chosen name into the string itself. `profile_` is set only once the
    // directory exists, so the destructor has nothing to remove after a failure here.
    if (mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    profile_ = pattern;
    int to_browser[2];
    int from_browser[2];
    if (pipe(to_browser) != 0 || pipe(from_browser) != 0) {
        return;
    }
    // The flags keep a headless browser off the network it would otherwise
    // reach for at start; the sandbox cannot run as root.
    std::vector<std::string> words = {QUORVIL_CHROMIUM,
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--hide-scrollbars",
                                      "--user-data-dir=" + profile_,
                                      "--remote-debugging-pipe"};
    if (geteuid() == 0) {
        words.emplace_back("--no-sandbox");
    }
    // These pointers lead into `words`, which must not change between here and `execv`. The
    // closing null ends the list.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    child_ = fork();
    if (child_ == 0) {
        // With `--remote-debugging-pipe` Chromium reads commands from descriptor 3 and writes
        // replies to 4.
        dup2(to_browser[0], 3);
        dup2(from_browser[1], 4);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        dup2(quiet, STDOUT_FILENO);
        // Among these may be the child's copies of the pipe ends that belong to the parent.
        for (int fd = 5; fd < 1024; ++fd) {
            close(fd);
        }
        execv(argv[0], argv.data());
        // Reached only if `execv` fails. `_exit` leaves without flushing the stream buffers copied
        // from the parent or running its exit handlers.
        _exit(127);
    }
    // The parent must let go of the child's ends: while it held the writing end of the replies, a
    // browser that died would not show as end of file in `receive`.
    close(to_browser[0]);
    close(from_browser[1]);
    commands_ = to_browser[1];
    replies_ = from_browser[0];
}

HeadlessBrowser::~HeadlessBrowser() {
    close(commands_);
    close(replies_);
    if (child_ > 0) {
        // Killed and waited for before the profile goes, so that this process can no longer write
        // there. The `error_code` form of `remove_all` reports a failure without throwing from the
        // destructor.
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (!profile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
    }
}

bool HeadlessBrowser::receive(nlohmann::json& message) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    for (;;) {
        // A read may bring part of a message or several at once. Only the first whole one is
        // taken; the rest stays in `pending_` for the next call.
        const std::size_t end = pending_.find('\0');
        if (end != std::string::npos) {
            // With exceptions turned off, text that is not JSON gives a discarded value. It is
            // removed from the buffer all the same, and the caller gets false.
            message = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
            pending_.erase(0, end + 1);
            return !message.is_discarded();
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pollfd ready{replies_, POLLIN, 0};
        // Waits a tenth of a second at most, so that the deadline above is looked at again even
        // when nothing arrives.
        if (poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char chunk[65536];
        const ssize_t n = read(replies_, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
}

nlohmann::json HeadlessBrowser::send(const std::string& method, const nlohmann::json& params,
                                     const std::string& session) {
    const int id = next_id_++;
    nlohmann::json command = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty()) {
        command["sessionId"] = session;
    }
    // The zero byte is part of the string's size, so it is written along with the command.
    const std::string text = command.dump() + '\0';
    if (write(commands_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return nullptr;
    }
    nlohmann::json message;
    while (receive(message)) {
        if (message.contains("id") && message["id"] == id) {
            // A reply that carries an error has no "result" and comes back as null, just as a lost
            // connection does.
            return message.contains("result") ? message["result"] : nlohmann::json(nullptr);
        }
        events_.push_back(message);
    }
    return nullptr;
}

bool HeadlessBrowser::open(const std::string& url, int width, int height) {
    if (child_ <= 0) {
        return false;
    }
    const nlohmann::json target = send("Target.createTarget", {{"url", "about:blank"}}, "");
    if (!target.is_object()) {
        return false;
    }
    const nlohmann::json attached =
        send("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, "");
    if (!attached.is_object()) {
        return false;
    }
    session_ = attached["sessionId"];
    // Events are turned on before the page is asked for, so that those of its loading are reported
    // too.
    for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"}) {
        call(domain);
    }
    call("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
    // Forgets the load event of an earlier page, which would end the wait below at once.
    events_.clear();
    call("Page.navigate", {{"url", url}});
    nlohmann::json message;
    // The load may already have been reported while `call` waited for its reply, so the kept
    // events are looked at before more are read.
    while (events("Page.loadEventFired").empty()) {
        if (!receive(message)) {
            return false;
        }
        events_.push_back(message);
    }
    return true;
}

nlohmann::json HeadlessBrowser::call(const std::string& method, const nlohmann::json& params) {
    return send(method, params, session_);
}

namespace {

// The value an evaluation gave, or null.
nlohmann::json value_of(const nlohmann::json& result) {
    // The reply wraps the value twice, as result.value within the result; a value that is not
    // there, as for undefined, reads as null.
    return result.is_object() && result.contains("result") ? result["result"].value("value", nlohmann::json())
                                                           : nlohmann::json();
}

}  // namespace

nlohmann::json HeadlessBrowser::evaluate(const std::string& expression) {
    return value_of(call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}}));
}

nlohmann::json HeadlessBrowser::settled(const std::string& expression) {
    // `awaitPromise` holds back the reply until the promise settles, so the wait for it falls
    // under the same time limit.
    return value_of(
        call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}));
}

std::vector<nlohmann::json> HeadlessBrowser::events(const std::string& method) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& event : events_) {
        // Kept messages without a method, such as late replies, match no event name. Finding
        // events does not remove them; they last until the next `open`.
        if (event.value("method", "") == method) {
            found.push_back(event);
        }
    }
    return found;
}

std::string file_url(const std::string& path) {
    std::string url = "file://";
    for (const char c : path) {
        // `isalnum` is defined only for values of an unsigned char, and the escape needs the plain
        // byte: a space becomes %20. Slashes are kept, so the path keeps its parts.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c) != nullptr) {
            url += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            url += escaped;
        }
    }
    return url;
}

std::string from_base64(const std::string& text) {
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // `strchr` also finds the string's closing zero, which would count as a 65th digit, so a
        // zero byte is ruled out first. Characters outside the alphabet, such as "=" padding and
        // line breaks, are skipped.
        const char* found = c == '\0' ? nullptr : std::strchr(digits, c);
        if (found == nullptr) {
            continue;
        }
        // Each digit adds six bits, and a byte is taken from the top once eight are there. For
        // "TW", 19 and 22 make 1238 with 12 bits; shifted right by 4 that is 77, "M", and 4 bits
        // wait for the next digit. Older bits shifted out of the unsigned value have been used
        // already.
        bits = bits << 6 | static_cast<unsigned>(found - digits);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}
