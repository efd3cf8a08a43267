// Binds package items to program classes: whenever the library builds the item at a
// bound address (directly, as a child of another item, or as a list item) it builds
// the program's class instead of the default kind, fills it from the item and then
// calls its onConstruct() hook. Also holds the replaceable loader class.
//
//   Factory::bind<CustomGoldBarMain>("ui://base/comMoney");
//   Factory::setLoaderClass<QKGLoader>();
#pragma once
#include "platform/wexa/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace wexa {

class Loader;

class Factory {
public:
    using Creator = std::function<NodePtr()>;
    using LoaderCreator = std::function<std::shared_ptr<Loader>()>;

    // The class must match the item's kind (a button item needs a Button subclass);
    // a mismatch is logged and the default kind is built.
    static void setPackageItemExtension(const std::string& url, Creator creator);
    template <class T>
    static void bind(const std::string& url) {
        setPackageItemExtension(url, [] { return std::make_shared<T>(); });
    }
    static void unbind(const std::string& url);
    static Creator creatorFor(const std::string& url);

    // The class of every loader the library builds.
    static void setLoaderCreator(LoaderCreator c);
    template <class T>
    static void setLoaderClass() {
        setLoaderCreator([] { return std::make_shared<T>(); });
    }
    static std::shared_ptr<Loader> newLoader();

    // Forgets every binding and the loader class.
    static void reset();
};

} // namespace wexa
