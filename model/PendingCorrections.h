#pragma once
// The offer to keep the data corrections that have not been saved into the
// data-file headers yet (g_CorrectionDirty), made when a project closes and
// when the main window closes with a project open.
//
// Owns nothing. Shows its questions and its failure through VQMessageBox.
// Threads: user-interface thread only (no recording or playback runs).
#include <string>

#include "model/DataFileHeader.h"

// For each active channel with an unsaved correction: "<label> 通道被修正后
// 没有保存，是否保存"; Yes rewrites the channel's header from its record (its
// correction included). Headers that could not be written are named in one
// "保存项目失败" warning, so a Yes is never lost without a word. Afterwards
// every channel's correction copy is {0, 1.0} and clean. Returns the number
// of headers that failed.
int OfferToSavePendingCorrections(const std::string& projectDir, const std::string& projectName,
                                  const DataFileSampling& sampling);
