#pragma once
// CVirtualChannelHost: what the virtual-channel editor needs from the main
// frame: the open project, the table the list is written back to, the views
// to reload after a computation and the calculator's beep. The main frame implements it (CMainFrameDerived.cpp);
// the tests give one of their own.
//
// Every call is on the user-interface thread.
#include <string>

class CDlgVirtualChannel;

class CVirtualChannelHost {
public:
    virtual ~CVirtualChannelHost() = default;
    // A project is open (the project-open flag, or the reopened project of a
    // finished recording) whose data files may be computed now.
    virtual bool IsProjectOpen() const = 0;
    virtual std::string ProjectDir() const = 0;
    virtual std::string ProjectName() const = 0;
    // CMainFrame::ApplyVirtualChannels: the dialog's records into the table,
    // which saves them.
    virtual void ApplyVirtualChannels(const CDlgVirtualChannel& dlg) = 0;
    // Every graph and overview view reloads its data; the views repaint.
    virtual void ReloadViews() = 0;
    // A refused calculator key (400 Hz, 200 ms on the original hardware).
    virtual void Beep() = 0;
};
