#pragma once
// Shared parts of the reader harnesses: a scratch folder of the process, the
// file every input is written to, a message sink that answers and counts, a
// fixed starting state of the channel model, and the check that ends a run.
//
// Each harness defines LLVMFuzzerTestOneInput. Under clang it is linked with
// libFuzzer and the sanitizers; under the normal compiler it is linked with
// ReplayMain.cpp, which feeds it the corpus and fixed mutations of it. A
// failed check prints what it found and aborts, which both drivers report.
//
// Threads: one input at a time on one thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/MessageBox.h"

namespace vqfuzz {

// The folder this process writes its files into (made once, removed at exit).
const std::string& ScratchDir();
// ScratchDir()/name.
std::string ScratchFile(const std::string& name);
// Writes the bytes as the file's whole content.
void WriteInput(const std::string& path, const uint8_t* data, size_t size);
void WriteInput(const std::string& path, const std::string& bytes);
std::string ReadFileOrEmpty(const std::string& path);

// Installed on first use: every box answers OK (Yes to questions) and is
// counted, so that a refusal can be told from a silent failure.
class CountingSink : public CMessageSink {
public:
    int Show(const std::string& text, const std::string& caption, MsgButtons buttons,
             MsgIcon icon) override;
    int count = 0;
    std::string last;
};
CountingSink& Sink();

// The channel model as a test starts it: default records, no active set, one
// channel type of four ranges with AD base 8192, no pending corrections.
void ResetChannelModel();

[[noreturn]] void Fail(const char* file, int line, const std::string& what);

}  // namespace vqfuzz

#define FUZZ_CHECK(cond, what)                                                    \
    do {                                                                          \
        if (!(cond)) ::vqfuzz::Fail(__FILE__, __LINE__, std::string(#cond) + ": " + (what)); \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
