// Runs a fuzz entry point over files and folders of inputs, for the normal
// test suite: every seed and every kept crash input must pass.
//
//   fuzz_replay_NAME PATH...
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

// Passes the content of each named file, and of the files directly inside each named folder, to
// the linked fuzz entry point, one call per file. A broken check aborts the process, so reaching
// the end means that every input passed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            const QDir dir(arg);
            // Sorted by name, so runs go in the same order; subfolders are not entered.
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                if (!name.startsWith(QLatin1Char('.')) && name != QLatin1String("README"))
                    files << dir.filePath(name);
        } else {
            files << arg;
        }
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            std::printf("%s (%lld bytes)\n", qPrintable(path),
                        static_cast<long long>(bytes.size()));
            // Flushed before the call, since an abort would lose buffered output and with it the
            // name of the failing input.
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   static_cast<size_t>(bytes.size()));
            ++runs;
        }
    }
    std::printf("%d inputs passed\n", runs);
    // A run without inputs fails, so an empty folder cannot pass as a success.
    return runs > 0 ? 0 : 1;
}
