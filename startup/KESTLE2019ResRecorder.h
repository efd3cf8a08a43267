// The resource recorder, a developer tool: armed by the marker file "b_record_res" in
// the persistent data folder, it records the addresses of the resources reported to it
// while recording, and exports them in the format of the built-in preload list
// "res_log": {"res_log": [{"url", "type"}, ...], "export_date": "yyyy/MM/dd HH:mm:ss"}.
//
// Resource kind numbers: 0 audio clip, 1 text asset, 2 2D texture, 3 object template,
// 4 sprite atlas, 5 texture. A kind not in the table reads as 0, like an audio clip, and
// is not recorded.
#pragma once
#include "platform/kestle/Json.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

enum class ResKind { AudioClip, TextAsset, Texture2D, Prefab, SpriteAtlas, Texture, Unknown };

struct RecordResItem {
    std::string url;
    int32_t type = 0;
};

struct ResLog {
    std::vector<RecordResItem> res_log;
    std::string export_date;
};

struct ResItem {
    std::string url;
    ResKind type = ResKind::AudioClip;
};

class KESTLE2019ResRecorder {
public:
    KESTLE2019ResRecorder();

    // The marker file: persistent data folder + "/b_record_res".
    static std::string RECORD_DATA_KEY();

    std::map<ResKind, int32_t> cc_type_2_enum;
    std::map<int32_t, ResKind> cc_enum_2_type;
    std::vector<RecordResItem> resList;
    std::set<std::string> urlSet;
    bool isRecording = false;

    bool isOpen() const;
    // Erases the save record and writes "1" into the marker.
    void open();
    void close();
    void start() { isRecording = true; }
    void stop() { isRecording = false; }

    void recordRes(ResKind kind, const std::string& url);
    void recordBundleRes(const std::string& bdName);

    ResKind getResType(int32_t number) const;
    int32_t getResTypeEnum(ResKind kind) const;

    // The export document of a list.
    static kestle::Json toJson(const ResLog& log);
    // The entries of a "res_log" document; an unreadable document gives none.
    static std::vector<RecordResItem> parseList(const std::string& text);
};
