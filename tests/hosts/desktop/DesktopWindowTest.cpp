#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/BitmapData.h"
#include "platform/render/Snapshot.h"
#include "tools/contentserver/ContentServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A program started for the test, ended (and waited for) with the object.
class Child {
  public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          const std::string& outputFile, int keepFd = -1) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            // The program must reach X: no Wayland runtime folder, no display of the developer's.
            if (!std::strncmp(*e, "DISPLAY=", 8) || !std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) ||
                !std::strncmp(*e, "WAYLAND_DISPLAY=", 16)) {
                continue;
            }
            env.emplace_back(*e);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv, envp;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        for (const auto& e : env) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (keepFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
        }
        if (posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return _pid > 0; }
    bool running() {
        if (_pid <= 0) {
            return false;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return false;
        }
        return true;
    }
    void stop() {
        if (running()) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
        _pid = -1;
    }

  private:
    pid_t _pid = -1;
};

// Runs a command to its end and gives what it printed; nothing when it failed.
std::optional<std::string> output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return std::nullopt;
    }
    std::string text;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) {
        text.append(buffer, n);
    }
    if (pclose(pipe.release()) != 0) {
        return std::nullopt;
    }
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

uint32_t bigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

int shiftOf(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A part of the virtual screen, read from the XWD file the X server keeps its screen in (a
// 32-bit ZPixmap in this test's set-up).
std::shared_ptr<platform::BitmapData> capture(const std::string& xwdFile, const Rect& part) {
    const std::string bytes = readFile(xwdFile);
    if (bytes.size() < 100) {
        return nullptr;
    }
    auto field = [&](int n) { return bigEndian32(bytes, size_t(n) * 4); };
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
    const size_t start = headerSize + size_t(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 ||
        uint32_t(part.x + part.w) > width || uint32_t(part.y + part.h) > height ||
        bytes.size() < start + size_t(bytesPerLine) * height) {
        return nullptr;
    }
    auto image = platform::BitmapData::create(part.w, part.h, false);
    if (!image) {
        return nullptr;
    }
    for (int y = 0; y < part.h; ++y) {
        for (int x = 0; x < part.w; ++x) {
            const size_t at = start + size_t(part.y + y) * bytesPerLine + size_t(part.x + x) * 4;
            uint32_t v = 0;
            for (int b = 0; b < 4; ++b) {
                const uint32_t byte = uint8_t(bytes[at + b]);
                v |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (3 - b));
            }
            const uint32_t r = (v & red) >> shiftOf(red), g = (v & green) >> shiftOf(green),
                           b = (v & blue) >> shiftOf(blue);
            (*image)->setPixel(x, y, (r << 16) | (g << 8) | b);
        }
    }
    return *image;
}

bool samePixels(const platform::BitmapData& a, const platform::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.pixels() + size_t(y) * a.stride(), b.pixels() + size_t(y) * b.stride(),
                        size_t(a.width()) * 4) != 0) {
            return false;
        }
    }
    return true;
}

// The walk, as stage points and keys, played by the desktop program through X and by the
// headless host as a script; each "shot" is a picture of both that must agree. Every event is
// followed by a shot, so that the next event waits for the screen it is meant for.
struct Step {
    enum Kind { Tap, Back, Shot } kind;
    int x = 0, y = 0;
    std::string name;
};

const std::vector<Step>& walk() {
    static const std::vector<Step> steps = {
        {Step::Shot, 0, 0, "01-main-menu"},
        // Les Tests, then Back to the main menu
        {Step::Tap, 375, 610},
        {Step::Shot, 0, 0, "02-hub"},
        {Step::Back},
        {Step::Shot, 0, 0, "03-main-menu-again"},
        // Les Tests, Tests séries, series 1: its pack is offered
        {Step::Tap, 375, 610},
        {Step::Shot, 0, 0, "04-hub-again"},
        {Step::Tap, 375, 189},
        {Step::Shot, 0, 0, "05-series"},
        {Step::Tap, 115, 210},
        {Step::Shot, 0, 0, "06-download-offer"},
        // "Charger et démarrer ce test": the pack comes and the run starts
        {Step::Tap, 374, 241},
        {Step::Shot, 0, 0, "07-first-question"},
        // Letter A ticked (the right one), then validated: the run goes on to the second question
        {Step::Tap, 648, 588},
        {Step::Shot, 0, 0, "08-letter-ticked"},
        {Step::Tap, 646, 1245},
        {Step::Shot, 0, 0, "09-second-question"},
        // Back, and "Oui" on the quit confirmation: the grid again
        {Step::Back},
        {Step::Shot, 0, 0, "10-quit-confirm"},
        {Step::Tap, 502, 424},
        {Step::Shot, 0, 0, "11-grid-again"},
    };
    return steps;
}

