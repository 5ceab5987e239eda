// zarn-pack SRC_DIR OUT_DIR [--version V] [--package NAME]
// Copies a content package to OUT_DIR with its manifest.json (asset name, file, size, SHA-256):
// the installed copy that offline play mode reads, and the tree a content server serves as
// <server>/<package>/<version>/ (with OUT_DIR/version.txt one level up).
// Exit 0: packed; 1: the output could not be written; 2: bad command line or unusable source.
#include "engine/assets/PackageBuilder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kWriteFailed = 1;
constexpr int kBadInput = 2;

void Usage() {
    std::fprintf(stderr, "usage: zarn-pack SRC_DIR OUT_DIR [--version V] [--package NAME]\n"
                         "  SRC_DIR    package source folder (e.g. assets/)\n"
                         "  OUT_DIR    output folder: absent, empty or an earlier zarn-pack output\n"
                         "  --version  package version written to the manifest (default v0.1)\n"
                         "  --package  package name (default DefaultPackage)\n");
}

} // namespace

int main(int argc, char** argv) {
    std::string version = "v0.1";
    std::string package = "DefaultPackage";
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage();
            return kOk;
        }
        if (arg == "--version" || arg == "--package") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zarn-pack: %s needs a value\n", arg.c_str());
                Usage();
                return kBadInput;
            }
            (arg == "--version" ? version : package) = argv[++i];
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "zarn-pack: unknown option %s\n", arg.c_str());
            Usage();
            return kBadInput;
        }
        positional.push_back(arg);
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "zarn-pack: expected SRC_DIR and OUT_DIR, got %zu argument(s)\n",
                     positional.size());
        Usage();
        return kBadInput;
    }
    if (package.empty()) {
        std::fprintf(stderr, "zarn-pack: the package name is empty\n");
        return kBadInput;
    }
    std::string error;
    Engine::Manifest manifest;
    switch (Engine::PackPackage(positional[0], positional[1], version, package, &error, &manifest)) {
    case Engine::PackResult::Ok:
        break;
    case Engine::PackResult::BadInput:
        std::fprintf(stderr, "zarn-pack: %s\n", error.c_str());
        return kBadInput;
    case Engine::PackResult::WriteFailed:
        std::fprintf(stderr, "zarn-pack: %s\n", error.c_str());
        return kWriteFailed;
    }
    std::printf("packed %zu assets (%llu bytes) of %s %s into %s\n", manifest.Size(),
                static_cast<unsigned long long>(manifest.TotalBytes()), package.c_str(), version.c_str(),
                positional[1].c_str());
    return kOk;
}
