// 10,000 mutated report documents through loading, drawing and search: a damaged file must
// end in a refused load or a drawn page, never in a crash or a read past the end. Build it
// with -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined" to see the last. Not part of the
// test run: `build/bench/fuzz_report_document [count]`.
#include "../tests/reportengine/BRXFuzzCorpus.h"

#include "platform/ProcessSetup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareProcess();
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QRandomGenerator random(6151);
    const QByteArray seed = BRXFuzzSeed();
    int loaded = 0;
    for (int i = 0; i < count; ++i)
        loaded += BRXFuzzOne(BRXFuzzMutate(seed, random));
    std::printf("%d mutated documents: %d loaded and drawn, %d refused\n", count, loaded, count - loaded);
    return 0;
}
