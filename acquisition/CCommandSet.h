#pragma once
// The default command-frame builder: owns the buffer a frame is built in and
// the buffer the instrument object reads the module reply into. Its frame
// operations build nothing (length 0); CCommandSetEx builds the real frames.
//
// Every operation writes its frame at the start of the frame buffer and returns
// the frame's length; the caller copies that many bytes and sends them.
// Owned by the instrument object and used under the instrument's mutex.
#include <cstdint>

class CCommandSet {
public:
    static constexpr int kFrameBufferSize = 1024;
    static constexpr int kReplyBufferSize = 2048;

    CCommandSet();
    virtual ~CCommandSet() = default;
    CCommandSet(const CCommandSet&) = delete;
    CCommandSet& operator=(const CCommandSet&) = delete;

    // Three values handed over by CInstrument::Init; no frame uses them.
    void SetParams(int p1, int p2, int p3);

    virtual void GetGainWord(int channel, int& word, int unused);
    virtual int BuildBalanceFrame(int channel, int flag);
    virtual int BuildFrame10(int a, int b);
    virtual int BuildStartFrame(int a, int b, int c, int d, int e);
    virtual int BuildFrame08(int a, int b, int c, int d, int e, int f);
    virtual int BuildStopFrame(int unused);
    virtual int BuildQueryFrame();
    virtual int ParseModuleReply(int unused);
    virtual int BuildChannelFrame(int channel);
    virtual int BuildOutputStateFrame(int state);

    uint8_t* FrameBuffer() { return m_frame; }
    const uint8_t* FrameBuffer() const { return m_frame; }
    uint8_t* ReplyBuffer() { return m_reply; }
    const uint8_t* ReplyBuffer() const { return m_reply; }

protected:
    uint8_t m_frame[kFrameBufferSize];
    uint8_t m_reply[kReplyBufferSize];
    int m_nParam1 = 0, m_nParam2 = 0, m_nParam3 = 0;
};
