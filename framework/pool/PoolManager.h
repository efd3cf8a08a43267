// A configurable pool of ReuseImp objects by pool id and key: first-in first-out stacks
// with a size limit per id, reference counts, and the reuse protocol of ReuseImp.
//
//   PoolManager::Inst().register_("bullets", 64, false);
//   auto b = PoolManager::Inst().get<Bullet>("bullets");   // init() or reuse()
//   PoolManager::Inst().put(b);                            // unuse(), or dispose() when full
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/event/GQueue.h"
#include "framework/pool/ReuseImp.h"
#include "platform/kestle/Log.h"

class PoolManager {
public:
    static constexpr const char* DEFAULT_POOL_KEY = "__default_pool_key__";

    struct PoolConfig {
        int maxCount = 1000;
        bool bOverload = true;
    };

    class PoolStack {
    public:
        explicit PoolStack(std::string key) : m_queue(16, true), m_poolKey(std::move(key)) {}
        void push(std::shared_ptr<ReuseImp> obj) { m_queue.enqueue(std::move(obj)); }
        std::shared_ptr<ReuseImp> pop() { return m_queue.dequeue(); }
        std::shared_ptr<ReuseImp> get(int index) const { return m_queue.indexOf(index); }
        int length() const { return m_queue.size(); }
        void retain() { ++m_referenceCount; }
        void release() { --m_referenceCount; }
        int referenceCount() const { return m_referenceCount; }
        int totalCount() const { return m_referenceCount + m_queue.size(); }
        const std::string& poolKey() const { return m_poolKey; }

    private:
        GQueue<std::shared_ptr<ReuseImp>> m_queue;
        int m_referenceCount = 0;
        std::string m_poolKey;
    };

    static PoolManager& Inst();
    static void reset();

    // `register` is a keyword here; refused with "poolId已存在:" for a known id.
    void register_(const std::string& poolId, int maxCount, bool overload);

    template <class T>
    std::shared_ptr<T> get(const std::string& poolId, const std::optional<std::string>& poolKey = std::nullopt) {
        static_assert(std::is_base_of_v<ReuseImp, T>, "PoolManager holds ReuseImp objects");
        const PoolConfig& cfg = configFor(poolId);
        std::string key = poolKey.value_or(DEFAULT_POOL_KEY);
        PoolStack& stack = stackFor(poolId, key);
        std::shared_ptr<T> obj;
        if (auto waiting = stack.pop()) {
            obj = std::dynamic_pointer_cast<T>(waiting);
            if (!obj) {
                kestle::Log::error("PoolManager.get wrong class in pool:" + poolId + " key:" + key);
                waiting->dispose();
                return nullptr;
            }
            obj->reuse();
        } else {
            if (!cfg.bOverload && stack.totalCount() >= cfg.maxCount) return nullptr;
            obj = std::make_shared<T>();
            obj->poolId = poolId;
            obj->poolKey = key;
            obj->init();
        }
        stack.retain();
        obj->flagInPool = false;
        return obj;
    }

    bool put(const std::shared_ptr<ReuseImp>& reuseNode);
    // Disposes every waiting object of the matching ids and keys (absent = all).
    void clean(const std::optional<std::string>& poolId = std::nullopt,
               const std::optional<std::string>& poolKey = std::nullopt);
    void debugInfo() const;

    const PoolStack* findStack(const std::string& poolId, const std::string& poolKey) const;

private:
    const PoolConfig& configFor(const std::string& poolId);
    PoolStack& stackFor(const std::string& poolId, const std::string& key);

    std::map<std::string, std::map<std::string, PoolStack>> pools;
    std::map<std::string, PoolConfig> poolConfigs;
};
