/*
 * Keeps a process-wide map from item address to creator function, plus one optional loader
 * creator. Binding an address again replaces its creator.
 */
#include "platform/wexa/Factory.h"

#include "platform/wexa/Loader.h"

#include <map>

namespace wexa {

namespace {
struct FactoryState {
    std::map<std::string, Factory::Creator> creators;
    Factory::LoaderCreator loader;
};
FactoryState& state() {
    // Built on first use, so bindings made during static initialisation find it ready.
    static FactoryState s;
    return s;
}
} // namespace

void Factory::setPackageItemExtension(const std::string& url, Creator creator) { state().creators[url] = std::move(creator); }

void Factory::unbind(const std::string& url) { state().creators.erase(url); }

Factory::Creator Factory::creatorFor(const std::string& url) {
    auto it = state().creators.find(url);
    // An unbound address gives an empty function, which callers must test before calling.
    return it == state().creators.end() ? Creator() : it->second;
}

void Factory::setLoaderCreator(LoaderCreator c) { state().loader = std::move(c); }

std::shared_ptr<Loader> Factory::newLoader() {
    if (state().loader)
        if (auto l = state().loader()) return l;
    return std::make_shared<Loader>();
}

void Factory::reset() {
    state().creators.clear();
    state().loader = nullptr;
}

} // namespace wexa
