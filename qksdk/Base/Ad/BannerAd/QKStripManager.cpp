/*
 * Keeps one item per placement argument and hands out handles that share it. A handle's show
 * request passes through resolveStyle() to the item, so the style is worked out afresh for each
 * show. The tick counts every cached item down and starts a load where automatic refresh and the
 * item's own rules both allow it. Destroying through a handle ends the item and takes it out of
 * the cache, and a later createAd() for that argument builds a new one.
 */
#include "qksdk/Base/Ad/BannerAd/QKStripManager.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base::Ad {

void QKStripManager::tick() {
    // The tick walks a copy because a load may answer at once and run callbacks that add or erase
    // cache entries. The copied pointers also keep an item alive if it is destroyed midway.
    tickItems_.clear();
    for (auto& entry : itemCache) tickItems_.push_back(entry.second);
    // The per-placement table is read once for the whole tick.
    std::optional<Json> table;
    if (policy_.autoRefreshPerArg && !tickItems_.empty()) table = QKConfig::GetJsonData(policy_.autoRefreshKey);
    for (auto& item : tickItems_) {
        item->performSecond();
        if (item->autoRefresh(table) && item->allowLoad()) item->loadData();
    }
    tickItems_.clear();
}

QKStripManager::Style QKStripManager::resolveStyle(const std::string& arg, const Json& data) const {
    auto table = QKConfig::GetJsonData(policy_.styleTableKey);
    // The returned pointer points into the local table, so it must not be used after this method
    // returns.
    auto entry = [&](const std::string& key) -> const Json* {
        if (!table || !table->is_object()) return nullptr;
        auto it = table->find(key);
        return it == table->end() ? nullptr : &*it;
    };
    auto text = [](const Json* j) { return j ? j->dump() : std::string("null"); };
    const Json* source = nullptr;
    std::string key = arg;
    const Json* layout = nullptr;
    if (policy_.styleFromRequest) {
        auto tag = Tools::QKTools::getStringValue(data, "tag");
        if (!tag) tag = Tools::QKTools::getStringValue(data, "advId");
        key = tag.value_or("");
        if (data.is_object()) {
            auto it = data.find("layout");
            if (it != data.end() && it->is_object()) layout = &*it;
        }
        Tools::QKLog::logInfo(policy_.logTag, "data.layout:" + text(layout));
    }
    const Json* byKey = entry(key);
    const Json* any = entry("*");
    Tools::QKLog::logInfo(policy_.logTag, std::string(policy_.styleLogName) +
                                              (policy_.styleFromRequest ? "[tag]:" : "[arg]:") + text(byKey));
    Tools::QKLog::logInfo(policy_.logTag, std::string(policy_.styleLogName) + "[*]:" + text(any));
    // The first source present is used alone, with no merging: for tag "home" and the table
    // {"home":{"y":0.2},"*":{"x":0.9}}, y becomes 0.2 and x keeps the policy's default. An entry
    // that is present but not an object still hides "*" and leaves all the defaults.
    source = layout ? layout : byKey ? byKey : any;
    Style s = policy_.styleDefaults;
    if (source && source->is_object()) {
        auto num = [&](const char* k, double& out) {
            auto it = source->find(k);
            if (it != source->end() && it->is_number()) out = it->get<double>();
        };
        num("x", s.x);
        num("y", s.y);
        num("width", s.width);
        num("height", s.height);
    }
    return s;
}

std::shared_ptr<QKAdvStripAd> QKStripManager::createAd(
    const std::string& arg, const std::function<std::shared_ptr<QKChannelCustomAd>()>& make) {
    // A second call with the same argument shares the existing item, and its make is not run.
    auto& slot = itemCache[arg];
    if (!slot) slot = std::make_shared<QKStripItem>(policy_, arg, make());
    std::shared_ptr<QKStripItem> item = slot;
    // The manager outlives every handle in the program; handles hold the item itself.
    return std::make_shared<QKStripNormalAd>(
        policy_, arg,
        [this, item](const Json& data, QKStripNormalAd::ResultCallback cb, QKAdvStripAd::Callback closeBack) {
            item->show(resolveStyle(item->arg, data), std::move(cb), std::move(closeBack));
        },
        [item] { item->close(); },
        [this, item] {
            item->destroy();
            // Only this handle's own item leaves the cache: a handle that outlived an
            // earlier destroy must not drop the item that replaced it.
            auto it = itemCache.find(item->arg);
            if (it != itemCache.end() && it->second == item) itemCache.erase(it);
        });
}

} // namespace QKSDK::Base::Ad
