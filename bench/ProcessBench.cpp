// The real `bistro` program run as a child process: start-up from spawn to the first
// presented frame (goal under 300 ms), the peak resident memory of a ten-minute session
// (goal under 120 MB), and the CPU a window takes in play (goal under 10 % of one core when
// untouched). The program is looked for beside this benchmark, or at $BISTRO_EXE.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    if (const char* exe = std::getenv("BISTRO_EXE"); exe && *exe) return exe;
    return fs::read_symlink("/proc/self/exe").parent_path() / "bistro";
}

// A fresh folder per run: the save file and any screenshots stay out of the user's.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "bistro-process-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// VmHWM of a running process, in kB; 0 once it has gone.
long ReadPeakKb(const std::string& statusFile) {
    std::ifstream in(statusFile);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

struct ChildResult {
    int exitCode = -1;
    double wallMs = 0;
    // From spawn until `marker` first appeared in the output; 0 when it never did.
    double markerMs = 0;
    long peakRssKb = 0;
    std::string output;  // stdout and stderr together
};

// Runs the program in `folder` with the display variables replaced by `env` ("NAME=value"),
// and waits for it. `started` is told the program's pid once it has replaced the fork.
ChildResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& folder,
                std::string_view marker = {}, const std::function<void(pid_t)>& started = {}) {
    const std::string program = ProgramPath().string();
    if (access(program.c_str(), X_OK) != 0)
        throw std::runtime_error("no program at " + program + " (build the bistro target)");
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("SDL_AUDIODRIVER="))
            continue;
        envStrings.emplace_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp, argv;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);
    const std::string dir = folder.string();

    // The output, and a second pipe that the exec closes (close-on-exec): its end tells that
    // the program's own image has replaced the fork of this benchmark.
    int pipeFds[2], execFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(execFds, O_CLOEXEC) != 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw std::runtime_error("pipe failed");
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {pipeFds[0], pipeFds[1], execFds[0], execFds[1]}) close(fd);
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        int failure = 126;
        if (chdir(dir.c_str()) == 0) {
            execve(argv[0], argv.data(), envp.data());
            failure = 127;
        }
        [[maybe_unused]] const ssize_t told = write(execFds[1], &failure, sizeof failure);
        _exit(failure);
    }
    close(pipeFds[1]);
    close(execFds[1]);
    // Until the exec the child is a copy of this benchmark, with its memory: its peak (VmHWM,
    // and ru_maxrss, which the kernel carries over the exec) would be of the benchmark, which
    // has grown with every benchmark run before. The exec'd program starts a peak of its own.
    int failure = 0;
    ssize_t told = 0;
    while ((told = read(execFds[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(execFds[0]);
    const bool execed = told == 0;
    if (execed && started) started(pid);
    ChildResult result;
    char buffer[4096];
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    for (;;) {
        // The peak is read while the program runs, every few milliseconds: once it exits, its
        // memory is gone before its output closes.
        if (execed) result.peakRssKb = std::max(result.peakRssKb, ReadPeakKb(status));
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (poll(&ready, 1, 5) == 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(n));
        if (!marker.empty() && result.markerMs == 0 && result.output.find(marker) != std::string::npos)
            result.markerMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    close(pipeFds[0]);
    int exitStatus = 0;
    while (waitpid(pid, &exitStatus, 0) < 0 && errno == EINTR) {
    }
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.exitCode = WIFEXITED(exitStatus) ? WEXITSTATUS(exitStatus) : 128 + WTERMSIG(exitStatus);
    return result;
}

constexpr std::string_view kFirstFrameLine = "first frame presented after ";

std::optional<double> LoggedFirstFrameMs(const std::string& output) {
    static const std::regex line("first frame presented after ([0-9]+) ms");
    std::smatch m;
    if (!std::regex_search(output, m, line)) return std::nullopt;
    return std::stod(m[1].str());
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Tail(const std::string& text) { return text.size() > 400 ? text.substr(text.size() - 400) : text; }

// A windowed start (loading screen, fresh save) that quits right after its first frame is
// presented. `first_frame_ms` runs from spawn until the program says the frame is shown, so
// it includes loading the program and its libraries; `logged_ms` is the program's own figure,
// counted from the start of main; `exit_ms` runs from spawn to exit, saving and freeing included.
void StartUp(benchmark::State& state, const char* driver) {
    std::vector<double> wall, logged, firstFrame;
    for (auto _ : state) {
        state.PauseTiming();
        ScratchFolder folder;
        state.ResumeTiming();
        ChildResult r;
        try {
            r = Run({"--exit-after-first-frame", "--store", (folder.path() / "save.db").string()},
                    {std::string("SDL_VIDEODRIVER=") + driver, "SDL_AUDIODRIVER=dummy"}, folder.path(),
                    kFirstFrameLine);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        const std::optional<double> ms = LoggedFirstFrameMs(r.output);
        if (r.exitCode != 0 || !ms) {
            state.SkipWithError(
                ("bistro exited with " + std::to_string(r.exitCode) + " without a first frame: " + Tail(r.output))
                    .c_str());
            return;
        }
        wall.push_back(r.wallMs);
        logged.push_back(*ms);
        firstFrame.push_back(r.markerMs);
    }
    state.counters["first_frame_ms"] = Median(firstFrame);
    state.counters["logged_ms"] = Median(logged);
    state.counters["exit_ms"] = Median(wall);
}

void BM_StartUpToFirstFrame_GPU(benchmark::State& state) { StartUp(state, "offscreen"); }
void BM_StartUpToFirstFrame_Software(benchmark::State& state) { StartUp(state, "dummy"); }
BENCHMARK(BM_StartUpToFirstFrame_GPU)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_StartUpToFirstFrame_Software)->Unit(benchmark::kMillisecond)->Iterations(9);

// Peak resident memory of one run of the program, in MB.
void PeakMemory(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    long peakKb = 0;
    for (auto _ : state) {
        ScratchFolder folder;
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--store", (folder.path() / "save.db").string()});
        ChildResult r;
        try {
            r = Run(all, env, folder.path());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (r.exitCode != 0) {
            state.SkipWithError(("bistro exited with " + std::to_string(r.exitCode) + ": " + Tail(r.output)).c_str());
            return;
        }
        peakKb = std::max(peakKb, r.peakRssKb);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}

// Ten minutes of virtual play by the autoplayer without graphics.
void BM_PeakMemory_TenMinutesHeadless(benchmark::State& state) {
    PeakMemory(state, {"--headless", "--autoplay", "--seconds", "600"}, {"SDL_AUDIODRIVER=dummy"});
}
// Ten minutes of virtual play with graphics: the no-display mode, software renderer, a
// screenshot drawn and written every minute.
void BM_PeakMemory_TenMinutesOffscreen(benchmark::State& state) {
    PeakMemory(state, {"--seconds", "600"}, {"SDL_AUDIODRIVER=dummy"});
}
// Thirty real seconds in a window (offscreen GPU driver) with sound, drawing every frame.
void BM_PeakMemory_HalfMinuteWindowed(benchmark::State& state) {
    PeakMemory(state, {"--autoplay", "--seconds", "30"}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
}
// Four hours of virtual play by the autoplayer without graphics, from a fresh save (it moves
// from Level 0 to Level 1), the whole process timed: `virtual_x` is virtual seconds per real
// second (goal: at least 20,000).
void BM_HeadlessAutoplay_FourHours(benchmark::State& state) {
    constexpr double kVirtualSeconds = 14400;
    double wallSeconds = 0;
    for (auto _ : state) {
        ScratchFolder folder;
        ChildResult r;
        try {
            r = Run({"--headless", "--autoplay", "--seconds", "14400", "--store", (folder.path() / "save.db").string()},
                    {"SDL_AUDIODRIVER=dummy"}, folder.path());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        wallSeconds += r.wallMs / 1000.0;
        if (r.exitCode != 0) {
            state.SkipWithError(("bistro exited with " + std::to_string(r.exitCode) + ": " + Tail(r.output)).c_str());
            return;
        }
    }
    state.counters["virtual_x"] = kVirtualSeconds * static_cast<double>(state.iterations()) / wallSeconds;
}
BENCHMARK(BM_HeadlessAutoplay_FourHours)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_PeakMemory_TenMinutesHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemory_TenMinutesOffscreen)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemory_HalfMinuteWindowed)->Unit(benchmark::kMillisecond)->Iterations(1);

// A virtual X display for a real window without a screen: Xvfb picks a free display number
// and writes it to a pipe (-displayfd).
class ScopedXvfb {
public:
    ScopedXvfb() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        const std::string fd = std::to_string(fds[1]);
        _pid = fork();
        if (_pid < 0) throw std::runtime_error("fork failed");
        if (_pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            throw std::runtime_error("Xvfb did not start (install the xvfb package)");
        }
        _display = ":" + number;
    }
    ~ScopedXvfb() { Stop(); }
    ScopedXvfb(const ScopedXvfb&) = delete;
    ScopedXvfb& operator=(const ScopedXvfb&) = delete;
    const std::string& display() const { return _display; }

private:
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        while (waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
    }
    pid_t _pid = -1;
    std::string _display;
};

// utime + stime of a process, every thread together, in clock ticks; -1 once it has gone.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The command name may hold spaces; the fields after it are plain numbers.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (char c : line.substr(close + 2)) {
        if (c == ' ') fields.push_back(std::move(field)), field.clear();
        else field += c;
    }
    if (fields.size() < 13) return -1;
    return std::stoll(fields[11]) + std::stoll(fields[12]);  // fields 14 and 15 of proc(5)
}

// The game in a window on a virtual display (fresh save: loading screen, then Level 0): once
// it has settled, the CPU time of the whole process (the renderer's threads included) over
// 30 s, as % of one core. `renderDriver` "software" draws with SDL's software renderer,
// empty with OpenGL (Mesa llvmpipe without a GPU). The window is then closed as a player does.
void WindowedCpu(benchmark::State& state, const char* renderDriver, bool autoplay) {
    constexpr auto kSettle = std::chrono::seconds(10);
    constexpr auto kSample = std::chrono::seconds(30);
    double percent = 0;
    for (auto _ : state) {
        ScratchFolder folder;
        std::vector<std::string> args{"--store", (folder.path() / "save.db").string()};
        if (autoplay) args.emplace_back("--autoplay");
        long long first = -1, last = -1;
        std::thread sampler;
        ChildResult r;
        try {
            ScopedXvfb display;
            std::vector<std::string> env{"DISPLAY=" + display.display(), "SDL_VIDEODRIVER=x11",
                                         "SDL_AUDIODRIVER=dummy"};
            if (*renderDriver) env.push_back(std::string("SDL_RENDER_DRIVER=") + renderDriver);
            r = Run(args, env, folder.path(), {}, [&](pid_t pid) {
                sampler = std::thread([&, pid] {
                    std::this_thread::sleep_for(kSettle);
                    first = CpuTicks(pid);
                    std::this_thread::sleep_for(kSample);
                    last = CpuTicks(pid);
                    kill(pid, SIGTERM);  // SDL turns it into the window being closed
                });
            });
            if (sampler.joinable()) sampler.join();
        } catch (const std::exception& e) {
            if (sampler.joinable()) sampler.join();
            state.SkipWithError(e.what());
            return;
        }
        if (first < 0 || last < 0 || r.exitCode != 0) {
            state.SkipWithError(
                ("bistro exited with " + std::to_string(r.exitCode) + " before it was measured: " + Tail(r.output))
                    .c_str());
            return;
        }
        percent = 100.0 * static_cast<double>(last - first) / static_cast<double>(sysconf(_SC_CLK_TCK)) /
                  std::chrono::duration<double>(kSample).count();
    }
    state.counters["cpu_percent_of_core"] = percent;
}

// Untouched: nobody plays, the restaurant idles with its waiting customers.
void BM_IdleCpu_HalfMinuteWindowed_GPU(benchmark::State& state) { WindowedCpu(state, "", false); }
void BM_IdleCpu_HalfMinuteWindowed_Software(benchmark::State& state) { WindowedCpu(state, "software", false); }
// In play: the autoplayer opens lines and customers are served, so characters walk all along.
void BM_ActiveCpu_HalfMinuteWindowed_GPU(benchmark::State& state) { WindowedCpu(state, "", true); }
BENCHMARK(BM_IdleCpu_HalfMinuteWindowed_GPU)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleCpu_HalfMinuteWindowed_Software)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ActiveCpu_HalfMinuteWindowed_GPU)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
