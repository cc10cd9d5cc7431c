// The benchmark program's entry: Google Benchmark's own, except that a benchmark that stops with
// an error makes the program fail, so a broken comparison cannot pass for a result.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
template <class Base> class ErrorCounting : public Base {
public:
    using Base::Base;
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const auto& run : runs)
            if (run.error_occurred) {
                ++errors;
                std::fprintf(stderr, "squadrun-bench: %s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
            }
        Base::ReportRuns(runs);
    }
    int errors = 0;
};
} // namespace

int main(int argc, char** argv) {
    // The display format is read before Initialize consumes the flags.
    std::string format = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int errors = 0;
    if (format == "json") {
        ErrorCounting<benchmark::JSONReporter> reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        errors = reporter.errors;
    } else {
        ErrorCounting<benchmark::ConsoleReporter> reporter(isatty(STDOUT_FILENO)
                                                               ? benchmark::ConsoleReporter::OO_Color
                                                               : benchmark::ConsoleReporter::OO_None);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        errors = reporter.errors;
    }
    benchmark::Shutdown();
    return errors > 0 ? 1 : 0;
}
