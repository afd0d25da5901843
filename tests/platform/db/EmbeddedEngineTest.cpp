#include "platform/db/EmbeddedEngine.h"

#include <QFileInfo>
#include <QString>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <string>

TEST(EmbeddedEngine, LockFolderIsSetAndPrivate)
{
    // Without a writable lock folder of its own an ordinary user cannot open any database.
    PrepareEmbeddedEngine();   // again: must leave the first choice alone
    const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(info.isWritable());
}

TEST(EmbeddedEngine, IcuSearchEndsOnTheLoadedLibrary)
{
    // The engine looks for ICU by trying the names of many versions: only the one this process
    // already has may open; other versions' names fail and say which file, names of other
    // libraries open as ever.
    struct TLoaded {
        std::string Name, Path;
    } loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string path = info->dlpi_name;
            const std::string file = path.substr(path.rfind('/') + 1);
            if (file.rfind("libicuuc.so.", 0) != 0) return 0;
            *static_cast<TLoaded*>(data) = {file, path};
            return 1;
        },
        &loaded);
    ASSERT_FALSE(loaded.Name.empty()) << "the Qt libraries load ICU";
    void* icu = dlopen(loaded.Name.c_str(), RTLD_LAZY);
    EXPECT_NE(icu, nullptr) << dlerror();
    if (icu) dlclose(icu);

    // The loaded library's own file under its full version ("libicuuc.so.72.1") is on the disk,
    // yet refused like the versions that are not: the names, not the folders, decide.
    const std::string fullVersion = std::filesystem::canonical(loaded.Path).filename().string();
    for (const std::string& other : {std::string("libicuuc.so.4_2"), std::string("libicuuc.so.42"),
                                     std::string("libicui18n.so.5_19"), fullVersion}) {
        SCOPED_TRACE(other);
        if (other == loaded.Name) continue;
        EXPECT_EQ(dlopen(other.c_str(), RTLD_LAZY), nullptr);
        const char* error = dlerror();
        ASSERT_NE(error, nullptr);
        EXPECT_NE(std::string(error).find(other), std::string::npos) << error;
    }

    void* math = dlopen("libm.so.6", RTLD_LAZY);
    EXPECT_NE(math, nullptr) << dlerror();
    if (math) dlclose(math);
}
