#pragma once
// The data file of a displayed line, as the main frame names it for the
// rosette computation and the channel arithmetic.
//
// Free function without state; any thread.
#include <string>

// readLineKind 0 or 1 (and below): k is a global channel, its ".tim" file.
// 2: k is 128 + a virtual channel index, its ".vir" file ("_V%03d" of k - 127).
// 3 or more: k is a rosette group index (from 0), file "ybh" + (k + 1) with the
// extension of resultText (".str1" to ".str6"; any other text keeps ".tim").
std::string GetLineDataFilePath(int readLineKind, int k, const std::string& projectDir,
                                const std::string& projectName, const std::string& resultText);
