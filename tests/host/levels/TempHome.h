#pragma once
// A private home folder for one test: the levels folder, the trash and the standard paths
// all land inside it, and the user's own folders are never touched.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik::host::levels::test {

class TempHome {
public:
    TempHome() : saved_{qgetenv("HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_CONFIG_HOME")} {
        qputenv("HOME", dir_.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toUtf8());
    }
    ~TempHome() {
        // QTemporaryDir can't remove names that aren't UTF-8.
        std::error_code ignored;
        std::filesystem::remove_all(home(), ignored);
        restore("HOME", saved_[0]);
        restore("XDG_DATA_HOME", saved_[1]);
        restore("XDG_CONFIG_HOME", saved_[2]);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::filesystem::path home() const { return dir_.path().toStdString(); }
    std::filesystem::path documents() const { return home() / "Documents"; }
    std::filesystem::path levels() const { return documents() / "Cubrik"; }
    LevelsFolder folder() const { return LevelsFolder(QString::fromStdString(documents().string())); }

    // Puts a file in the levels folder, making the folder when needed.
    std::filesystem::path put(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(levels());
        const auto path = levels() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    QTemporaryDir dir_;
    QByteArray saved_[3];
};

inline std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace cubrik::host::levels::test
