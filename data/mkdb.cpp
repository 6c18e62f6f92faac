// Build tool: makes an SQLite database file from a schema script.
//   qv_mkdb SCHEMA.sql OUT.mdb [--keep-existing]
// The file is written beside the target and renamed over it, so a failed run
// never leaves a half-made database. With --keep-existing an existing file is
// left alone (the login database holds a user's settings).
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCHEMA.sql OUT.mdb [--keep-existing]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path schema = argv[1];
    const std::filesystem::path target = argv[2];
    const bool keepExisting = argc > 3 && std::string(argv[3]) == "--keep-existing";
    if (keepExisting && std::filesystem::exists(target))
        return 0;

    std::ifstream in(schema, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", schema.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    std::filesystem::create_directories(target.parent_path());
    const std::filesystem::path temp = target.string() + ".tmp";
    std::filesystem::remove(temp);
    sqlite3* db = nullptr;
    if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s\n", temp.c_str());
        return 1;
    }
    char* err = nullptr;
    const std::string sql = "PRAGMA journal_mode=DELETE;" + text.str();
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", schema.c_str(), err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::filesystem::remove(temp);
        return 1;
    }
    sqlite3_close(db);
    std::filesystem::rename(temp, target);
    return 0;
}
