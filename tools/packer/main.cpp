// hole_packer: packs the content folder into asset bundles and their manifest.
//
//   hole_packer <assets folder> <output folder> [--no-hash]
//
// The build runs it over assets/ into <build>/StreamingAssets/, where the app reads
// its packaged content. Unchanged bundles are left alone; bundles no longer produced
// are removed. See docs/bundle-format.md.
#include "framework/res/BundlePacker.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <assets folder> <output folder> [--no-hash]\n", argv[0]);
        return 2;
    }
    bundle::PackOptions opt;
    opt.assetsDir = argv[1];
    opt.outDir = argv[2];
    for (int i = 3; i < argc; ++i)
        if (std::string(argv[i]) == "--no-hash") opt.hashNames = false;
    auto r = bundle::packFolder(opt);
    for (auto& w : r.warnings) std::fprintf(stderr, "hole_packer: warning: %s\n", w.c_str());
    if (!r.ok) {
        std::fprintf(stderr, "hole_packer: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("hole_packer: %zu bundles (%d written, %d unchanged, %d removed) in %s\n", r.bundles.size(), r.written,
                r.unchanged, r.removed, opt.outDir.c_str());
    return 0;
}