std::string headlessScript(const std::string& served) {
    std::string text = "serve " + served + "\nwait 3000\nsettle\nwait 1000\nsettle\n";
    for (const Step& step : walk()) {
        switch (step.kind) {
            case Step::Tap:
                text += "tap " + std::to_string(step.x) + " " + std::to_string(step.y) + "\n";
                text += "settle 30000\nwait 1500\nsettle 30000\nwait 1500\nsettle 30000\n";
                break;
            case Step::Back:
                text += "key back\nwait 1500\nsettle\n";
                break;
            case Step::Shot:
                text += "screenshot " + step.name + "\n";
                break;
        }
    }
    return text;
}

// The test's own folder under the working folder, emptied when the test starts.
class OutFolder {
  public:
    OutFolder() : _path((std::filesystem::current_path() / "desktop-window").string()) {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path, ec);
    }
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& relative) const { return _path + "/" + relative; }

  private:
    std::string _path;
};

class DesktopWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("/usr/bin/Xvfb") && std::filesystem::exists("/usr/bin/xdotool"))
            << "the window test needs Xvfb and xdotool (scripts/setup installs them)";
        ASSERT_TRUE(startX());
        ASSERT_TRUE(server.serve(served()).ok());
    }

    static std::string served() { return std::string(ROADCODE_CONTENT_DIR) + "/server/www"; }

    // Xvfb on a free display, its screen kept as a file in the temporary folder.
    bool startX() {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        x = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x1500x24",
                                     "-fbdir", tmp.path(), "-nolisten", "tcp", "-noreset"},
            std::vector<std::string>{}, tmp / "xvfb.log", fds[1]);
        close(fds[1]);
        std::string number;
        char ch = 0;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') {
            number += ch;
        }
        close(fds[0]);
        if (!x->started() || number.empty()) {
            return false;
        }
        display = ":" + number;
        return true;
    }

    std::string xdotool(const std::string& args) {
        return "DISPLAY=" + display + " /usr/bin/xdotool " + args;
    }

    // The window's place on the virtual screen.
    std::optional<Rect> windowRect() {
        auto found = output(xdotool("search --sync --onlyvisible --name roadcode 2>/dev/null | head -n 1"));
        if (!found || found->empty()) {
            return std::nullopt;
        }
        window = found->substr(0, found->find('\n'));
        auto geometry = output(xdotool("getwindowgeometry --shell " + window));
        if (!geometry) {
            return std::nullopt;
        }
        Rect r;
        std::istringstream lines(*geometry);
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") {
                r.x = value;
            } else if (key == "Y") {
                r.y = value;
            } else if (key == "WIDTH") {
                r.w = value;
            } else if (key == "HEIGHT") {
                r.h = value;
            }
        }
        return r;
    }

    // Waits (on the real clock: transitions, loads and the quiz start) until the window shows
    // the headless host's picture; gives the last capture and how it compared.
    std::pair<std::shared_ptr<platform::BitmapData>, platform::SnapshotResult> waitForPicture(
        const Rect& part, const std::string& expectedPng, const platform::SnapshotOptions& options) {
        const auto start = Clock::now();
        std::shared_ptr<platform::BitmapData> shown;
        platform::SnapshotResult result;
        while (Clock::now() - start < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            shown = capture(tmp / "Xvfb_screen0", part);
            if (!shown) {
                continue;
            }
            result = platform::Snapshot::compare(*shown, expectedPng, options);
            if (result.ok) {
                // The last frame of a transition is drawn before the screen takes input.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                break;
            }
        }
        return {shown, result};
    }

    // Kept in the test's folder, so that a failure leaves the pictures to look at.
    OutFolder tmp;
    std::unique_ptr<Child> x;
    std::string display;
    std::string window;
    tools::ContentServer server;
};

