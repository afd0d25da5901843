#include "platform/db/EmbeddedEngine.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

void PrepareEmbeddedEngine()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    // One folder per user, shared by all of the user's processes so that they see each
    // other's locks; private (0700) because the lock files carry database state.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir(runtime).exists()
                               ? runtime + u"/orvan4-firebird"_s
                               : u"/tmp/orvan4-firebird-"_s + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        qWarning().noquote() << "Cannot create the Firebird lock folder" << folder << ::strerror(errno);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        qWarning().noquote() << "The Firebird lock folder" << folder << "is not a folder of this user";
        return;
    }
    qputenv("FIREBIRD_LOCK", path);
}

// ----- The engine's search for ICU -----
//
// The database's character set is converted by ICU, which the engine loads on its first text
// value. It looks for the library by file name, trying about a hundred and thirty versions
// ("libicuuc.so.4_19", "libicuuc.so.419", ...) before the one installed; every miss makes the
// dynamic loader reread its cache and try each library folder, some twenty milliseconds in
// all, in every process that opens a database. The program already has an ICU loaded (the
// Qt libraries link one), so the engine can only end on that library or another ICU beside it:
// a name of an ICU library other than the loaded one fails here at once, the loaded one and
// every other name go to the loader as they are.

namespace {

std::string_view BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The loaded library whose file name begins with prefix; empty when there is none.
std::string_view LoadedLibrary(std::string_view prefix)
{
    struct TSearch {
        std::string_view Prefix;
        std::string_view Found;
    } search{prefix, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<TSearch*>(data);
            const std::string_view name = BaseName(info->dlpi_name);
            if (!name.starts_with(s->Prefix)) return 0;
            s->Found = name;
            return 1;
        },
        &search);
    return search.Found;
}

// True when file names an ICU library ("libicuuc.so.<version>") by name alone while another
// version of it is loaded.
bool OtherIcuThanLoaded(const char* file)
{
    if (!file || std::strchr(file, '/')) return false;
    const std::string_view name(file);
    const size_t version = name.find(".so.");
    if (!name.starts_with("libicu") || version == std::string_view::npos) return false;
    const std::string_view loaded = LoadedLibrary(name.substr(0, version + 4));
    return !loaded.empty() && loaded != name;
}

} // namespace

// Every library opened by name in this process comes here first (the executable's definition
// is found before the C library's). The loader then takes the executable for the caller and
// searches its run path instead of the calling library's: none of the libraries this program
// loads has a run path of its own.
extern "C" void* dlopen(const char* file, int mode)
{
    using TDlopen = void* (*)(const char*, int);
    static const auto loaderOpen = reinterpret_cast<TDlopen>(dlsym(RTLD_NEXT, "dlopen"));
    // A path that cannot exist: the loader fails at its first look and says why in dlerror().
    if (OtherIcuThanLoaded(file)) return loaderOpen(("/dev/null/" + std::string(file)).c_str(), mode);
    return loaderOpen(file, mode);
}
