// Internal to platform/kestle: loading of the engine's small JSON asset files (meshes,
// materials, animator controllers), each cached by address so that everyone naming a
// file shares one object.
#pragma once
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"

#include <map>
#include <memory>
#include <string>

namespace kestle::detail {

template <class T> using AssetCache = std::map<std::string, std::shared_ptr<T>>;

// The cached object for `address`, or the file read through `parse` (which throws
// FieldError on bad data) and cached. Null when the file is missing or malformed, with
// `error` set, or logged as "<kind> <error>" when `error` is null.
template <class T, class Parse>
std::shared_ptr<T> loadAsset(AssetCache<T>& cache, const std::string& address, std::string* error, const char* kind,
                             Parse&& parse) {
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::string err;
    std::shared_ptr<T> out;
    if (auto doc = readJsonAsset(address, &err)) {
        try {
            out = parse(*doc);
        } catch (const FieldError& e) {
            err = address + ": " + e.what();
        }
    }
    if (!out) {
        if (error) *error = err;
        else Log::error(std::string(kind) + " " + err);
        return nullptr;
    }
    cache[address] = out;
    return out;
}

// For field codecs: the asset at `address`, or a FieldError carrying why not.
template <class T, class Load> std::shared_ptr<T> assetForField(const std::string& address, const char* kind, Load&& load) {
    std::string err;
    auto out = load(address, &err);
    if (!out) throw FieldError(std::string(kind) + " " + err);
    return out;
}

} // namespace kestle::detail
