#include "qksdk/Tools/QKPlayerPrefs.h"

#include "platform/kestle/Application.h"
#include "qksdk/Tools/QKFrameSaver.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace QKSDK::Tools {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json; // members by key: a get is a map look-up, not a scan

const std::string kPrefsTag = "Tools/QKPlayerPrefs";

// The top-level text members of a JSON object text, up to where it breaks: a torn file
// keeps every member written before the cut. Nested values are skipped.
class Salvage : public nlohmann::json_sax<Json> {
public:
    Json found = Json::object();

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& s) override {
        if (depth_ == 1 && inObject_ && haveKey_) found[key_] = s;
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) inObject_ = true;
        ++depth_;
        haveKey_ = false;
        return true;
    }
    bool key(string_t& k) override {
        if (depth_ == 1) {
            key_ = k;
            haveKey_ = true;
        }
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        ++depth_;
        return true;
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool value() {
        if (depth_ == 1) haveKey_ = false;
        return true;
    }
    bool close() {
        --depth_;
        if (depth_ == 1) haveKey_ = false;
        return true;
    }
    int depth_ = 0;
    bool inObject_ = false;
    bool haveKey_ = false;
    std::string key_;
};

struct Doc {
    std::string path; // the file the document was read from
    Json j = Json::object();
    bool loaded = false;
    // The file could not be read as an object and is not kept aside yet: these bytes go
    // beside it before it is replaced. `unreadable`: not even its bytes could be read.
    std::optional<std::string> damaged;
    bool unreadable = false;
};

Doc& D() {
    static Doc d;
    return d;
}

bool writeDoc();

QKFrameSaver::Id saver() {
    static const QKFrameSaver::Id id = QKFrameSaver::add("preferences", QKFrameSaver::ORDER_STORAGE, writeDoc);
    return id;
}

// "<file>.corrupt.<seconds>", made unique when one from the same second is there.
std::string asideName(const std::string& path) {
    const std::string base = path + ".corrupt." + std::to_string(QKTools::GetTimeStamp() / 1000);
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "_" + std::to_string(n);
    return name;
}

// Keeps the damaged file beside it; false when it could not.
bool keepDamaged(Doc& d) {
    std::error_code ec;
    if (!d.damaged && d.unreadable && !fs::exists(d.path, ec)) d.unreadable = false; // gone since
    if (!d.damaged && !d.unreadable) return true;
    const std::string aside = asideName(d.path);
    try {
        if (d.damaged) {
            QKTools::WriteAllText(aside, *d.damaged, true);
        } else {
            fs::copy_file(d.path, aside);
        }
    } catch (const std::exception& e) {
        QKLog::logError(kPrefsTag, "keeping the unreadable preferences file as " + aside + " failed (" + e.what() +
                                  "); it is not replaced");
        return false;
    }
    QKLog::logWarning(kPrefsTag, "the unreadable preferences file is kept as " + aside);
    d.damaged.reset();
    d.unreadable = false;
    return true;
}

bool writeDoc() {
    Doc& d = D();
    if (!d.loaded) return true;
    if (!keepDamaged(d)) return false;
    QKTools::WriteAllText(d.path, d.j.dump(-1, ' ', false, Json::error_handler_t::replace), true);
    return true;
}

void read(Doc& d, const std::string& path) {
    d = Doc{};
    d.path = path;
    d.loaded = true;
    std::optional<std::string> text;
    try {
        text = QKTools::ReadAllText(path);
    } catch (const std::exception& e) {
        QKLog::logError(kPrefsTag, std::string("preferences file cannot be read, starting empty: ") + e.what());
        d.unreadable = true;
        return;
    }
    if (!text) return; // no file yet
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_object()) {
        d.j = std::move(j);
        return;
    }
    Salvage salvage;
    Json::sax_parse(*text, &salvage, nlohmann::detail::input_format_t::json, false);
    d.j = std::move(salvage.found);
    d.damaged = std::move(*text);
    QKLog::logError(kPrefsTag, "preferences file is not a JSON object, starting with the " + std::to_string(d.j.size()) +
                              " entries read before the damage: " + path);
}

// The document of the current persistent folder; a pending change of another folder's
// file is written there first.
Json& doc() {
    Doc& d = D();
    const std::string path = QKPlayerPrefs::filePath();
    if (d.loaded && d.path == path) return d.j;
    // The persistent folder moved: a pending change goes to the file it belongs to,
    // unless that folder is gone (cleared).
    if (d.loaded && QKFrameSaver::isDirty(saver())) {
        std::error_code ec;
        if (fs::is_directory(fs::path(d.path).parent_path().parent_path(), ec)) QKFrameSaver::flush(saver());
        QKFrameSaver::discard(saver());
    }
    read(d, path);
    return d.j;
}

// Without a running engine the write is made at once, and its failure is the caller's.
void changed() {
    if (!QKFrameSaver::markDirty(saver()))
        throw std::runtime_error("the preferences file " + D().path + " was not written");
}

} // namespace

std::string QKPlayerPrefs::filePath() { return kestle::Application::persistentDataPath() + "/prefs/playerprefs.json"; }

std::optional<std::string> QKPlayerPrefs::GetString(const std::string& key) {
    const Json& j = doc();
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string QKPlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return GetString(key).value_or(def);
}

void QKPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Json& j = doc();
    auto it = j.find(key);
    if (it != j.end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
    j[key] = value;
    changed();
}

bool QKPlayerPrefs::HasKey(const std::string& key) { return doc().contains(key); }

void QKPlayerPrefs::DeleteKey(const std::string& key) {
    if (doc().erase(key)) changed();
}

void QKPlayerPrefs::DeleteAll() {
    Doc& d = D();
    doc();
    QKTools::DeleteFile(filePath());
    // Cleared on purpose: nothing of the old file is to be kept or written back.
    d.j = Json::object();
    d.damaged.reset();
    d.unreadable = false;
    QKFrameSaver::discard(saver());
}

bool QKPlayerPrefs::Save() { return QKFrameSaver::flush(saver()); }

void QKPlayerPrefs::resetForTests() { D() = Doc{}; }

} // namespace QKSDK::Tools
