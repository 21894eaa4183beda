#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/app/Application.h"

int main(int argc, char** argv) {
    game::ApplicationOptions options;
    try {
        options = game::ApplicationOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bistro: %s\n%s", e.what(), game::ApplicationOptions::Usage());
        return 2;
    }
    return game::Application(std::move(options)).Run();
}
