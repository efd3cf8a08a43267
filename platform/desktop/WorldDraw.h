// The world's drawn extras besides meshes (inside the back end only): text meshes,
// particle systems and trails, gathered while the scene is walked and drawn for each
// camera after its meshes, blended and depth-tested against them.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/TrailRenderer.h"

#include <vector>

namespace desktop {

struct WorldObjects {
    std::vector<const kestle::TextMesh*> texts;
    std::vector<const kestle::ParticleSystem*> particles;
    std::vector<const kestle::TrailRenderer*> trails;

    // Takes what `o` (active in the hierarchy) carries.
    void add(const kestle::GameObject& o);
    bool empty() const { return texts.empty() && particles.empty() && trails.empty(); }
};

// One particle of a playing system at its time: where it is relative to the system's
// origin, its size and how opaque it is (0 once it has faded). Particles are not
// simulated by the engine; the back end derives them from the system's time, so a
// frame on the fixed clock always shows the same ones.
struct Particle {
    float x = 0, y = 0, z = 0, size = 0, alpha = 0;
};
void particlesAt(const kestle::ParticleSystem& ps, std::vector<Particle>& out);

} // namespace desktop
