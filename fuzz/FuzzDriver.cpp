// Stands in for libFuzzer where the compiler has none (gcc): feeds each file named on the
// command line, or each file in a folder named there, to the target once, so the targets keep
// compiling and their seed inputs keep passing in every build. Options (-runs=...) are ignored.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("-")) continue;
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (!entry.is_regular_file()) continue;
                RunFile(entry.path());
                ++runs;
            }
        } else if (std::filesystem::is_regular_file(arg, error)) {
            RunFile(arg);
            ++runs;
        } else {
            std::cerr << "fuzz driver: no such file or folder: " << arg << "\n";
            return 2;
        }
    }
    // An empty corpus would make the test pass while checking nothing.
    if (runs == 0) {
        std::cerr << "fuzz driver: no inputs\n";
        return 2;
    }
    std::cout << "fuzz driver: " << runs << " inputs passed\n";
    return 0;
}
