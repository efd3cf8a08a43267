/*
 * Keeps a list of resource addresses without duplicates, each with its kind number, and converts
 * such lists to and from JSON. The marker file and the recording flag are separate: open() and
 * close() change only what isOpen() reads back from disk, while start() and stop() decide whether
 * the two record methods accept anything.
 */
#include "startup/KESTLE2019ResRecorder.h"

#include "framework/record/FileRecord.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Log.h"

#include <fstream>
#include <sstream>

namespace {
const char* kindName(ResKind k) {
    switch (k) {
    case ResKind::AudioClip: return "AudioClip";
    case ResKind::TextAsset: return "TextAsset";
    case ResKind::Texture2D: return "Texture2D";
    case ResKind::Prefab: return "GameObject";
    case ResKind::SpriteAtlas: return "SpriteAtlas";
    case ResKind::Texture: return "Texture";
    case ResKind::Unknown: break;
    }
    return "Unknown";
}
} // namespace

KESTLE2019ResRecorder::KESTLE2019ResRecorder() {
    const ResKind kinds[] = {ResKind::AudioClip, ResKind::TextAsset,   ResKind::Texture2D,
                             ResKind::Prefab,    ResKind::SpriteAtlas, ResKind::Texture};
    // A kind's position in the array is its number, so Texture2D at index 2 becomes 2 in both
    // maps. Reordering the array would change the meaning of lists already exported.
    for (int32_t i = 0; i < 6; ++i) {
        cc_type_2_enum[kinds[i]] = i;
        cc_enum_2_type[i] = kinds[i];
    }
}

std::string KESTLE2019ResRecorder::RECORD_DATA_KEY() {
    return kestle::Application::persistentDataPath() + "/b_record_res";
}

// Existence of the marker is not enough, because close() leaves an empty file behind; only a
// marker with content counts as armed.
bool KESTLE2019ResRecorder::isOpen() const {
    std::ifstream in(RECORD_DATA_KEY(), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    return !s.str().empty();
}

void KESTLE2019ResRecorder::open() {
    FileRecord::deletAllData(true);
    std::ofstream(RECORD_DATA_KEY(), std::ios::binary | std::ios::trunc) << "1";
}

void KESTLE2019ResRecorder::close() { std::ofstream(RECORD_DATA_KEY(), std::ios::binary | std::ios::trunc); }

ResKind KESTLE2019ResRecorder::getResType(int32_t number) const {
    auto it = cc_enum_2_type.find(number);
    return it == cc_enum_2_type.end() ? ResKind::AudioClip : it->second;
}

int32_t KESTLE2019ResRecorder::getResTypeEnum(ResKind kind) const {
    auto it = cc_type_2_enum.find(kind);
    return it == cc_type_2_enum.end() ? 0 : it->second;
}

void KESTLE2019ResRecorder::recordRes(ResKind kind, const std::string& url) {
    if (!isRecording || urlSet.count(url)) return;
    const int32_t n = getResTypeEnum(kind);
    // An audio clip and a kind missing from the table both give 0 and stop here. The address has
    // not entered urlSet yet, so a later report of it under another kind can still be recorded.
    if (n == 0) {
        kestle::Log::info(std::string("未知资源类型:") + kindName(kind));
        return;
    }
    urlSet.insert(url);
    resList.push_back({url, n});
}

void KESTLE2019ResRecorder::recordBundleRes(const std::string& bdName) {
    if (!isRecording || urlSet.count(bdName)) return;
    // The size test comes first because size() - 4 would wrap around for a shorter name.
    if (bdName.size() >= 4 && bdName.compare(bdName.size() - 4, 4, "_mp3") == 0) return;
    urlSet.insert(bdName);
    resList.push_back({bdName, 1});
}

kestle::Json KESTLE2019ResRecorder::toJson(const ResLog& log) {
    kestle::Json list = kestle::Json::array();
    for (const auto& r : log.res_log) list.push_back({{"url", r.url}, {"type", r.type}});
    return {{"res_log", list}, {"export_date", log.export_date}};
}

std::vector<RecordResItem> KESTLE2019ResRecorder::parseList(const std::string& text) {
    std::vector<RecordResItem> out;
    auto doc = kestle::Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("res_log") || !doc["res_log"].is_array()) return out;
    for (const auto& e : doc["res_log"]) {
        // One entry without a string address discards the whole list, whereas a missing or
        // non-integer type merely leaves that entry at 0.
        if (!e.is_object() || !e.contains("url") || !e["url"].is_string()) return {};
        RecordResItem r;
        r.url = e["url"].get<std::string>();
        if (e.contains("type") && e["type"].is_number_integer()) r.type = e["type"].get<int32_t>();
        out.push_back(std::move(r));
    }
    return out;
}
