// A particle effect loaded by address (an object template) into an engine object of its
// own, named after the address's file name, then played, stopped or disposed.
//
//   auto eff = GEffect::create("Assets/Game/eff/boom", [](GEffect& e) { e.play(2); });
//
// play(time) with time above 0 disposes the effect after that many seconds (a timer
// bound to the effect's object). An effect disposed before its template arrives
// ignores the arrival.
#pragma once
#include "platform/kestle/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestle {
class GameObject;
class ParticleSystem;
} // namespace kestle

class GEffect : public std::enable_shared_from_this<GEffect> {
public:
    using Callback = std::function<void(GEffect&)>;

    // Makes the effect's object and starts loading `address`.
    static std::shared_ptr<GEffect> create(const std::string& address, Callback callback = nullptr);

    explicit GEffect(const std::string& address);
    ~GEffect();
    GEffect(const GEffect&) = delete;
    GEffect& operator=(const GEffect&) = delete;

    // Nothing for an empty address, after disposal or once loaded.
    void load(const std::string& address, Callback callback);
    void play(float time = 0);
    void stop();
    void setOrderInLayer(int value);
    void dispose();

    kestle::GameObject* gameObject() const;
    bool isDisposed() const { return isDisposed_; }
    bool isLoaded() const { return loaded_; }
    // The particle systems of the loaded effect (none until loaded).
    std::vector<kestle::Handle<kestle::ParticleSystem>> ps;

private:
    kestle::Handle<kestle::Object> object_;
    bool isDisposed_ = false;
    bool loaded_ = false;
};
