#pragma once
// File dialogs answered from a script, for CShellServices::SetFileDialogFunction:
// the test chooses the paths, the dialogs never block. The answer's file
// title is the chosen path's name without extension, as the real dialog
// gives it.
//
// Threads: user-interface thread (where the commands ask).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/CShellServices.h"

// Each dialog takes the next path of *choices; none left: cancelled. With
// `asked`, every dialog's request is kept there too. Both outlive the function.
CShellServices::FileDialogFunction ChooseFrom(std::deque<std::string>* choices,
                                              std::vector<CShellServices::FileDialog>* asked = nullptr);
// Every dialog chooses `path`.
CShellServices::FileDialogFunction ChooseAlways(const std::string& path);
// Each dialog's request goes to `watch` first, which cancels the dialog by
// answering false (a command that keeps asking for another name then fails
// instead of never ending); then the dialog takes the next path of *choices,
// none left: *otherwise ("" cancels). Both outlive the function.
using FileDialogWatch = std::function<bool(const CShellServices::FileDialog& dialog)>;
CShellServices::FileDialogFunction ChooseFromThen(std::deque<std::string>* choices, const std::string* otherwise,
                                                  FileDialogWatch watch);