// The desktop program, started as scripts/run starts it, in its real window: the mouse and
// the keys reach it through the X server, and each screen of a main-menu walk and a short quiz
// shows in the window as the headless host draws it for the same steps.
TEST_F(DesktopWindow, AMainMenuWalkAndAQuizShowInTheWindowAsTheHeadlessHostDrawsThem) {
    // The references: the same walk on the headless host.
    {
        std::ofstream(tmp / "walk.txt") << headlessScript(served());
        Child headless({ROADCODE_HEADLESS, "--device", "iphone8", "--script", tmp / "walk.txt", "--out",
                        tmp / "headless"},
                       {}, tmp / "headless.log");
        ASSERT_TRUE(headless.started());
        const auto start = Clock::now();
        while (headless.running() && Clock::now() - start < std::chrono::seconds(120)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(std::filesystem::exists(tmp / "headless/11-grid-again.png"))
            << readFile(tmp / "headless.log");
    }

    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    Child app(
        {ROADCODE_DESKTOP, "--device", "iphone8", "--out", tmp / "desktop", "--storage", tmp / "storage",
         "--content-host", host, "--content-fallback-host", host, "--ca-file", server.caFile()},
        {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, tmp / "desktop.log");
    ASSERT_TRUE(app.started());
    auto reference = platform::Snapshot::loadPng(tmp / "headless/01-main-menu.png");
    ASSERT_TRUE(reference);
    // The window opens small, then takes the device screen's size.
    std::optional<Rect> win = windowRect();
    for (const auto start = Clock::now();
         win && win->w != (*reference)->width() && Clock::now() - start < std::chrono::seconds(10);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        win = windowRect();
    }
    ASSERT_TRUE(win) << readFile(tmp / "desktop.log");
    // The screen fits the virtual monitor, so the window shows it pixel for pixel, under the
    // status bar's strip.
    ASSERT_EQ(win->w, (*reference)->width());
    const int statusBar = win->h - (*reference)->height();
    ASSERT_GE(statusBar, 0);
    const Rect stage{win->x, win->y + statusBar, win->w, (*reference)->height()};

    platform::SnapshotOptions options;
    options.tolerance = 24;
    // The quiz's countdown and its media run on the real clock in the window: a small part of
    // the screen may differ from the headless picture.
    options.maxDifferentPixels = stage.w * stage.h / 50;
    options.outputDir = tmp / "differences";
    std::shared_ptr<platform::BitmapData> previous;
    for (const Step& step : walk()) {
        switch (step.kind) {
            case Step::Tap:
                ASSERT_EQ(std::system(xdotool("mousemove --window " + window + " " + std::to_string(step.x) +
                                              " " + std::to_string(step.y + statusBar) + " click 1")
                                          .c_str()),
                          0);
                break;
            case Step::Back:
                ASSERT_EQ(std::system(xdotool("key --window " + window + " Escape").c_str()), 0);
                break;
            case Step::Shot: {
                SCOPED_TRACE(step.name);
                auto [shown, result] =
                    waitForPicture(stage, tmp / ("headless/" + step.name + ".png"), options);
                ASSERT_TRUE(shown);
                shown->writePng(tmp / ("window-" + step.name + ".png"));
                ASSERT_TRUE(result.ok) << result.message;
                // Each step changes the screen (or comes back to an earlier one).
                if (previous) {
                    EXPECT_FALSE(samePixels(*shown, *previous));
                }
                previous = shown;
                break;
            }
        }
        ASSERT_TRUE(app.running()) << readFile(tmp / "desktop.log");
    }

    // Ctrl+S: the program's own screenshot is what its window shows.
    ASSERT_EQ(std::system(xdotool("key --window " + window + " ctrl+s").c_str()), 0);
    const std::string own = tmp / "desktop/screenshots/screenshot-1.png";
    const auto start = Clock::now();
    while (!std::filesystem::exists(own) && Clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    platform::SnapshotOptions exact;
    exact.tolerance = 2;
    exact.outputDir = tmp / "differences";
    auto shot = platform::Snapshot::compare(*capture(tmp / "Xvfb_screen0", stage), own, exact);
    EXPECT_TRUE(shot.ok) << shot.message;
}

}  // namespace
