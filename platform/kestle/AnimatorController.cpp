/*
 * Turns JSON descriptions of animator state machines into checked AnimatorController objects and
 * back. fromJson reads the parameters first, then for each layer its states and after them its
 * transitions, because transitions name both and are stored as indices. The small readers throw
 * FieldError through fail with a JSON path, so a faulty document yields no controller. load goes
 * through one shared cache and stamps the address on the result; the FieldCodec later uses that
 * stamp to choose between writing the address and writing the whole object.
 */
#include "platform/kestle/AnimatorController.h"
#include "platform/kestle/JsonRead.h"

#include "platform/kestle/detail/AssetFile.h"

#include <algorithm>
#include <map>

namespace kestle {

namespace {
// The local static is built on first use, so load and clearCache share one cache without depending
// on the initialisation order of globals.
detail::AssetCache<const AnimatorController>& controllerCache() {
    static detail::AssetCache<const AnimatorController> c;
    return c;
}

// Being noreturn lets parameterType and conditionMode end on this call without a return value.
[[noreturn]] void fail(const std::string& path, const std::string& msg) { throw FieldError(path + ": " + msg); }

// Refuses unknown keys, which would otherwise be ignored and leave a default in force: a state
// with "durations" fails at ".../durations". Callers run it first, since its type check is what
// lets the readers after it treat j as an object.
void onlyMembers(const Json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) fail(path, std::string("expected an object, got ") + j.type_name());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
            fail(path + "/" + it.key(), "no such member");
}

// An absent optional text and a present empty one both come back as "", so callers that need a
// real name test for empty themselves. The required flag only governs absence; a value of another
// type throws either way.
std::string text(const Json& j, const char* key, const std::string& path, bool required = true) {
    if (!j.contains(key)) {
        if (required) fail(path + "/" + key, "missing");
        return {};
    }
    if (!j[key].is_string()) fail(path + "/" + key, "expected a text");
    return j[key].get<std::string>();
}

// The fallback covers only an absent key. A value that is present but not readable as a float
// throws instead of silently turning into the fallback.
float number(const Json& j, const char* key, const std::string& path, float fallback) {
    if (!j.contains(key)) return fallback;
    auto v = jsonReal<float>(j[key]);
    if (!v) fail(path + "/" + key, "expected a number, got " + j[key].dump());
    return *v;
}

bool flag(const Json& j, const char* key, const std::string& path, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) fail(path + "/" + key, "expected true or false");
    return j[key].get<bool>();
}

// Returns a reference into j or to the static empty array, so j must outlive its use. The static
// array lets callers loop zero times over an absent list without a dangling reference.
const Json& list(const Json& j, const char* key, const std::string& path) {
    static const Json empty = Json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) fail(path + "/" + key, "expected a list");
    return j[key];
}

// Both tables are indexed by enum value, when reading and in toJson, so their order must match the
// enums in the header and the loop bounds 4 and 6 below must match their sizes. For example
// "bool", at index 2, becomes AnimatorParameterType::Bool.
const char* kTypes[] = {"float", "int", "bool", "trigger"};
const char* kModes[] = {"if", "ifNot", "greater", "less", "equals", "notEqual"};

AnimatorParameterType parameterType(const std::string& s, const std::string& path) {
    for (int i = 0; i < 4; ++i)
        if (s == kTypes[i]) return static_cast<AnimatorParameterType>(i);
    fail(path, "unknown parameter type \"" + s + "\" (float, int, bool or trigger)");
}

AnimatorConditionMode conditionMode(const std::string& s, const std::string& path) {
    for (int i = 0; i < 6; ++i)
        if (s == kModes[i]) return static_cast<AnimatorConditionMode>(i);
    fail(path, "unknown condition mode \"" + s + "\" (if, ifNot, greater, less, equals or notEqual)");
}

// Triggers take the same modes as bools. Equality is for ints alone, so "equals" on a float
// parameter is refused while reading.
bool modeFits(AnimatorConditionMode m, AnimatorParameterType t) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (m) {
    case M::If:
    case M::IfNot: return t == T::Bool || t == T::Trigger;
    case M::Greater:
    case M::Less: return t == T::Float || t == T::Int;
    case M::Equals:
    case M::NotEqual: return t == T::Int;
    }
    return false;
}

