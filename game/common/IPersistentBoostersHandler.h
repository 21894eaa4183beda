#pragma once
// The boosters handler as the currency controller holds it: it is initialised once per run, at
// the first level load, before the offline revenue that needs the boosters' values is worked out.
namespace game {

class IPersistentBoostersHandler {
public:
    virtual ~IPersistentBoostersHandler() = default;
    virtual void Initialize() = 0;

protected:
    IPersistentBoostersHandler() = default;
    IPersistentBoostersHandler(const IPersistentBoostersHandler&) = default;
    IPersistentBoostersHandler& operator=(const IPersistentBoostersHandler&) = default;
};

}  // namespace game
