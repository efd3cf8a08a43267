// The loader class of every loader node: besides "ui://" items (the library's own), it
// shows pictures from asset addresses ("Assets/...", through the resource loader) and
// from http(s) addresses (through the web request, cached and within its download size
// caps). Any other address shows nothing.
//
// An answer that arrives after the loader was disposed or its address changed is
// dropped. The engine texture stays with its cache: the wrapper handed to the library
// does not own it, and freeing it leaves the cache alone.
#pragma once
#include "platform/wexa/Loader.h"

class QKGLoader : public wexa::Loader {
protected:
    void loadExternal() override;
    void freeExternal(const wexa::TexturePtr&) override {}
};
