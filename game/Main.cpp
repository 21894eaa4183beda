/*
 * Turns the command line into options and hands them to the application, whose result becomes the
 * exit code; a bad option prints the usage and returns 2 before anything starts.
 */
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/app/Application.h"

int main(int argc, char** argv) {
    // Start-up is timed from here to the first presented frame.
    const auto started = std::chrono::steady_clock::now();
    game::ApplicationOptions options;
    try {
        options = game::ApplicationOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bistro: %s\n%s", e.what(), game::ApplicationOptions::Usage());
        return 2;
    }
    return game::Application(std::move(options), started).Run();
}