AnimatorState readState(const Json& j, const std::string& path) {
    onlyMembers(j, path, {"name", "duration", "loop", "speed", "events"});
    AnimatorState s;
    s.name = text(j, "name", path);
    if (s.name.empty()) fail(path + "/name", "a state needs a name");
    s.duration = number(j, "duration", path, 1.0f);
    // Written as a negated test so that NaN fails as well; a plain "<= 0" would let it through.
    if (!(s.duration > 0)) fail(path + "/duration", "a clip's duration must be above 0");
    s.loop = flag(j, "loop", path, false);
    s.speed = number(j, "speed", path, 1.0f);
    if (s.speed < 0) fail(path + "/speed", "a state's speed cannot be negative");
    const Json& evs = list(j, "events", path);
    for (size_t i = 0; i < evs.size(); ++i) {
        std::string ep = path + "/events/" + std::to_string(i);
        onlyMembers(evs[i], ep, {"time", "method", "text"});
        AnimationEvent e;
        e.time = number(evs[i], "time", ep, 0.0f);
        if (e.time < 0 || e.time > 1) fail(ep + "/time", "an event's time is normalised, from 0 to 1");
        e.method = text(evs[i], "method", ep);
        if (e.method.empty()) fail(ep + "/method", "an event needs a method name");
        e.text = text(evs[i], "text", ep, false);
        s.events.push_back(std::move(e));
    }
    // Sorting by time must be stable so that events at the same moment keep their file order:
    // times 0.5 (a), 0 (b), 0.5 (c) become b, a, c.
    std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return s;
}

