// Runs a fuzz target's entry function once over every file it is given, or every file in the
// folders it is given, without libFuzzer: each saved input of a corpus is then an ordinary
// test, and a crash, an abort or a sanitizer report on any of them fails the suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Defined by the targets that set something up once (an application object, a scripted
// modal runner); left out by the others.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The files named, with the folders among them replaced by the files they hold, in name
// order so that every run replays in the same order.
std::vector<fs::path> inputs(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        std::vector<fs::path> inFolder;
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file())
                inFolder.push_back(entry.path());
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

bool replay(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    // A buffer of exactly the file's size, so that a read past its end is a sanitizer
    // finding here as it is under libFuzzer.
    const std::unique_ptr<uint8_t[]> data(new uint8_t[error ? 0 : size]);
    if (error || !in || !in.read(reinterpret_cast<char*>(data.get()), std::streamsize(size))) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::printf("replaying %s (%ju bytes)\n", file.c_str(), size);
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(data.get(), size_t(size));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
        return 2;
    }
    const std::vector<fs::path> files = inputs(argc, argv);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (files.empty()) {
        // An empty or missing corpus replays nothing, which must not pass for a clean run.
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    size_t replayed = 0;
    for (const fs::path& file : files)
        replayed += replay(file) ? 1 : 0;
    std::printf("%zu of %zu inputs replayed\n", replayed, files.size());
    return replayed == files.size() ? 0 : 1;
}
