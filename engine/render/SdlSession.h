#pragma once
// Keeps SDL's video subsystem and SDL_ttf initialised while it lives. Both libraries count
// their initialisations, so several sessions (a device, a font user) may overlap freely.
namespace engine {

class SdlSession {
public:
    enum Parts : unsigned { Video = 1u, Fonts = 2u };
    // Throws RenderError when a part fails to start.
    explicit SdlSession(unsigned parts);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    unsigned _parts = 0;
};

}  // namespace engine
