#pragma once

// Headless Chromium driven over its DevTools pipe, to see a page as a
// person's browser shows it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class HeadlessBrowser {
public:
    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // Opens a page in a new tab and waits until it has loaded; false when
    // the browser did not answer.
    bool open(const std::string& url, int width, int height);

    // A DevTools command in the open tab, and its result.
    nlohmann::json call(const std::string& method, const nlohmann::json& params = nlohmann::json::object());

    // What a script expression gives in the page.
    nlohmann::json evaluate(const std::string& expression);
    // What the promise a script expression gives settles to.
    nlohmann::json settled(const std::string& expression);

    // Every event the browser sent, by its method name.
    std::vector<nlohmann::json> events(const std::string& method) const;

private:
    nlohmann::json send(const std::string& method, const nlohmann::json& params, const std::string& session);
    bool receive(nlohmann::json& message);

    int child_ = -1;
    int commands_ = -1;
    int replies_ = -1;
    int next_id_ = 1;
    std::string session_;
    std::string pending_;
    std::string profile_;
    std::vector<nlohmann::json> events_;
};

// The file: URL of an absolute path, its bytes escaped as a URL has them.
std::string file_url(const std::string& path);

// The bytes of base64 text.
std::string from_base64(const std::string& text);
