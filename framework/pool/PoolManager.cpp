/*
 * Keeps the process-wide PoolManager and does the bookkeeping around its stacks: limits per pool
 * id, lookup by id and key, return and disposal of objects. get stamps a new object with its id
 * and key and raises the stack's reference count; put reads those stamps to find the stack again
 * and lowers the count. flagInPool marks an object as waiting, which guards against a second put.
 */
#include "framework/pool/PoolManager.h"

namespace {
std::unique_ptr<PoolManager>& managerSlot() {
    static std::unique_ptr<PoolManager> p;
    return p;
}
} // namespace

PoolManager& PoolManager::Inst() {
    auto& p = managerSlot();
    if (!p) p = std::make_unique<PoolManager>();
    return *p;
}

void PoolManager::reset() { managerSlot() = std::make_unique<PoolManager>(); }

void PoolManager::register_(const std::string& poolId, int maxCount, bool overload) {
    // An id already used by get has a default config by then, so register_ must come before the
    // first get of that id.
    if (poolConfigs.count(poolId) || pools.count(poolId)) {
        kestle::Log::error("poolId已存在:" + poolId);
        return;
    }
    poolConfigs[poolId] = PoolConfig{maxCount, overload};
}

const PoolManager::PoolConfig& PoolManager::configFor(const std::string& poolId) {
    auto it = poolConfigs.find(poolId);
    if (it != poolConfigs.end()) return it->second;
    kestle::Log::info("PoolManager.get class is not register. poolId:" + poolId);
    // Storing the default lets later lookups, including the one in put, find it. std::map keeps
    // the returned reference valid when other ids are added.
    return poolConfigs[poolId] = PoolConfig{1000, true};
}

PoolManager::PoolStack& PoolManager::stackFor(const std::string& poolId, const std::string& key) {
    auto& byKey = pools[poolId];
    auto it = byKey.find(key);
    if (it == byKey.end()) it = byKey.emplace(key, PoolStack(key)).first;
    return it->second;
}

const PoolManager::PoolStack* PoolManager::findStack(const std::string& poolId, const std::string& poolKey) const {
    auto p = pools.find(poolId);
    if (p == pools.end()) return nullptr;
    auto k = p->second.find(poolKey);
    return k == p->second.end() ? nullptr : &k->second;
}

bool PoolManager::put(const std::shared_ptr<ReuseImp>& node) {
    if (!node) {
        kestle::Log::warning("PoolManager.put node is nil!");
        return false;
    }
    const std::string& id = node->poolId;
    const std::string& key = node->poolKey;
    if (id.empty()) {
        kestle::Log::warning("PoolManager.put poolId not found!");
        return false;
    }
    if (key.empty()) {
        kestle::Log::warning("PoolManager.put poolKey not found!");
        return false;
    }
    auto cfg = poolConfigs.find(id);
    if (cfg == poolConfigs.end()) {
        kestle::Log::warning("PoolManager.put config not found! poolId:[" + id + "] key:[" + key + "]");
        return false;
    }
    if (node->flagInPool) {
        kestle::Log::warning("PoolManager.put obj is already in pool![" + id + "] key:[" + key + "]");
        return false;
    }
    // All refusals come before this, so a false return leaves the object untouched. unuse() runs
    // even when the object is then disposed.
    node->unuse();
    PoolStack& stack = stackFor(id, key);
    // The limit counts waiting objects only: with maxCount 2 and two waiting, a third is disposed,
    // and put still returns true.
    if (stack.length() < cfg->second.maxCount) {
        node->flagInPool = true;
        stack.push(node);
    } else {
        kestle::Log::warning("PoolManager.put pool:[" + id + "] key:[" + key + "] is full!");
        node->dispose();
    }
    stack.release();
    return true;
}

// Objects handed out are not touched, and the emptied stacks keep their reference counts, so those
// objects can still be put back.
void PoolManager::clean(const std::optional<std::string>& poolId, const std::optional<std::string>& poolKey) {
    for (auto& [id, byKey] : pools) {
        if (poolId && *poolId != id) continue;
        for (auto& [key, stack] : byKey) {
            if (poolKey && *poolKey != key) continue;
            while (auto obj = stack.pop()) obj->dispose();
        }
    }
}

void PoolManager::debugInfo() const {
    kestle::Log::info("\n------ debug PoolManager ------");
    for (const auto& [id, byKey] : pools)
        for (const auto& [key, stack] : byKey)
            kestle::Log::info("pool:" + id + "    key:" + key + "    cached:" + std::to_string(stack.length()) +
                              "    used:" + std::to_string(stack.referenceCount()));
    kestle::Log::info("\n------ debug pool class info ------");
}
