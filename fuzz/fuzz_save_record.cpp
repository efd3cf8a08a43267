// Fuzz target: the save record reader, given the input as the stored record file (and
// no temporary copy).
#include "fuzz/FuzzEnv.h"

#include "framework/record/FileRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    const std::string stored = hole::fuzz::text(data, size);
    FileRecord::reset();
    FileRecord::FileInterface files;
    files.readFile = [&stored](const std::string& file, std::function<void(std::optional<std::string>)> cb) {
        cb(file == FileRecord::RECORD_FILE_NAME ? std::optional<std::string>(stored) : std::nullopt);
    };
    files.writeFile = [](const std::string&, const std::string&) {};
    files.deleteFile = [](const std::string&) {};
    FileRecord::setFileInterface(files);
    FileRecord::init([](bool) {});
    FileRecord::getData(FileRecord::RECORD_VERSION_KEY);
    FileRecord::recordText();
    FileRecord::reset();
    return 0;
}
