// Build tool: packs a skin's style sheet into a skin file (".xskn"), the
// sheet compressed with zlib.
//   qv_mkskin SHEET.qss OUT.xskn
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHEET.qss OUT.xskn\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // compressBound is the worst-case size. compress2 then overwrites size with the real length,
    // which is all that is written.
    uLongf size = compressBound(uLong(sheet.size()));
    std::vector<Bytef> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(sheet.data()), uLong(sheet.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        std::fprintf(stderr, "cannot compress %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path out = argv[2];
    // Writing to ".part" and renaming means OUT is replaced only after the whole file has been
    // written.
    const std::filesystem::path temp = out.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(size));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temp, out);
    return 0;
}