// The layer's states and the controller's parameters must be filled in before this call, because
// names are looked up at once and only the indices are kept.
AnimatorTransition readTransition(const Json& j, const std::string& path, const AnimatorLayer& layer,
                                  const AnimatorController& c) {
    onlyMembers(j, path, {"from", "to", "conditions", "exitTime", "offset", "canTransitionToSelf"});
    AnimatorTransition t;
    std::string from = text(j, "from", path);
    if (from == "any") {
        t.from = AnimatorTransition::kAnyState;
    } else {
        t.from = layer.stateIndex(from);
        // stateIndex returns -1 for an unknown name, the same value as kAnyState. Without this
        // check a misspelt "from" would become a transition out of any state.
        if (t.from < 0) fail(path + "/from", "no state \"" + from + "\" in this layer");
    }
    std::string to = text(j, "to", path);
    t.to = layer.stateIndex(to);
    if (t.to < 0) fail(path + "/to", "no state \"" + to + "\" in this layer");
    if (j.contains("exitTime")) {
        // The key's presence switches the exit time on, so an explicit 0 counts too. There is no
        // upper limit: 2.5 is accepted.
        t.hasExitTime = true;
        t.exitTime = number(j, "exitTime", path, 1.0f);
        if (t.exitTime < 0) fail(path + "/exitTime", "cannot be negative");
    }
    t.offset = number(j, "offset", path, 0.0f);
    if (t.offset < 0 || t.offset > 1) fail(path + "/offset", "a normalised time, from 0 to 1");
    t.canTransitionToSelf = flag(j, "canTransitionToSelf", path, false);
    const Json& cs = list(j, "conditions", path);
    for (size_t i = 0; i < cs.size(); ++i) {
        std::string cp = path + "/conditions/" + std::to_string(i);
        onlyMembers(cs[i], cp, {"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        std::string pname = text(cs[i], "parameter", cp);
        cond.parameter = c.parameterIndex(pname);
        if (cond.parameter < 0) fail(cp + "/parameter", "no parameter \"" + pname + "\"");
        cond.mode = conditionMode(text(cs[i], "mode", cp), cp + "/mode");
        // The index was checked just above, so it can be used to fetch the type. A "greater"
        // condition on a bool parameter fails here.
        if (!modeFits(cond.mode, c.parameters[cond.parameter].type))
            fail(cp + "/mode", std::string("mode \"") + kModes[static_cast<int>(cond.mode)] + "\" does not apply to the " +
                                   kTypes[static_cast<int>(c.parameters[cond.parameter].type)] + " \"" + pname + "\"");
        // Accepted with each mode, also "if" and "ifNot", and stored as 0 when absent.
        cond.threshold = number(cs[i], "threshold", cp, 0.0f);
        t.conditions.push_back(cond);
    }
    if (t.conditions.empty() && !t.hasExitTime)
        fail(path, "a transition needs a condition or an exit time (it would fire every frame)");
    return t;
}
} // namespace

// Returns the first match or -1. fromJson relies on -1 in two ways: as an error when a reference
// is resolved, and as the sign that a new name is still free.
int AnimatorLayer::stateIndex(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Fills a local object that is handed out only at the end, so a throw at any point discards the
// half-read controller. The root path is "", which makes member paths start with "/".
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const Json& j) {
    auto c = std::make_shared<AnimatorController>();
    onlyMembers(j, "", {"name", "parameters", "layers"});
    c->name = text(j, "name", "", false);
    const Json& ps = list(j, "parameters", "");
    for (size_t i = 0; i < ps.size(); ++i) {
        std::string pp = "/parameters/" + std::to_string(i);
        onlyMembers(ps[i], pp, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = text(ps[i], "name", pp);
        // Checked before the push, so the search covers only earlier parameters. A repeated name
        // could never be reached, since the lookup stops at the first match.
        if (c->parameterIndex(p.name) >= 0) fail(pp + "/name", "a second parameter \"" + p.name + "\"");
        p.type = parameterType(text(ps[i], "type", pp), pp + "/type");
        // Tested before the type, so true or false is accepted for any parameter type and stored
        // as 1 or 0.
        if (ps[i].contains("default") && ps[i]["default"].is_boolean()) {
            p.defaultValue = ps[i]["default"].get<bool>() ? 1.0 : 0.0;
        } else if (p.type == AnimatorParameterType::Int) {
            // Read as an int here, so no frame converts an out-of-range value.
            if (ps[i].contains("default")) {
                auto v = jsonInteger<int>(ps[i]["default"]);
                if (!v) fail(pp + "/default", "an int parameter's default is a whole number in the int range, got " + ps[i]["default"].dump());
                p.defaultValue = *v;
            }
        } else {
            p.defaultValue = number(ps[i], "default", pp, 0.0f);
        }
        c->parameters.push_back(std::move(p));
    }
    const Json& ls = list(j, "layers", "");
    // An absent "layers" reaches this as the empty list, so both cases fail here.
    if (ls.empty()) fail("/layers", "a controller needs at least one layer");
    for (size_t li = 0; li < ls.size(); ++li) {
        std::string lp = "/layers/" + std::to_string(li);
        onlyMembers(ls[li], lp, {"name", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        layer.name = text(ls[li], "name", lp, false);
        const Json& ss = list(ls[li], "states", lp);
        if (ss.empty()) fail(lp + "/states", "a layer needs at least one state");
        for (size_t si = 0; si < ss.size(); ++si) {
            std::string sp = lp + "/states/" + std::to_string(si);
            auto st = readState(ss[si], sp);
            if (layer.stateIndex(st.name) >= 0) fail(sp + "/name", "a second state \"" + st.name + "\"");
            layer.states.push_back(std::move(st));
        }
        std::string def = text(ls[li], "defaultState", lp, false);
        // Without a named default the first state is used; index 0 is valid because an empty state
        // list was refused above. An unknown name gives -1 and fails on the next line.
        layer.defaultState = def.empty() ? 0 : layer.stateIndex(def);
        if (layer.defaultState < 0) fail(lp + "/defaultState", "no state \"" + def + "\"");
        const Json& ts = list(ls[li], "transitions", lp);
        // Splitting into two lists puts any-state transitions first while keeping file order
        // within each group: own1, any1, own2, any2 is stored as any1, any2, own1, own2.
        std::vector<AnimatorTransition> any, own;
        for (size_t ti = 0; ti < ts.size(); ++ti) {
            auto t = readTransition(ts[ti], lp + "/transitions/" + std::to_string(ti), layer, *c);
            (t.from == AnimatorTransition::kAnyState ? any : own).push_back(std::move(t));
        }
        layer.transitions = std::move(any);
        layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
        c->layers.push_back(std::move(layer));
    }
    return c;
}

// Turns the stored indices back into names, so they must still point into this controller's
// parameters and the layer's states, as fromJson guarantees. Transitions come out in their stored
// order, any-state ones first, which may differ from the file that was read.
Json AnimatorController::toJson() const {
    Json j = Json::object();
    if (!name.empty()) j["name"] = name;
    Json ps = Json::array();
    for (auto& p : parameters)
        ps.push_back({{"name", p.name}, {"type", kTypes[static_cast<int>(p.type)]}, {"default", p.defaultValue}});
    j["parameters"] = std::move(ps);
    Json ls = Json::array();
    for (auto& l : layers) {
        Json states = Json::array(), trans = Json::array();
        for (auto& s : l.states) {
            Json evs = Json::array();
            for (auto& e : s.events) evs.push_back({{"time", e.time}, {"method", e.method}, {"text", e.text}});
            states.push_back({{"name", s.name}, {"duration", s.duration}, {"loop", s.loop}, {"speed", s.speed}, {"events", evs}});
        }
        for (auto& t : l.transitions) {
            Json conds = Json::array();
            for (auto& c : t.conditions)
                conds.push_back({{"parameter", parameters[c.parameter].name},
                                 {"mode", kModes[static_cast<int>(c.mode)]},
                                 {"threshold", c.threshold}});
            // kAnyState is -1 and must be caught before it is used as an index into the states.
            Json tj{{"from", t.from == AnimatorTransition::kAnyState ? std::string("any") : l.states[t.from].name},
                    {"to", l.states[t.to].name},
                    {"conditions", conds},
                    {"offset", t.offset}};
            // Written only when set, because the reader takes the mere presence of "exitTime" as
            // switching it on.
            if (t.hasExitTime) tj["exitTime"] = t.exitTime;
            if (t.canTransitionToSelf) tj["canTransitionToSelf"] = true;
            trans.push_back(std::move(tj));
        }
        ls.push_back({{"name", l.name}, {"defaultState", l.states[l.defaultState].name}, {"states", states}, {"transitions", trans}});
    }
    j["layers"] = std::move(ls);
    return j;
}

// The lambda parses the document and stamps its address, so source() is non-empty for a controller
// loaded from a non-empty address.
std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& address, std::string* error) {
    return detail::loadAsset(controllerCache(), address, error, "animator controller", [&](const Json& doc) {
        // fromJson creates the object as non-const, so casting the const away to set source_ is
        // well defined. It happens before the pointer is handed on as const.
        auto parsed = std::const_pointer_cast<AnimatorController>(fromJson(doc));
        parsed->source_ = address;
        return std::shared_ptr<const AnimatorController>(parsed);
    });
}

void AnimatorController::clearCache() { controllerCache().clear(); }

// Null clears the field, a text is the address of a shared controller file, and anything else is
// parsed as inline data, where fromJson throws unless it is an object. The field is assigned only
// after parsing succeeds, so a throw there leaves the old controller in place.
void FieldCodec<std::shared_ptr<const AnimatorController>>::read(std::shared_ptr<const AnimatorController>& c,
                                                                 const Json& j, FieldContext&) {
    if (j.is_null()) {
        c.reset();
        return;
    }
    if (j.is_string()) {
        c = detail::assetForField<const AnimatorController>(j.get<std::string>(), "animator controller",
                                                            AnimatorController::load);
        return;
    }
    c = AnimatorController::fromJson(j);
}

Json FieldCodec<std::shared_ptr<const AnimatorController>>::write(const std::shared_ptr<const AnimatorController>& c) {
    if (!c) return nullptr;
    // A controller from a file is written as its address, keeping the reference rather than a copy
    // of the content. Inline ones have an empty source and are written in full.
    if (!c->source().empty()) return c->source();
    return c->toJson();
}

} // namespace kestle
